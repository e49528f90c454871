// The Edit window class: its window procedure and default processing.
//
// The window procedure turns messages into operations on the window's text model
// (edit_text_model.h) and tells the parent about changes with WM_COMMAND notifications.
// The text lives in the model only: WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH never
// reach the copy that DefWindowProcW keeps. Whatever the control sends to itself (copy,
// paste, cut, undo, a context-menu choice) goes through SendMessageW on its own handle,
// so that a subclass sees it. Keys and messages it does not handle go to DefWindowProcW.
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

// Sends WM_COMMAND notifications to the parent, in order, for as long as the control
// lives (a parent may destroy it while handling one).
void Notify(HWND hwnd, std::initializer_list<WORD> codes) {
    for (WORD code : codes) {
        HWND parent = GetParent(hwnd);
        if (!IsWindow(hwnd) || !parent) return;
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                     reinterpret_cast<LPARAM>(hwnd));
    }
}

// After a change of the text: show it, then EN_UPDATE and EN_CHANGE (preceded by
// EN_MAXTEXT when the limit cut the text).
void Changed(EditState& state, bool maxText = false) {
    EditRefresh(state, true);
    HWND hwnd = state.hwnd;  // the state may be gone once the parent has been told
    if (maxText)
        Notify(hwnd, {EN_MAXTEXT, EN_UPDATE, EN_CHANGE});
    else
        Notify(hwnd, {EN_UPDATE, EN_CHANGE});
}

// ES_UPPERCASE / ES_LOWERCASE conversion of text that enters the control.
void ConvertCase(HWND hwnd, std::u16string& text) {
    if (text.empty()) return;
    const DWORD style = StyleOf(hwnd);
    if (style & ES_UPPERCASE)
        CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    else if (style & ES_LOWERCASE)
        CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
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
    return true;
}

// The clipboard's CF_UNICODETEXT, read only within its block: up to the first NUL, or to
// the end of the block when it holds none.
std::u16string ClipboardText(HWND hwnd) {
    ClipboardOpened clipboard(hwnd);
    std::u16string text;
    if (!clipboard) return text;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return text;
    const SIZE_T capacity = GlobalSize(data) / sizeof(WCHAR);
    const auto* units = static_cast<const WCHAR*>(GlobalLock(data));
    if (!units) return text;
    const size_t length = FindUnit(units, capacity, 0);
    try {
        text.assign(units, length);
    } catch (...) {
        GlobalUnlock(data);
        throw;
    }
    GlobalUnlock(data);
    return text;
}

// WM_COPY: the selection onto the clipboard; a password control never copies.
bool CopySelection(EditState& state) {
    if (!state.model.HasSelection() || (StyleOf(state.hwnd) & ES_PASSWORD)) return false;
    return PutOnClipboard(state.hwnd, state.model.SelectedText());
}

// WM_CUT: copies the selection, then deletes it unless read-only; a password control
// does nothing at all.
LRESULT Cut(EditState& state) {
    const DWORD style = StyleOf(state.hwnd);
    if (!state.model.HasSelection() || (style & ES_PASSWORD)) return 0;
    CopySelection(state);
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
// it up to the first LF (dropping a CR right before it); the limit cuts it. Nothing
// changes when nothing is left to insert.
LRESULT Paste(EditState& state) {
    if (StyleOf(state.hwnd) & ES_READONLY) return 0;
    std::u16string text = ClipboardText(state.hwnd);
    if (!state.model.Multiline()) {
        const size_t lf = text.find(u'\n');
        if (lf != std::u16string::npos) {
            const size_t end = lf > 0 && text[lf - 1] == u'\r' ? lf - 1 : lf;
            text.resize(end);
        }
    }
    ConvertCase(state.hwnd, text);
    const bool cut = text.size() > state.model.Room();
    if (cut) text.resize(state.model.Room());
    if (text.empty()) {
        if (cut) Notify(state.hwnd, {EN_MAXTEXT});
        return 0;
    }
    state.model.ReplaceSelection(text, EditTextModel::UndoMode::NewUnit);
    Changed(state, cut);
    return 1;
}

// EM_UNDO / WM_UNDO: the control's own one-level undo. With nothing to undo a
// single-line control answers TRUE and a multi-line control FALSE; read-only, nothing.
LRESULT Undo(EditState& state) {
    if (!state.model.CanUndo()) return state.model.Multiline() ? FALSE : TRUE;
    if (StyleOf(state.hwnd) & ES_READONLY) return FALSE;
    state.model.Undo();
    Changed(state);
    return TRUE;
}

// WM_CHAR: one character per message whatever the repeat count.
LRESULT OnChar(EditState& state, WPARAM wParam) {
    const HWND hwnd = state.hwnd;
    const auto c = static_cast<WCHAR>(wParam);
    const bool multiline = state.model.Multiline();
    std::u16string text;
    switch (c) {
        case 1:  // Ctrl+A
            state.model.SelectAll();
            EditRefresh(state, true);
            return 0;
        case 3:
            SendMessageW(hwnd, WM_COPY, 0, 0);
            return 0;
        case 22:
            SendMessageW(hwnd, WM_PASTE, 0, 0);
            return 0;
        case 24:
            SendMessageW(hwnd, WM_CUT, 0, 0);
            return 0;
        case 26:
            SendMessageW(hwnd, WM_UNDO, 0, 0);
            return 0;
        case 8:  // Backspace; Ctrl+Backspace arrives as 0x7F
            if (KeyDown(VK_CONTROL) || (StyleOf(hwnd) & ES_READONLY)) return 0;
            if (state.model.DeleteBackward()) Changed(state);
            return 0;
        case 9:
            if (!multiline) return 0;
            text = u"\t";
            break;
        case 10:
        case 13:
            if (!multiline) return 0;
            text = u"\r\n";
            break;
        default:
            if (c < 0x20) return 0;  // the other control characters and Esc
            text.assign(1, c);
            break;
    }
    const DWORD style = StyleOf(hwnd);
    if (style & ES_READONLY) return 0;
    if ((style & ES_NUMBER) && !(c >= u'0' && c <= u'9')) return 0;
    ConvertCase(hwnd, text);
    if (text.size() > state.model.Room()) {
        Notify(hwnd, {EN_MAXTEXT});
        return 0;
    }
    state.model.ReplaceSelection(text, EditTextModel::UndoMode::Typing);
    state.caretColumnX = -1;
    Changed(state);
    return 0;
}

// Left, Right, Home, End, Up, Down, Page Up, Page Down: moves the active end; with Shift
// the anchor stays, without it the selection collapses at the new position.
void MoveCaret(EditState& state, UINT vk, bool shift, bool ctrl) {
    EditTextModel& model = state.model;
    const size_t caret = model.Caret();
    const bool multiline = model.Multiline();
    size_t target = caret;
    bool vertical = false;
    switch (vk) {
        case VK_LEFT:
            target = ctrl ? model.PreviousWordStart(caret) : model.PreviousPosition(caret);
            break;
        case VK_RIGHT:
            target = ctrl ? model.NextWordStart(caret) : model.NextPosition(caret);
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
            if (state.caretColumnX < 0) state.caretColumnX = EditPosFromChar(state, caret).x;
            const POINT from = EditPosFromChar(state, model.LineStart(toLine));
            size_t hitLine = 0;
            target = EditCharFromPoint(state, POINT{state.caretColumnX, from.y}, &hitLine);
            if (hitLine != toLine) target = model.LineEnd(toLine);
            vertical = true;
            break;
        }
        default:
            return;
    }
    const int keepX = state.caretColumnX;
    model.Select(shift ? model.Anchor() : target, target);
    state.caretColumnX = vertical ? keepX : -1;
    EditRefresh(state, true);
}

LRESULT OnKeyDown(EditState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = state.hwnd;
    const bool ctrl = KeyDown(VK_CONTROL);
    const bool shift = KeyDown(VK_SHIFT);
    const DWORD style = StyleOf(hwnd);
    switch (wParam) {
        case VK_DELETE:
            // Shift+Delete cuts a selection; Ctrl+Delete deletes to the end of the line.
            if (shift && !ctrl && state.model.HasSelection()) {
                SendMessageW(hwnd, WM_CUT, 0, 0);
                return 0;
            }
            if (style & ES_READONLY) return 0;
            if (ctrl ? state.model.DeleteToLineEnd() : state.model.DeleteForward()) Changed(state);
            return 0;
        case VK_TAB:
            // Ctrl+Tab types a tab in a multi-line control (the key gives no character of its
            // own), through WM_CHAR so that a subclass sees it as typing.
            if (ctrl && state.model.Multiline()) {
                SendMessageW(hwnd, WM_CHAR, u'\t', lParam);
                return 0;
            }
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        case VK_INSERT:
            if (shift)
                SendMessageW(hwnd, WM_PASTE, 0, 0);
            else if (ctrl)
                SendMessageW(hwnd, WM_COPY, 0, 0);
            return 0;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            MoveCaret(state, static_cast<UINT>(wParam), shift, ctrl);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wParam, lParam);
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
// unsigned and clamped, so 0, -1 selects all; a reversed pair keeps the caret at start.
void SetSel(EditState& state, WPARAM wParam, LPARAM lParam) noexcept {
    EditTextModel& model = state.model;
    const auto start = static_cast<DWORD>(wParam);
    const auto end = static_cast<DWORD>(lParam);
    if (start == 0xFFFFFFFF) {
        model.SetCaret(model.Caret());
    } else {
        model.Select(std::min(start, end), std::max(start, end));
    }
    state.caretColumnX = -1;
}

// The line of a message's line argument: -1 is the caret's line; -1 (npos) when out of range.
size_t LineArgument(const EditTextModel& model, WPARAM wParam) {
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
// the caller's string may end where its memory does: four units a round, each read only once the
// one before it has proved not to end the text.
size_t TextLength(const WCHAR* text) noexcept {
    const WCHAR* p = text;
    while (p[0] != 0 && p[1] != 0 && p[2] != 0 && p[3] != 0) p += 4;
    while (*p != 0) ++p;
    return static_cast<size_t>(p - text);
}

std::u16string_view TextArgument(LPARAM lParam) noexcept {
    const auto* text = reinterpret_cast<const WCHAR*>(lParam);
    if (!text) return {};
    return std::u16string_view(text, TextLength(text));
}

// WM_NCCREATE: the state and the initial text; DefWindowProcW does the rest without
// keeping a copy of the text.
LRESULT OnNcCreate(HWND hwnd, LPARAM lParam) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    if (!create) return FALSE;
    auto* state = new EditState(hwnd, (create->style & ES_MULTILINE) != 0);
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
            delete state;
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        case WM_DESTROY:
            if (state->focused) DestroyCaret();
            state->focused = false;
            return 0;

        // Text
        case WM_SETTEXT: {
            // Replaces the text: caret at 0, undo buffer and modified flag cleared.
            const std::u16string_view view = TextArgument(lParam);
            if (StyleOf(hwnd) & (ES_UPPERCASE | ES_LOWERCASE)) {
                std::u16string text(view);
                ConvertCase(hwnd, text);
                model.SetText(text);
            } else {
                model.SetText(view);
            }
            state->scrollX = 0;
            state->firstLine = 0;
            state->caretColumnX = -1;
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
        case EM_SETSEL:
            SetSel(*state, wParam, lParam);
            EditRefresh(*state, false);
            return 0;
        case EM_SCROLLCARET:
            EditRefresh(*state, true);
            return TRUE;
        case EM_REPLACESEL: {
            // Replaces the selection; undoable by the control's own undo when wParam is
            // TRUE. Cut to the room the limit leaves; read-only controls too.
            std::u16string_view text = TextArgument(lParam);
            const bool cut = text.size() > model.Room();
            if (cut) text = text.substr(0, model.Room());
            // The case styles convert the replacement as they convert typed and set text.
            std::u16string converted;
            if (StyleOf(hwnd) & (ES_UPPERCASE | ES_LOWERCASE)) {
                converted.assign(text);
                ConvertCase(hwnd, converted);
                text = converted;
            }
            const auto mode =
                wParam ? EditTextModel::UndoMode::NewUnit : EditTextModel::UndoMode::None;
            if (!model.ReplaceSelection(text, mode)) {
                if (!wParam) model.EmptyUndoBuffer();
                if (cut) Notify(hwnd, {EN_MAXTEXT});
                return 0;
            }
            state->caretColumnX = -1;
            Changed(*state, cut);
            return 0;
        }

        // Limit, state and undo
        case EM_LIMITTEXT:  // EM_SETLIMITTEXT: 0 means the largest limit
            model.SetLimit(wParam > EditTextModel::kMaxLimit ? EditTextModel::kMaxLimit
                                                             : static_cast<size_t>(wParam));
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
        case EM_POSFROMCHAR: {
            // The client position of a unit; -1 for a position past the end.
            const auto index = static_cast<DWORD>(wParam);
            if (index > model.Length()) return -1;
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
            // Characters, arrows and EM_SETSEL; a multi-line control takes every key with
            // ES_WANTRETURN, and without it still Ctrl+Enter, its way to a line break, and
            // Ctrl+Tab, its way to a tab.
            LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
            if (model.Multiline() && (StyleOf(hwnd) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
            const auto* asked = reinterpret_cast<const MSG*>(lParam);
            if (model.Multiline() && asked && asked->message == WM_KEYDOWN &&
                (asked->wParam == VK_RETURN || asked->wParam == VK_TAB) && KeyDown(VK_CONTROL)) {
                code |= DLGC_WANTMESSAGE;
            }
            return code;
        }
        case WM_MOUSEWHEEL: {
            // Three lines a notch in a multi-line control, told to the parent with
            // EN_VSCROLL first; a single line passes it on.
            if (!model.Multiline()) return DefWindowProcW(hwnd, msg, wParam, lParam);
            const int notches = static_cast<SHORT>(HIWORD(wParam)) / 120;
            if (notches == 0) return 0;
            Notify(hwnd, {EN_VSCROLL});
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

        // Focus, font and painting
        case WM_SETFOCUS:
            state->focused = true;
            EditCreateCaret(*state);
            EditRefresh(*state, false);
            Notify(hwnd, {EN_SETFOCUS});
            return 0;
        case WM_KILLFOCUS:
            if (state->focused) DestroyCaret();
            state->focused = false;
            InvalidateRect(hwnd, nullptr, TRUE);
            Notify(hwnd, {EN_KILLFOCUS});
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
            EditViewChanged(*state, false);
            EditRefresh(*state, true);
            return 0;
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

EditState* EditStateOf(HWND hwnd) noexcept {
    return reinterpret_cast<EditState*>(GetWindowLongPtrW(hwnd, 0));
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
