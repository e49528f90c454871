// The per-window state of the Edit class, shared by its window procedure
// (edit_class.cpp), its painting (edit_painting.cpp) and its mouse handling
// (edit_mouse.cpp). Not part of the API.
//
// Each Edit window owns one EditState, created at WM_NCCREATE and freed at WM_NCDESTROY;
// a pointer to it lives in the window's extra bytes. The text model holds the text and
// the selection; the state adds what the window shows: font, scroll position, focus.
#pragma once

#include <windows.h>

#include <string>

#include "edit_layout.h"
#include "edit_text_model.h"

namespace win32::internal {

struct EditState;

// Word wrap for a multi-line control without ES_AUTOHSCROLL: rows as wide as the text area.
class EditRowWrapper final : public LineWrapper {
public:
    explicit EditRowWrapper(EditState& state) noexcept : state_(state) {}
    size_t RowEnd(const std::u16string& text, size_t start) override;
    int width = -1;  // the width rows are cut to; -1: not known yet

private:
    EditState& state_;
};

struct EditState {
    EditState(HWND window, bool multiline) noexcept
        : hwnd(window), model(multiline), layout(model), wrapper(*this) {
        model.SetListener(&layout);
    }
    EditState(const EditState&) = delete;
    EditState& operator=(const EditState&) = delete;

    HWND hwnd;
    EditTextModel model;
    EditLayout layout;  // the measured widths of the lines, kept in step with the model
    EditRowWrapper wrapper;
    HFONT font = nullptr;  // WM_SETFONT; null: the system font
    // The font's metrics, measured on first use after WM_SETFONT, and whether a device
    // context could be had for it (without a display a fixed cell stands in).
    bool fontMeasured = false;
    bool display = false;
    int fontHeight = 0;
    int fontAverageWidth = 0;
    bool focused = false;
    WCHAR passwordChar = u'*';

    // EM_SETMARGINS: pixels between the client area's left and right edges and the text;
    // none until WM_SETFONT gives the font's own.
    int leftMargin = 0;
    int rightMargin = 0;

    int scrollX = 0;              // pixels scrolled to the left
    size_t firstLine = 0;         // first visible line of a multi-line control
    int caretColumnX = -1;        // x that Up and Down keep, -1 when the caret was placed otherwise
    bool mouseSelecting = false;  // a drag with the left button is under way

    HWND notifyParent = nullptr;  // the parent (or owner) given at creation, told of changes
    bool dialogMode = false;      // asked WM_GETDLGCODE by a dialog: handles its keys itself
    EDITWORDBREAKPROCW wordBreak = nullptr;  // EM_SETWORDBREAKPROC; null: the default rule
    RECT formatRect{};                       // EM_SETRECT, while formatRectSet
    bool formatRectSet = false;
    DWORD imeStatus = 0;       // EM_SETIMESTATUS(EMSIS_COMPOSITIONSTRING)
    std::u16string cueBanner;  // EM_SETCUEBANNER: shown grey while the text is empty
    bool cueBannerWhenFocused = false;
    HLOCAL textHandle = nullptr;  // EM_GETHANDLE / EM_SETHANDLE: the text as a local block
    // The scroll bars (WS_VSCROLL, WS_HSCROLL) as last set, so that they are set only when
    // they change; the widest line measured so far gives the horizontal range.
    int widestLine = 0;
    int vScrollMax = -1;
    int vScrollPage = -1;
    int vScrollPos = -1;
    int hScrollMax = -1;
    int hScrollPage = -1;
    int hScrollPos = -1;
};

// The rectangle the text is laid out in (EM_GETRECT): the client area less the margins,
// or what EM_SETRECT gave.
RECT EditFormatRect(const EditState& state) noexcept;

// The state of an Edit window, or nullptr before WM_NCCREATE or after WM_NCDESTROY.
EditState* EditStateOf(HWND hwnd) noexcept;

// Painting and layout (edit_painting.cpp). Positions are client coordinates.
void EditPaint(EditState& state);
void EditScrollCaretIntoView(EditState& state);
void EditPlaceCaret(EditState& state);  // moves the system caret to the active end
void EditCreateCaret(EditState& state);
POINT EditPosFromChar(EditState& state, size_t pos);  // top left of the unit at pos
size_t EditCharFromPoint(EditState& state, POINT pt, size_t* line = nullptr);
int EditLineHeight(EditState& state);
// Scrolls by whole average character widths and lines, as far as the text reaches.
void EditScrollBy(EditState& state, int columns, int lines);
size_t EditLinesPerPage(EditState& state);

// The margin that EC_USEFONTINFO gives for the control's font: half its average character
// width, rounded up.
int EditFontMargin(EditState& state);

// The width that rows wrap to: the client area's less the margins.
int EditWrapWidth(EditState& state) noexcept;
// WM_SIZE and WM_SETFONT: a wrapping control cuts its rows again when their width changed.
void EditViewChanged(EditState& state, bool fontChanged) noexcept;

// Scrolls so that a line is the first shown and the text starts scrollX pixels to the left.
void EditScrollTo(EditState& state, size_t firstLine, int scrollX);
// The font's average character width, a column for scrolling sideways.
int EditFontAverageWidth(EditState& state);
// The width of the text area between the margins.
int EditTextAreaWidth(EditState& state) noexcept;
// Sets the scroll bars (of a control with WS_VSCROLL or WS_HSCROLL) to the lines and the
// view: the range is the lines (the widest line's pixels), the page what is shown.
void EditUpdateScrollBars(EditState& state);

// After any change of text or selection: scroll the caret into view when asked, repaint
// and move the caret.
void EditRefresh(EditState& state, bool scrollCaret);

// The mouse (edit_mouse.cpp): WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_MOUSEMOVE,
// WM_LBUTTONUP, WM_CAPTURECHANGED.
LRESULT EditMouse(EditState& state, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace win32::internal
