// The Edit window class: its window procedure and default processing.
//
// The window procedure turns messages into operations on the window's text model
// (edit_text_model.h) and tells the parent about changes with WM_COMMAND notifications.
// The text lives in the model only: WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH never
// reach the copy that DefWindowProcW keeps. Whatever the control sends to itself (copy,
// paste, cut, undo, a context-menu choice) goes through SendMessageW on its own handle,
// so that a subclass sees it. Keys and messages it does not handle go to DefWindowProcW.
#include <commctrl.h>
#include <imm.h>
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "edit_control.h"
#include "window_manager.h"

namespace win32::internal {

namespace {

DWORD StyleOf(HWND hwnd) noexcept {
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}
bool KeyDown(int vk) noexcept {
    return GetKeyState(vk) < 0;
}

// Sends WM_COMMAND notifications to the parent given at creation (for a control that is
// not a child: its owner), in order, for as long as the control lives (a parent may
// destroy it while handling one).
void Notify(HWND hwnd, HWND parent, std::initializer_list<WORD> codes) {
    for (WORD code : codes) {
        if (!IsWindow(hwnd) || !parent || !IsWindow(parent)) return;
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                     reinterpret_cast<LPARAM>(hwnd));
    }
}
void Notify(const EditState& state, std::initializer_list<WORD> codes) {
    Notify(state.hwnd, state.notifyParent, codes);
}

// Where the view stands, to tell whether showing a change scrolled it.
struct ViewPosition {
    size_t firstLine;
    int scrollX;
};
ViewPosition ViewOf(const EditState& state) noexcept {
    return {state.firstLine, state.scrollX};
}

// Shows a change of the text or selection: scrolls the caret into view when asked and
// repaints. A multi-line control tells its parent when the view scrolled (EN_VSCROLL,
// EN_HSCROLL), before the notifications that follow (EN_MAXTEXT, EN_UPDATE, EN_CHANGE).
void Show(EditState& state, bool scrollCaret, ViewPosition before,
          std::initializer_list<WORD> then = {}) {
    EditRefresh(state, scrollCaret);
    const HWND hwnd = state.hwnd;  // the state may be gone once the parent has been told
    const HWND parent = state.notifyParent;
    if (state.model.Multiline()) {
        const bool vertical = state.firstLine != before.firstLine;
        const bool horizontal = state.scrollX != before.scrollX;
        if (vertical) Notify(hwnd, parent, {EN_VSCROLL});
        if (horizontal) Notify(hwnd, parent, {EN_HSCROLL});
    }
    Notify(hwnd, parent, then);
}
void Show(EditState& state, bool scrollCaret = true) {
    Show(state, scrollCaret, ViewOf(state));
}

// After a change of the text: show it, then EN_UPDATE and EN_CHANGE (preceded by
// EN_MAXTEXT when the limit cut the text).
void Changed(EditState& state, bool maxText = false) {
    if (maxText)
        Show(state, true, ViewOf(state), {EN_MAXTEXT, EN_UPDATE, EN_CHANGE});
    else
        Show(state, true, ViewOf(state), {EN_UPDATE, EN_CHANGE});
}

// Text that the control refused whole (the limit, the lines or the width it has): the
// parent hears EN_MAXTEXT, and then EN_UPDATE and EN_CHANGE as after any edit.
void Refused(EditState& state) {
    Notify(state, {EN_MAXTEXT, EN_UPDATE, EN_CHANGE});
}

// ES_UPPERCASE / ES_LOWERCASE conversion of text that enters the control. The dotless
// and the dotted I keep their case: only a language knows what they pair with.
void ConvertCase(HWND hwnd, std::u16string& text) {
    if (text.empty()) return;
    const DWORD style = StyleOf(hwnd);
    if (!(style & (ES_UPPERCASE | ES_LOWERCASE))) return;
    std::u16string converted = text;
    if (style & ES_UPPERCASE)
        CharUpperBuffW(converted.data(), static_cast<DWORD>(converted.size()));
    else
        CharLowerBuffW(converted.data(), static_cast<DWORD>(converted.size()));
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\u0131' && text[i] != u'\u0130') text[i] = converted[i];
    }
}

HGDIOBJ FontOf(const EditState& state) noexcept {
    return state.font ? static_cast<HGDIOBJ>(state.font) : GetStockObject(SYSTEM_FONT);
}

// The width in pixels of a single line of text in the control's font (its password
// character in a password control); 8 pixels a unit without a device context.
long long LineWidth(const EditState& state, std::u16string_view text) {
    if (text.empty()) return 0;
    std::u16string shown;
    if (StyleOf(state.hwnd) & ES_PASSWORD) {
        shown.assign(text.size(), state.passwordChar);
        text = shown;
    }
    HDC dc = GetDC(state.hwnd);
    if (!dc) return static_cast<long long>(text.size()) * 8;
    const HGDIOBJ old = SelectObject(dc, FontOf(state));
    long long width = 0;
    constexpr size_t kPiece = 4096;
    for (size_t i = 0; i < text.size(); i += kPiece) {
        SIZE size{};
        const auto count = static_cast<int>(std::min(kPiece, text.size() - i));
        if (GetTextExtentPoint32W(dc, text.data() + i, count, &size))
            width += size.cx;
        else
            width += 8LL * count;
    }
    SelectObject(dc, old);
    ReleaseDC(state.hwnd, dc);
    return width;
}

// How many leading units of a text fit within a width (a surrogate pair is never split).
size_t UnitsWithin(const EditState& state, std::u16string_view text, long long available) {
    constexpr size_t kPiece = 64;
    size_t fit = 0;
    long long used = 0;
    while (fit < text.size()) {
        const size_t n = std::min(kPiece, text.size() - fit);
        const long long width = LineWidth(state, text.substr(fit, n));
        if (used + width <= available) {
            used += width;
            fit += n;
            continue;
        }
        size_t k = 0;  // the piece fits only in part: unit by unit
        while (k < n && used + LineWidth(state, text.substr(fit, k + 1)) <= available) ++k;
        fit += k;
        break;
    }
    if (fit > 0 && fit < text.size() && text[fit - 1] >= 0xD800 && text[fit - 1] <= 0xDBFF &&
        text[fit] >= 0xDC00 && text[fit] <= 0xDFFF)
        --fit;
    return fit;
}

// How much of a text in place of the selection the control has room to show: without
// ES_AUTOVSCROLL a multi-line control takes no more lines than it shows (all or nothing),
// and without ES_AUTOHSCROLL a single-line control no wider a text than it is.
size_t FittingUnits(EditState& state, std::u16string_view text) {
    if (text.empty()) return 0;  // taking text away always fits
    const DWORD style = StyleOf(state.hwnd);
    const EditTextModel& model = state.model;
    if (model.Multiline()) {
        if (style & ES_AUTOVSCROLL) return text.size();
        return model.LineCountAfterReplacing(text) <= EditLinesPerPage(state) ? text.size() : 0;
    }
    if (style & ES_AUTOHSCROLL) return text.size();
    const RECT rect = EditFormatRect(state);
    const std::u16string_view current = model.Text();
    const long long kept = LineWidth(state, current.substr(0, model.SelStart())) +
                           LineWidth(state, current.substr(model.SelEnd()));
    const long long available = static_cast<long long>(rect.right - rect.left) - 1 - kept;
    return available < 0 ? 0 : UnitsWithin(state, text, available);
}

// Puts text in place of the selection, as typing (whole or not at all) or a paste and
// EM_REPLACESEL (cut to the room the limit leaves and the width a single line has) do.
// Text that does not fit a multi-line control's lines is refused whole. True when the
// text changed.
bool Insert(EditState& state, std::u16string_view text, EditTextModel::UndoMode mode,
            bool cutToRoom) {
    EditTextModel& model = state.model;
    bool cut = false;
    if (text.size() > model.Room()) {
        if (!cutToRoom) {
            Refused(state);
            return false;
        }
        text = text.substr(0, model.Room());
        cut = true;
        if (text.empty()) {  // no room at all: nothing changes
            Refused(state);
            return false;
        }
    }
    const size_t fitting = FittingUnits(state, text);
    if (fitting < text.size()) {
        // A paste or replacement is cut to the width a single line has; typing, and lines
        // that a multi-line control cannot show, are refused whole.
        if (!cutToRoom || fitting == 0 || state.model.Multiline()) {
            Refused(state);
            return false;
        }
        text = text.substr(0, fitting);
        cut = true;
    }
    // Wrapped rows are known only once the text is in: a wrapping control without
    // ES_AUTOVSCROLL takes the edit back when it needs more rows than it shows.
    const bool rowsLimited = model.Wrapping() && !(StyleOf(state.hwnd) & ES_AUTOVSCROLL);
    EditTextModel::Snapshot before;
    if (rowsLimited) before = model.Save();
    if (!model.ReplaceSelection(text, mode)) {
        if (mode == EditTextModel::UndoMode::None) model.EmptyUndoBuffer();
        if (cut) Refused(state);
        return false;
    }
    if (rowsLimited && model.LineCount() > EditLinesPerPage(state)) {
        model.Restore(std::move(before));
        Refused(state);
        return false;
    }
    state.caretColumnX = -1;
    Changed(state, cut);
    return true;
}

// Closes the clipboard when it goes out of scope, whatever happens in between.
class ClipboardOpened {
public:
    explicit ClipboardOpened(HWND hwnd) noexcept : open_(OpenClipboard(hwnd) != FALSE) {}
    ~ClipboardOpened() {
        if (open_) CloseClipboard();
    }
    ClipboardOpened(const ClipboardOpened&) = delete;
    ClipboardOpened& operator=(const ClipboardOpened&) = delete;
    explicit operator bool() const noexcept { return open_; }

private:
    bool open_;
};

// Puts text on the clipboard as CF_UNICODETEXT; false when the clipboard could not be had.
bool PutOnClipboard(HWND hwnd, const std::u16string& text) {
    ClipboardOpened clipboard(hwnd);
    if (!clipboard) return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    if (!memory) return false;
    // The block is ours until the clipboard takes it, whatever fails on the way.
    try {
        auto* units = static_cast<WCHAR*>(GlobalLock(memory));
        if (!units) {
            GlobalFree(memory);
            return false;
        }
        std::memcpy(units, text.data(), text.size() * sizeof(WCHAR));
        units[text.size()] = 0;
        GlobalUnlock(memory);
        if (!SetClipboardData(CF_UNICODETEXT, memory)) {
            GlobalFree(memory);
            return false;
        }
    } catch (...) {
        GlobalFree(memory);
        throw;
    }
    return true;
}

// The clipboard's CF_UNICODETEXT as a view of its block, open and locked for as long as the view
// lives, so that a paste reads the text straight from the block instead of copying it first. The
// view stops at the first NUL, or at the end of the block when it holds none, and after at most
// nMax units.
class ClipboardTextView {
public:
    ClipboardTextView(HWND hwnd, size_t nMax) : clipboard_(hwnd) {
        if (!clipboard_) return;
        data_ = GetClipboardData(CF_UNICODETEXT);
        if (!data_) return;
        const SIZE_T capacity = std::min<SIZE_T>(GlobalSize(data_) / sizeof(WCHAR), nMax);
        units_ = static_cast<const WCHAR*>(GlobalLock(data_));
        if (units_) text_ = std::u16string_view(units_, FindUnit(units_, capacity, 0));
    }
    ~ClipboardTextView() {
        if (units_) GlobalUnlock(data_);
    }
    ClipboardTextView(const ClipboardTextView&) = delete;
    ClipboardTextView& operator=(const ClipboardTextView&) = delete;
    std::u16string_view Text() const noexcept { return text_; }

private:
    ClipboardOpened clipboard_;
    HANDLE data_ = nullptr;
    const WCHAR* units_ = nullptr;
    std::u16string_view text_;
};

// WM_COPY: the selection onto the clipboard; a password control never copies.
bool CopySelection(EditState& state) {
    if (!state.model.HasSelection() || (StyleOf(state.hwnd) & ES_PASSWORD)) return false;
    return PutOnClipboard(state.hwnd, state.model.SelectedText());
}

// WM_CUT: copies the selection, then deletes it unless read-only; a password control
// does nothing at all, and a selection that could not be put on the clipboard stays.
LRESULT Cut(EditState& state) {
    const DWORD style = StyleOf(state.hwnd);
    if (!state.model.HasSelection() || (style & ES_PASSWORD)) return 0;
    if (!CopySelection(state)) return 0;
    if (style & ES_READONLY) return 1;
    state.model.DeleteSelection();
    Changed(state);
    return 1;
}

// WM_CLEAR: deletes the selection unless read-only.
LRESULT Clear(EditState& state) {
    if (!state.model.HasSelection() || (StyleOf(state.hwnd) & ES_READONLY)) return 0;
    state.model.DeleteSelection();
    Changed(state);
    return 1;
}

// WM_PASTE: the clipboard's text in place of the selection. A single-line control takes
// it up to the first LF (dropping a CR right before it); the limit cuts it. With no text
// on the clipboard the selection is replaced by nothing.
LRESULT Paste(EditState& state) {
    if (StyleOf(state.hwnd) & ES_READONLY) return 0;
    // No more than the room the limit leaves, and one unit, which tells whether a CR at the
    // room's edge starts a line break, is read.
    const size_t room = state.model.Room();
    const ClipboardTextView clipboard(state.hwnd, room < SIZE_MAX ? room + 1 : room);
    std::u16string_view text = clipboard.Text();
    if (!state.model.Multiline()) {
        const size_t lf = text.find(u'\n');
        if (lf != std::u16string_view::npos)
            text = text.substr(0, lf > 0 && text[lf - 1] == u'\r' ? lf - 1 : lf);
    }
    // Only a change of case needs a copy of its own.
    std::u16string converted;
    if (StyleOf(state.hwnd) & (ES_UPPERCASE | ES_LOWERCASE)) {
        converted.assign(text);
        ConvertCase(state.hwnd, converted);
        text = converted;
    }
    return Insert(state, text, EditTextModel::UndoMode::Undoable, true) ? 1 : 0;
}

// EM_UNDO / WM_UNDO: the control's own one-level undo. With nothing to undo, or
// read-only, a single-line control answers TRUE and a multi-line control FALSE.
LRESULT Undo(EditState& state) {
    const LRESULT nothing = state.model.Multiline() ? FALSE : TRUE;
    if (!state.model.CanUndo() || (StyleOf(state.hwnd) & ES_READONLY)) return nothing;
    state.model.Undo();
    state.caretColumnX = -1;
    Show(state, true, ViewOf(state), {EN_UPDATE, EN_CHANGE, EN_CHANGE});
    return TRUE;
}

// Enter in a read-only multi-line control: the caret goes to the start of the next line.
void CaretToNextLine(EditState& state) {
    EditTextModel& model = state.model;
    const size_t line = model.LineFromChar(model.Caret());
    if (line + 1 >= model.LineCount()) return;
    model.SetCaret(model.LineStart(line + 1));
    state.caretColumnX = -1;
    Show(state);
}

// WM_CHAR: one character per message whatever the repeat count; answers 1.
LRESULT OnChar(EditState& state, WPARAM wParam) {
    const HWND hwnd = state.hwnd;
    const auto c = static_cast<WCHAR>(wParam);
    const bool multiline = state.model.Multiline();
    const DWORD style = StyleOf(hwnd);
    std::u16string text;
    switch (c) {
        case 1:  // Ctrl+A
            state.model.SelectAll();
            Show(state);
            return 1;
        case 3:
            SendMessageW(hwnd, WM_COPY, 0, 0);
            return 1;
        case 22:
            SendMessageW(hwnd, WM_PASTE, 0, 0);
            return 1;
        case 24:
            SendMessageW(hwnd, WM_CUT, 0, 0);
            return 1;
        case 26:
            SendMessageW(hwnd, WM_UNDO, 0, 0);
            return 1;
        case 8:  // Backspace; Ctrl+Backspace arrives as 0x7F
            if (KeyDown(VK_CONTROL) || (style & ES_READONLY)) return 1;
            if (state.model.DeleteBackward()) Changed(state);
            return 1;
        case 9:
            // In a dialog the Tab key moves the focus; Ctrl+Tab still types a tab.
            if (!multiline || (state.dialogMode && !KeyDown(VK_CONTROL))) return 1;
            text = u"\t";
            break;
        case 10:
        case 13:
            if (!multiline) return 1;
            // In a dialog Enter presses the default button instead; Ctrl+Enter (LF) and
            // ES_WANTRETURN still break the line.
            if (c == 13 && state.dialogMode && !(style & ES_WANTRETURN)) return 1;
            if (style & ES_READONLY) {
                CaretToNextLine(state);
                return 1;
            }
            text = u"\r\n";
            break;
        default:
            if (c < 0x20) return 1;  // the other control characters and Esc
            text.assign(1, c);
            break;
    }
    if (style & ES_READONLY) return 1;
    // ES_NUMBER takes digits; a multi-line control still takes its line breaks and tabs.
    const bool digit = c >= u'0' && c <= u'9';
    if ((style & ES_NUMBER) && !digit && !(multiline && (c == 9 || c == 10 || c == 13))) return 1;
    ConvertCase(hwnd, text);
    Insert(state, text, EditTextModel::UndoMode::Undoable, false);
    return 1;
}

// The default word-break rule: words are runs of anything but white space, and each
// ideograph is a word of its own. Left finds the start of the word before the position,
// right the start of the word after it (past the white space that follows).
bool IsDelimiter(WCHAR c) noexcept {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
bool IsIdeograph(WCHAR c) noexcept {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x3040 && c <= 0x30FF) ||
           (c >= 0xAC00 && c <= 0xD7A3);
}
int DefaultWordBreak(const WCHAR* text, int current, int length, int code) noexcept {
    if (!text || length <= 0) return 0;
    current = std::clamp(current, 0, length);
    switch (code) {
        case WB_ISDELIMITER:
            return current < length && IsDelimiter(text[current]) ? TRUE : FALSE;
        case WB_LEFT: {
            int pos = current;
            while (pos > 0 && IsDelimiter(text[pos - 1])) --pos;
            if (pos > 0 && IsIdeograph(text[pos - 1])) return pos - 1;
            while (pos > 0 && !IsDelimiter(text[pos - 1]) && !IsIdeograph(text[pos - 1])) --pos;
            return pos;
        }
        case WB_RIGHT: {
            int pos = current;
            if (pos < length && IsIdeograph(text[pos])) {
                ++pos;
            } else {
                while (pos < length && !IsDelimiter(text[pos]) && !IsIdeograph(text[pos])) ++pos;
            }
            while (pos < length && IsDelimiter(text[pos])) ++pos;
            return pos;
        }
        default:
            return 0;
    }
}

// Ctrl+Left and Ctrl+Right: the word-break procedure (the control's own rule unless
// EM_SETWORDBREAKPROC gave another) on the caret's line. A multi-line control stops at
// each line's end and start: from a line's start Ctrl+Left goes to the previous line's
// end, and from its end Ctrl+Right to the next line's start.
size_t WordMove(EditState& state, size_t caret, bool right) {
    const EditTextModel& model = state.model;
    const size_t line = model.LineFromChar(caret);
    const size_t start = model.LineStart(line);
    const size_t length = model.LineLength(line);
    const size_t column = std::min(caret - start, length);
    if (model.Multiline()) {
        if (right && column == length)
            return line + 1 < model.LineCount() ? model.LineStart(line + 1) : caret;
        if (!right && column == 0) return line > 0 ? model.LineEnd(line - 1) : caret;
    }
    // The procedure sees the line in a buffer of its own, which it may not change.
    std::u16string buffer = model.Text().substr(start, length);
    buffer.push_back(0);
    const int limit = static_cast<int>(std::min<size_t>(length, 0x7FFFFFFF));
    const int code = right ? WB_RIGHT : WB_LEFT;
    const int found = state.wordBreak
                          ? state.wordBreak(buffer.data(), static_cast<int>(column), limit, code)
                          : DefaultWordBreak(buffer.data(), static_cast<int>(column), limit, code);
    return start + static_cast<size_t>(std::clamp(found, 0, limit));
}

// Left, Right, Home, End, Up, Down, Page Up, Page Down: moves the active end; with Shift
// the anchor stays, without it the selection collapses at the new position. Up and Down
// go to the point of the other line nearest below or above the caret.
void MoveCaret(EditState& state, UINT vk, bool shift, bool ctrl) {
    EditTextModel& model = state.model;
    const size_t caret = model.Caret();
    const bool multiline = model.Multiline();
    size_t target = caret;
    switch (vk) {
        case VK_LEFT:
            target = ctrl ? WordMove(state, caret, false) : model.PreviousPosition(caret);
            break;
        case VK_RIGHT:
            target = ctrl ? WordMove(state, caret, true) : model.NextPosition(caret);
            break;
        case VK_HOME:
            target = ctrl || !multiline ? 0 : model.LineStart(model.LineFromChar(caret));
            break;
        case VK_END:
            target = ctrl || !multiline ? model.Length() : model.LineEnd(model.LineFromChar(caret));
            break;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT: {
            if (!multiline) {  // a single line: Up and Down step like Left and Right
                if (vk == VK_UP) target = model.PreviousPosition(caret);
                if (vk == VK_DOWN) target = model.NextPosition(caret);
                break;
            }
            const size_t line = model.LineFromChar(caret);
            const size_t step = vk == VK_UP || vk == VK_DOWN ? 1 : EditLinesPerPage(state);
            const bool up = vk == VK_UP || vk == VK_PRIOR;
            const size_t last = model.LineCount() - 1;
            const size_t toLine =
                up ? (line > step ? line - step : 0) : std::min(last, line + step);
            if (toLine == line) break;
            const int x = EditPosFromChar(state, caret).x;
            const POINT from = EditPosFromChar(state, model.LineStart(toLine));
            size_t hitLine = 0;
            target = EditCharFromPoint(state, POINT{x, from.y}, &hitLine);
            if (hitLine != toLine) target = model.LineEnd(toLine);
            break;
        }
        default:
            return;
    }
    const ViewPosition before = ViewOf(state);
    model.Select(shift ? model.Anchor() : target, target);
    state.caretColumnX = -1;
    Show(state, true, before);
}

// Enter in a dialog's multi-line control: the dialog's default button (DM_GETDEFID), else
// IDOK, is pressed unless it is disabled.
void PressDefaultButton(const EditState& state) {
    const HWND dialog = state.notifyParent;
    if (!dialog || !IsWindow(dialog)) return;
    const LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    const WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : static_cast<WORD>(IDOK);
    const HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) return;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// WM_KEYDOWN: answers 1.
LRESULT OnKeyDown(EditState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = state.hwnd;
    const bool ctrl = KeyDown(VK_CONTROL);
    const bool shift = KeyDown(VK_SHIFT);
    const DWORD style = StyleOf(hwnd);
    const bool dialogKeys = state.model.Multiline() && state.dialogMode;
    switch (wParam) {
        case VK_DELETE:
            // Shift+Delete cuts a selection; Ctrl+Delete deletes to the end of the line;
            // Ctrl+Shift+Delete does nothing.
            if (ctrl && shift) return 1;
            if (shift && state.model.HasSelection()) {
                SendMessageW(hwnd, WM_CUT, 0, 0);
                return 1;
            }
            if (style & ES_READONLY) return 1;
            if (ctrl ? state.model.DeleteToLineEnd() : state.model.DeleteForward()) Changed(state);
            return 1;
        case VK_TAB:
            // Ctrl+Tab types a tab in a multi-line control (the key gives no character of its
            // own), through WM_CHAR so that a subclass sees it as typing. In a dialog, Tab
            // moves the focus on.
            if (ctrl && state.model.Multiline()) {
                SendMessageW(hwnd, WM_CHAR, u'\t', lParam);
                return 1;
            }
            if (dialogKeys) {
                SendMessageW(state.notifyParent, WM_NEXTDLGCTL, shift ? 1 : 0, 0);
                return 1;
            }
            DefWindowProcW(hwnd, msg, wParam, lParam);
            return 1;
        case VK_RETURN:
            if (dialogKeys && !ctrl && !(style & ES_WANTRETURN)) PressDefaultButton(state);
            return 1;
        case VK_ESCAPE:
            if (dialogKeys) PostMessageW(state.notifyParent, WM_CLOSE, 0, 0);
            return 1;
        case VK_INSERT:
            if (shift)
                SendMessageW(hwnd, WM_PASTE, 0, 0);
            else if (ctrl)
                SendMessageW(hwnd, WM_COPY, 0, 0);
            return 1;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            MoveCaret(state, static_cast<UINT>(wParam), shift, ctrl);
            return 1;
        default:
            DefWindowProcW(hwnd, msg, wParam, lParam);
            return 1;
    }
}

// WM_SYSKEYDOWN: Alt+Backspace undoes in a single-line control and does nothing in a
// multi-line one; every other system key goes on to DefWindowProcW.
LRESULT OnSysKeyDown(EditState& state, WPARAM wParam, LPARAM lParam) {
    const bool alt = (lParam & (1 << 29)) != 0;
    if (wParam == VK_BACK && alt) {
        if (!state.model.Multiline()) SendMessageW(state.hwnd, WM_UNDO, 0, 0);
        return 0;
    }
    return DefWindowProcW(state.hwnd, WM_SYSKEYDOWN, wParam, lParam);
}

// WM_CONTEXTMENU: builds the menu afresh, greyed by the control's state, runs it at the
// point (at the caret for a keyboard request, lParam -1) and sends the chosen id to the
// control as a message of that number.
LRESULT OnContextMenu(EditState& state, LPARAM lParam) {
    const HWND hwnd = state.hwnd;
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (!IsWindow(hwnd)) return 0;

    const EditTextModel& model = state.model;
    const DWORD style = StyleOf(hwnd);
    const bool readOnly = (style & ES_READONLY) != 0;
    const bool password = (style & ES_PASSWORD) != 0;
    const bool selection = model.HasSelection();
    const bool allSelected = model.SelStart() == 0 && model.SelEnd() == model.Length();
    auto flags = [](bool enabled) -> UINT {
        return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED);
    };

    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    AppendMenuW(menu, flags(model.CanUndo() && !readOnly), WM_UNDO, u"&Undo");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, flags(selection && !password && !readOnly), WM_CUT, u"Cu&t");
    AppendMenuW(menu, flags(selection && !password), WM_COPY, u"&Copy");
    AppendMenuW(menu, flags(IsClipboardFormatAvailable(CF_UNICODETEXT) && !readOnly), WM_PASTE,
                u"&Paste");
    AppendMenuW(menu, flags(selection && !readOnly), WM_CLEAR, u"&Delete");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, flags(!allSelected), EM_SETSEL, u"Select &All");

    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (lParam == -1) {
        at = EditPosFromChar(state, model.Caret());
        at.y += EditLineHeight(state);
        ClientToScreen(hwnd, &at);
    }
    const BOOL id =
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, at.x,
                       at.y, 0, hwnd, nullptr);
    DestroyMenu(menu);
    if (id != 0 && IsWindow(hwnd))
        SendMessageW(hwnd, static_cast<UINT>(id), 0, id == EM_SETSEL ? -1 : 0);
    return 0;
}

// The thumb's position that SB_THUMBTRACK / SB_THUMBPOSITION bring: the message's word
// holds 16 bits of it, the scroll bar's track position all 32 when it agrees.
int TrackPosition(HWND hwnd, int bar, WPARAM wParam) {
    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    if (GetScrollInfo(hwnd, bar, &si) && (si.nTrackPos & 0xFFFF) == HIWORD(wParam))
        return si.nTrackPos;
    return HIWORD(wParam);
}

// WM_VSCROLL, WM_HSCROLL (from the scroll bars or a program) and EM_SCROLL: a line (an
// average character width sideways), a page, either end, or the thumb's position. Returns
// the lines scrolled (columns sideways), or -1 for a request it does not know.
long long OnScroll(EditState& state, bool vertical, WPARAM wParam) {
    const HWND hwnd = state.hwnd;
    const WORD code = LOWORD(wParam);
    if (code == SB_ENDSCROLL) return 0;
    const long long lines = static_cast<long long>(state.model.LineCount());
    const long long page = static_cast<long long>(EditLinesPerPage(state));
    const long long firstBefore = static_cast<long long>(state.firstLine);
    const int xBefore = state.scrollX;
    if (vertical) {
        long long first = firstBefore;
        switch (code) {
            case SB_LINEUP:
                first -= 1;
                break;
            case SB_LINEDOWN:
                first += 1;
                break;
            case SB_PAGEUP:
                first -= page;
                break;
            case SB_PAGEDOWN:
                first += page;
                break;
            case SB_TOP:
                first = 0;
                break;
            case SB_BOTTOM:
                first = lines - page;
                break;
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: {
                // The 32-bit track position; the message's word holds only 16 bits of it.
                first = TrackPosition(hwnd, SB_VERT, wParam);
                break;
            }
            default:
                return -1;
        }
        Notify(state, {EN_VSCROLL});
        EditState* live = EditStateOf(hwnd);
        if (!live) return 0;
        EditScrollTo(*live, static_cast<size_t>(std::clamp(first, 0LL, lines - 1)), live->scrollX);
        return static_cast<long long>(live->firstLine) - firstBefore;
    }
    const int width = EditTextAreaWidth(state);
    const int column = std::max(1, EditFontAverageWidth(state));
    long long x = xBefore;
    switch (code) {
        case SB_LINELEFT:
            x -= column;
            break;
        case SB_LINERIGHT:
            x += column;
            break;
        case SB_PAGELEFT:
            x -= width;
            break;
        case SB_PAGERIGHT:
            x += width;
            break;
        case SB_LEFT:
            x = 0;
            break;
        case SB_RIGHT:
            x = std::max(0, state.widestLine - width);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            x = TrackPosition(hwnd, SB_HORZ, wParam);
            break;
        }
        default:
            return -1;
    }
    Notify(state, {EN_HSCROLL});
    EditState* live = EditStateOf(hwnd);
    if (!live) return 0;
    EditScrollTo(*live, live->firstLine, static_cast<int>(std::clamp(x, 0LL, 1LL << 30)));
    return (live->scrollX - xBefore) / column;
}

// EM_GETSEL: start and end through either pointer; the result packs both in 16 bits
// each, or is -1 when either does not fit.
LRESULT GetSel(const EditState& state, WPARAM wParam, LPARAM lParam) noexcept {
    const auto start = static_cast<DWORD>(state.model.SelStart());
    const auto end = static_cast<DWORD>(state.model.SelEnd());
    if (auto* p = reinterpret_cast<DWORD*>(wParam)) *p = start;
    if (auto* p = reinterpret_cast<DWORD*>(lParam)) *p = end;
    if (start > 0xFFFF || end > 0xFFFF) return -1;
    return MAKELRESULT(start, end);
}

// EM_SETSEL: -1 as start removes the selection and keeps the caret; other positions are
// unsigned and clamped, so 0, -1 selects all. Start is the anchor and the caret goes to
// end, also when end is the smaller.
void SetSel(EditState& state, WPARAM wParam, LPARAM lParam) noexcept {
    EditTextModel& model = state.model;
    const auto start = static_cast<DWORD>(wParam);
    const auto end = static_cast<DWORD>(lParam);
    if (start == 0xFFFFFFFF) {
        model.SetCaret(model.Caret());
    } else {
        model.Select(start, end);
    }
    state.caretColumnX = -1;
}

// The line of a message's line argument: -1 is the caret's line; -1 (npos) when out of
// range. A single-line control has its one line whatever is asked.
size_t LineArgument(const EditTextModel& model, WPARAM wParam) {
    if (!model.Multiline()) return 0;
    const auto line = static_cast<INT>(wParam);
    if (line == -1) return model.LineFromChar(model.Caret());
    if (line < 0 || static_cast<size_t>(line) >= model.LineCount()) return std::u16string::npos;
    return static_cast<size_t>(line);
}

// EM_LINELENGTH: the length of the line holding a position; -1 gives the unselected
// units on the lines that the selection touches; a position past the end gives 0.
LRESULT LineLength(const EditTextModel& model, WPARAM wParam) {
    const auto index = static_cast<INT>(wParam);
    if (!model.Multiline() && index != -1) return static_cast<LRESULT>(model.Length());
    if (index == -1) {
        const size_t first = model.LineFromChar(model.SelStart());
        const size_t last = model.LineFromChar(model.SelEnd());
        const size_t before = model.SelStart() - model.LineStart(first);
        const size_t lastEnd = model.LineEnd(last);
        const size_t after = lastEnd > model.SelEnd() ? lastEnd - model.SelEnd() : 0;
        return static_cast<LRESULT>(before + after);
    }
    if (index < 0 || static_cast<size_t>(index) > model.Length()) return 0;
    return static_cast<LRESULT>(model.LineLength(model.LineFromChar(static_cast<size_t>(index))));
}

// EM_GETLINE: copies a line into the buffer, whose first WORD gives its size in units;
// no terminating NUL. 0 for a missing buffer or line.
LRESULT GetLine(const EditTextModel& model, WPARAM wParam, LPARAM lParam) {
    auto* buffer = reinterpret_cast<WCHAR*>(lParam);
    if (!buffer) return 0;
    WORD capacity = 0;
    std::memcpy(&capacity, buffer, sizeof capacity);
    size_t line = 0;
    if (model.Multiline()) {
        const auto requested = static_cast<INT>(wParam);
        if (requested < 0 || static_cast<size_t>(requested) >= model.LineCount()) return 0;
        line = static_cast<size_t>(requested);
    }
    const size_t count = std::min<size_t>(capacity, model.LineLength(line));
    std::memcpy(buffer, model.Text().data() + model.LineStart(line), count * sizeof(WCHAR));
    return static_cast<LRESULT>(count);
}

// WM_GETTEXT: at most wParam - 1 units and a NUL; 0 for no buffer or no room.
LRESULT GetText(const EditTextModel& model, WPARAM wParam, LPARAM lParam) noexcept {
    auto* buffer = reinterpret_cast<WCHAR*>(lParam);
    if (!buffer || wParam == 0) return 0;
    const size_t count = std::min<size_t>(wParam - 1, model.Length());
    std::memcpy(buffer, model.Text().data(), count * sizeof(WCHAR));
    buffer[count] = 0;
    return static_cast<LRESULT>(count);
}

// The length of a NUL-terminated text that a message brings. It reads no unit after the NUL, for
// the caller's string may end where its memory does: each unit is read only once the one before
// it has proved not to end the text, eight to a round.
size_t TextLength(const WCHAR* text) noexcept {
    for (size_t n = 0;; n += 8) {
        if (text[n] == 0) return n;
        if (text[n + 1] == 0) return n + 1;
        if (text[n + 2] == 0) return n + 2;
        if (text[n + 3] == 0) return n + 3;
        if (text[n + 4] == 0) return n + 4;
        if (text[n + 5] == 0) return n + 5;
        if (text[n + 6] == 0) return n + 6;
        if (text[n + 7] == 0) return n + 7;
    }
}

std::u16string_view TextArgument(LPARAM lParam) noexcept {
    const auto* text = reinterpret_cast<const WCHAR*>(lParam);
    if (!text) return {};
    return std::u16string_view(text, TextLength(text));
}

// EM_GETHANDLE: the text copied into the control's local memory block (made or grown as
// needed), NUL-terminated; null when memory runs out.
HLOCAL TextHandle(EditState& state) {
    const EditTextModel& model = state.model;
    const SIZE_T bytes = (model.Length() + 1) * sizeof(WCHAR);
    if (!state.textHandle) {
        state.textHandle = LocalAlloc(LMEM_MOVEABLE, bytes);
    } else if (LocalSize(state.textHandle) < bytes) {
        if (HLOCAL grown = LocalReAlloc(state.textHandle, bytes, LMEM_MOVEABLE))
            state.textHandle = grown;
        else
            return nullptr;
    }
    if (!state.textHandle) return nullptr;
    auto* units = static_cast<WCHAR*>(LocalLock(state.textHandle));
    if (!units) return nullptr;
    std::memcpy(units, model.Text().data(), model.Length() * sizeof(WCHAR));
    units[model.Length()] = 0;
    LocalUnlock(state.textHandle);
    return state.textHandle;
}

// EM_SETHANDLE: the block becomes the control's, and its text (read within the block, up
// to the first NUL) the control's text, as WM_SETTEXT sets it but without telling the
// parent. The block the control had before is the caller's to free.
void SetTextHandle(EditState& state, HLOCAL handle) {
    std::u16string text;
    if (handle) {
        const SIZE_T capacity = LocalSize(handle) / sizeof(WCHAR);
        if (const auto* units = static_cast<const WCHAR*>(LocalLock(handle))) {
            size_t length = 0;
            while (length < capacity && units[length] != 0) ++length;
            try {
                text.assign(units, length);
            } catch (...) {
                LocalUnlock(handle);
                throw;
            }
            LocalUnlock(handle);
        }
    }
    state.model.SetText(text);
    state.textHandle = handle;
    state.scrollX = 0;
    state.firstLine = 0;
    state.caretColumnX = -1;
    EditRefresh(state, true);
}

// WM_NCCREATE: the state and the initial text; DefWindowProcW does the rest without
// keeping a copy of the text.
LRESULT OnNcCreate(HWND hwnd, LPARAM lParam) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    if (!create) return FALSE;
    auto* state = new EditState(hwnd, (create->style & ES_MULTILINE) != 0);
    state->notifyParent = create->hwndParent;
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
    // A multi-line control that does not scroll sideways wraps its lines.
    if ((create->style & ES_MULTILINE) && !(create->style & ES_AUTOHSCROLL))
        state->model.SetWrapper(&state->wrapper);
    try {
        if (create->lpszName && !IS_INTRESOURCE(create->lpszName)) {
            std::u16string text(create->lpszName);
            ConvertCase(hwnd, text);
            state->model.SetText(text);
        }
    } catch (...) {
        SetWindowLongPtrW(hwnd, 0, 0);
        delete state;
        throw;
    }
    CREATESTRUCTW withoutText = *create;
    withoutText.lpszName = nullptr;
    const LRESULT result =
        DefWindowProcW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&withoutText));
    if (!result) {
        SetWindowLongPtrW(hwnd, 0, 0);
        delete state;
    }
    return result;
}

LRESULT CALLBACK EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) return OnNcCreate(hwnd, lParam);
    EditState* state = EditStateOf(hwnd);
    if (!state) return DefWindowProcW(hwnd, msg, wParam, lParam);
    EditTextModel& model = state->model;

    switch (msg) {
        case WM_NCDESTROY:
            SetWindowLongPtrW(hwnd, 0, 0);
            if (state->textHandle) LocalFree(state->textHandle);
            delete state;
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        case WM_DESTROY:
            if (state->focused) DestroyCaret();
            state->focused = false;
            return 0;

        // Text
        case WM_SETTEXT: {
            // Replaces the text: caret at 0, undo buffer and modified flag cleared. A
            // single-line control tells its parent of the change; a multi-line one only
            // that its view scrolled back to the top.
            const std::u16string_view view = TextArgument(lParam);
            if (StyleOf(hwnd) & (ES_UPPERCASE | ES_LOWERCASE)) {
                std::u16string text(view);
                ConvertCase(hwnd, text);
                model.SetText(text);
            } else {
                model.SetText(view);
            }
            const ViewPosition before = ViewOf(*state);
            state->scrollX = 0;
            state->firstLine = 0;
            state->caretColumnX = -1;
            if (model.Multiline())
                Show(*state, true, before);
            else
                Changed(*state);
            return TRUE;
        }
        case WM_GETTEXT:
            return GetText(model, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(model.Length());

        // Selection
        case EM_GETSEL:
            return GetSel(*state, wParam, lParam);
        case EM_SETSEL: {
            const ViewPosition before = ViewOf(*state);
            SetSel(*state, wParam, lParam);
            Show(*state, true, before);
            return 1;
        }
        case EM_SCROLLCARET:
            EditRefresh(*state, true);
            return TRUE;
        case EM_REPLACESEL: {
            // Replaces the selection; undoable by the control's own undo when wParam is
            // TRUE. Cut to the room the limit leaves and converted by the case styles;
            // read-only controls too.
            const std::u16string_view view = TextArgument(lParam);
            const auto mode =
                wParam ? EditTextModel::UndoMode::Undoable : EditTextModel::UndoMode::None;
            if (StyleOf(hwnd) & (ES_UPPERCASE | ES_LOWERCASE)) {
                std::u16string text(view);
                ConvertCase(hwnd, text);
                Insert(*state, text, mode, true);
            } else {
                Insert(*state, view, mode, true);
            }
            return 0;
        }

        // Limit, state and undo
        case EM_LIMITTEXT:  // EM_SETLIMITTEXT: 0 means the largest limit
            model.SetLimit(static_cast<size_t>(static_cast<DWORD>(wParam)));
            return 0;
        case EM_GETLIMITTEXT:
            return static_cast<LRESULT>(model.Limit());
        case EM_SETREADONLY: {
            const DWORD style = StyleOf(hwnd);
            SetWindowLongPtrW(hwnd, GWL_STYLE,
                              wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case EM_GETMODIFY:
            return model.Modified() ? TRUE : FALSE;
        case EM_SETMODIFY:
            model.SetModified(wParam != 0);
            return 0;
        case EM_CANUNDO:
            return model.CanUndo() ? TRUE : FALSE;
        case EM_UNDO:
        case WM_UNDO:
            return Undo(*state);
        case EM_EMPTYUNDOBUFFER:
            model.EmptyUndoBuffer();
            return 0;
        case EM_SETPASSWORDCHAR: {
            // 0 removes ES_PASSWORD; any other character sets it and is shown instead.
            const DWORD style = StyleOf(hwnd);
            if (wParam) state->passwordChar = static_cast<WCHAR>(wParam);
            SetWindowLongPtrW(hwnd, GWL_STYLE,
                              wParam ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD));
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        case EM_GETPASSWORDCHAR:
            return (StyleOf(hwnd) & ES_PASSWORD) ? state->passwordChar : 0;

        // Lines
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(model.LineCount());
        case EM_LINEINDEX: {
            const size_t line = LineArgument(model, wParam);
            return line == std::u16string::npos ? -1 : static_cast<LRESULT>(model.LineStart(line));
        }
        case EM_LINELENGTH:
            return LineLength(model, wParam);
        case EM_LINEFROMCHAR: {
            // -1: the line of the selection's start (the caret's when nothing is selected).
            const auto index = static_cast<INT>(wParam);
            const size_t pos = index == -1 ? model.SelStart() : static_cast<DWORD>(wParam);
            return static_cast<LRESULT>(model.LineFromChar(pos));
        }
        case EM_GETLINE:
            return GetLine(model, wParam, lParam);
        case EM_GETFIRSTVISIBLELINE:
            if (model.Multiline()) return static_cast<LRESULT>(state->firstLine);
            return static_cast<LRESULT>(EditCharFromPoint(*state, POINT{0, 0}));
        case EM_LINESCROLL:
            // Scrolls a multi-line control by characters (wParam) and lines (lParam).
            if (!model.Multiline()) return FALSE;
            EditScrollBy(*state, static_cast<int>(static_cast<INT>(wParam)),
                         static_cast<int>(static_cast<INT>(lParam)));
            return TRUE;
        case EM_SETMARGINS: {
            // EC_USEFONTINFO alone sets both to the font's margin; otherwise each margin
            // named takes its word of lParam, EC_USEFONTINFO there meaning the font's.
            const int fontMargin = EditFontMargin(*state);
            const auto margin = [&](WORD value) {
                return value == EC_USEFONTINFO ? fontMargin : static_cast<int>(value);
            };
            if (wParam == EC_USEFONTINFO) {
                state->leftMargin = state->rightMargin = fontMargin;
            } else {
                if (wParam & EC_LEFTMARGIN) state->leftMargin = margin(LOWORD(lParam));
                if (wParam & EC_RIGHTMARGIN) state->rightMargin = margin(HIWORD(lParam));
            }
            EditViewChanged(*state, true);
            EditRefresh(*state, true);
            return 0;
        }
        case EM_GETMARGINS:
            return MAKELRESULT(static_cast<WORD>(state->leftMargin),
                               static_cast<WORD>(state->rightMargin));
        case WM_VSCROLL:
        case WM_HSCROLL:
            if (model.Multiline() || msg == WM_HSCROLL) OnScroll(*state, msg == WM_VSCROLL, wParam);
            return 0;
        case EM_SCROLL: {
            // A line or a page up or down; the lines scrolled in the low word, TRUE in the
            // high one.
            if (!model.Multiline() || wParam > SB_PAGEDOWN) return FALSE;
            const long long moved = OnScroll(*state, true, wParam);
            return MAKELRESULT(static_cast<WORD>(moved), TRUE);
        }
        case EM_POSFROMCHAR: {
            // The client position of a unit; -1 at or past the end, where there is none.
            const auto index = static_cast<DWORD>(wParam);
            if (index >= model.Length()) return -1;
            const POINT pt = EditPosFromChar(*state, index);
            return MAKELRESULT(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
        }
        case EM_CHARFROMPOS: {
            // The nearest unit to a client point (low word) and its line (high word).
            size_t line = 0;
            const size_t pos =
                EditCharFromPoint(*state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &line);
            return MAKELRESULT(static_cast<WORD>(pos), static_cast<WORD>(line));
        }

        // Input
        case WM_CHAR:
            return OnChar(*state, wParam);
        case WM_KEYDOWN:
            return OnKeyDown(*state, msg, wParam, lParam);
        case WM_SYSKEYDOWN:
            return OnSysKeyDown(*state, wParam, lParam);
        case WM_GETDLGCODE: {
            // Characters, arrows and EM_SETSEL; a multi-line control takes every key, and
            // once a dialog has asked about a key message (lParam), it handles that
            // dialog's Enter, Tab and Esc itself.
            LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            if (model.Multiline()) {
                code |= DLGC_WANTALLKEYS;
                if (lParam) state->dialogMode = true;
            }
            return code;
        }
        case WM_MOUSEWHEEL: {
            // Three lines a notch in a multi-line control, told to the parent with
            // EN_VSCROLL first; a single line passes it on.
            if (!model.Multiline()) return DefWindowProcW(hwnd, msg, wParam, lParam);
            const int notches = static_cast<SHORT>(HIWORD(wParam)) / 120;
            if (notches == 0) return 0;
            Notify(*state, {EN_VSCROLL});
            if (EditState* live = EditStateOf(hwnd)) EditScrollBy(*live, 0, -3 * notches);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            return EditMouse(*state, msg, wParam, lParam);

        // Clipboard
        case WM_COPY:
            return CopySelection(*state) ? 1 : 0;
        case WM_CUT:
            return Cut(*state);
        case WM_CLEAR:
            return Clear(*state);
        case WM_PASTE:
            return Paste(*state);

        case WM_CONTEXTMENU:
            return OnContextMenu(*state, lParam);

        // The text as a local memory block, the word-break rule, the formatting
        // rectangle, the input method's status and the cue banner
        case EM_GETHANDLE:
            return model.Multiline() ? reinterpret_cast<LRESULT>(TextHandle(*state)) : 0;
        case EM_SETHANDLE:
            if (model.Multiline()) SetTextHandle(*state, reinterpret_cast<HLOCAL>(wParam));
            return 0;
        case EM_SETWORDBREAKPROC:
            state->wordBreak = reinterpret_cast<EDITWORDBREAKPROCW>(lParam);
            EditViewChanged(*state, true);  // wrapped rows break where the procedure says
            EditRefresh(*state, true);
            return 0;
        case EM_GETWORDBREAKPROC:
            return reinterpret_cast<LRESULT>(state->wordBreak);
        case EM_GETRECT:
            if (auto* rect = reinterpret_cast<RECT*>(lParam)) *rect = EditFormatRect(*state);
            return 0;
        case EM_SETRECT:
        case EM_SETRECTNP: {
            // The text is laid out in the rectangle from now on (until the size changes);
            // a null rectangle goes back to the default; wParam 1 moves each side of the
            // current one by the given amounts.
            if (const auto* rect = reinterpret_cast<const RECT*>(lParam)) {
                RECT wanted = *rect;
                if (wParam == 1) {
                    const RECT now = EditFormatRect(*state);
                    wanted = RECT{now.left + rect->left, now.top + rect->top,
                                  now.right + rect->right, now.bottom + rect->bottom};
                }
                state->formatRect = wanted;
                state->formatRectSet = true;
            } else {
                state->formatRectSet = false;
            }
            EditViewChanged(*state, false);  // rows wrap to the rectangle's width
            if (msg == EM_SETRECT) {
                EditRefresh(*state, true);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
            return 0;
        }
        case EM_SETIMESTATUS: {
            if (wParam != EMSIS_COMPOSITIONSTRING) return 0;
            const DWORD previous = state->imeStatus;
            state->imeStatus = static_cast<DWORD>(lParam);
            return static_cast<LRESULT>(previous);
        }
        case EM_GETIMESTATUS:
            return wParam == EMSIS_COMPOSITIONSTRING ? static_cast<LRESULT>(state->imeStatus) : 0;
        case EM_SETCUEBANNER:
            // Grey text shown while the control is empty (while it has the focus too when
            // wParam is TRUE); a multi-line control has none.
            if (model.Multiline()) return FALSE;
            state->cueBanner.assign(TextArgument(lParam));
            state->cueBannerWhenFocused = wParam != 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        case EM_GETCUEBANNER: {
            // At most lParam - 1 units and a NUL into the buffer that wParam points to.
            auto* buffer = reinterpret_cast<WCHAR*>(wParam);
            const auto size = static_cast<size_t>(static_cast<DWORD>(lParam));
            if (!buffer || size == 0 || model.Multiline()) return FALSE;
            const size_t count = std::min(size - 1, state->cueBanner.size());
            std::memcpy(buffer, state->cueBanner.data(), count * sizeof(WCHAR));
            buffer[count] = 0;
            return TRUE;
        }
        case WM_IME_COMPOSITION:
            // The input method's result goes in as one replacement of the selection, sent
            // to the control itself (so that a subclass sees one change); a number control
            // and a read-only one leave it to the characters that DefWindowProcW types.
            if ((lParam & GCS_RESULTSTR) && !(StyleOf(hwnd) & (ES_READONLY | ES_NUMBER))) {
                HIMC imc = ImmGetContext(hwnd);
                const LONG bytes = ImmGetCompositionStringW(imc, GCS_RESULTSTR, nullptr, 0);
                std::u16string result(static_cast<size_t>(std::max<LONG>(bytes, 0)) / 2, u'\0');
                if (!result.empty())
                    ImmGetCompositionStringW(imc, GCS_RESULTSTR, result.data(),
                                             static_cast<DWORD>(result.size() * 2));
                ImmReleaseContext(hwnd, imc);
                if (!result.empty())
                    SendMessageW(hwnd, EM_REPLACESEL, TRUE,
                                 reinterpret_cast<LPARAM>(result.c_str()));
                lParam &= ~static_cast<LPARAM>(GCS_RESULTSTR);
            }
            return DefWindowProcW(hwnd, msg, wParam, lParam);

        // Focus, font and painting
        case WM_SETFOCUS:
            state->focused = true;
            EditCreateCaret(*state);
            EditRefresh(*state, false);
            Notify(*state, {EN_SETFOCUS});
            return 0;
        case WM_KILLFOCUS:
            if (state->focused) DestroyCaret();
            state->focused = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            Notify(*state, {EN_KILLFOCUS});
            return 0;
        case WM_SETFONT:
            state->font = reinterpret_cast<HFONT>(wParam);
            state->layout.Reset();  // the widths were measured in the old font
            state->fontMeasured = false;
            // A new font brings its own margins.
            state->leftMargin = state->rightMargin = EditFontMargin(*state);
            EditViewChanged(*state, true);
            if (state->focused) EditCreateCaret(*state);
            EditRefresh(*state, true);
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state->font);
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_STYLECHANGED:  // read-only and password change how the text looks
            InvalidateRect(hwnd, nullptr, TRUE);
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        case WM_SIZE:
            state->formatRectSet = false;  // a new size brings the default rectangle back
            EditViewChanged(*state, false);
            EditRefresh(*state, true);
            return 1;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills the whole client area
        case WM_PAINT:
            EditPaint(*state);
            return 0;

        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

RECT EditFormatRect(const EditState& state) noexcept {
    if (state.formatRectSet) return state.formatRect;
    RECT client{};
    GetClientRect(state.hwnd, &client);
    const LONG left = client.left + state.leftMargin;
    return RECT{left, client.top, std::max(left, client.right - state.rightMargin), client.bottom};
}

// The state kept in the window's first extra bytes (null for a window without them). Read
// from the window itself rather than through GetWindowLongPtrW: every message to the control
// asks for it, the questions about its state most of all.
EditState* EditStateOf(HWND hwnd) noexcept {
    const Window* window = FindWindowObject(hwnd);
    if (!window || window->extra.size() < sizeof(LONG_PTR)) return nullptr;
    LONG_PTR value = 0;
    std::memcpy(&value, window->extra.data(), sizeof value);
    return reinterpret_cast<EditState*>(value);
}

void RegisterEditClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = EditWndProc;
    wc.cbWndExtra = sizeof(LONG_PTR);  // the control's state, through GetWindowLongPtr
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = u"Edit";
    RegisterSystemClass(wc);
}

}  // namespace win32::internal
