// The Button class: push buttons (ordinary and default), group boxes, check boxes and
// radio buttons.
//
// A button keeps its state in its extra bytes: the BST_ bits that BM_GETSTATE reports
// (checked, indeterminate, pushed, focus) and two of its own (the mouse or the Space key
// is pressing it), and the font of WM_SETFONT. A click is a press and a release inside
// the button; it notifies the parent with WM_COMMAND(MAKEWPARAM(id, BN_CLICKED), hwnd).
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <string>

#include "dialog_manager.h"
#include "window_manager.h"

namespace win32::internal {
namespace {

constexpr int kStateIndex = 0;
constexpr int kFontIndex = static_cast<int>(sizeof(LONG_PTR));

constexpr LONG_PTR kCheckMask = BST_CHECKED | BST_INDETERMINATE;
constexpr LONG_PTR kReported = kCheckMask | BST_PUSHED | BST_FOCUS;
constexpr LONG_PTR kMouseDown = 0x0100;  // pressed by the mouse (capture held)
constexpr LONG_PTR kSpaceDown = 0x0200;  // pressed by the Space key
constexpr LONG_PTR kClicking = 0x0400;   // inside BM_CLICK: the release counts as inside

UINT TypeOf(HWND hwnd) {
    return static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)) & BS_TYPEMASK;
}

LONG_PTR State(HWND hwnd) {
    return GetWindowLongPtrW(hwnd, kStateIndex);
}
void SetState(HWND hwnd, LONG_PTR state) {
    SetWindowLongPtrW(hwnd, kStateIndex, state);
}

bool IsRadioType(UINT type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}
bool IsCheckType(UINT type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
           type == BS_AUTO3STATE || IsRadioType(type);
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Notify(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent == nullptr) return;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                 reinterpret_cast<LPARAM>(hwnd));
}

void SetPushed(HWND hwnd, bool pushed) {
    LONG_PTR state = State(hwnd);
    LONG_PTR next = pushed ? (state | BST_PUSHED) : (state & ~static_cast<LONG_PTR>(BST_PUSHED));
    if (next == state) return;
    SetState(hwnd, next);
    Redraw(hwnd);
}

// An automatic radio button checks itself and clears the others of its group.
void CheckAutoRadio(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    Window* p = FindWindowObject(parent);
    if (p == nullptr) return;
    std::vector<HWND> siblings = p->children;
    std::size_t self = 0;
    while (self < siblings.size() && siblings[self] != hwnd) ++self;
    if (self == siblings.size()) return;
    auto groupStart = [&](std::size_t i) {
        return (GetWindowLongW(siblings[i], GWL_STYLE) & WS_GROUP) != 0;
    };
    std::size_t first = self;
    while (first > 0 && !groupStart(first)) --first;
    std::size_t last = self + 1;
    while (last < siblings.size() && !groupStart(last)) ++last;
    for (std::size_t i = first; i < last; ++i) {
        if (siblings[i] == hwnd || TypeOf(siblings[i]) != BS_AUTORADIOBUTTON) continue;
        SendMessageW(siblings[i], BM_SETCHECK, BST_UNCHECKED, 0);
    }
    SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
}

// A completed click: automatic check boxes and radio buttons change, then the parent is
// told.
void Click(HWND hwnd) {
    UINT type = TypeOf(hwnd);
    LONG_PTR check = State(hwnd) & kCheckMask;
    if (type == BS_AUTOCHECKBOX) {
        SendMessageW(hwnd, BM_SETCHECK, check ? BST_UNCHECKED : BST_CHECKED, 0);
    } else if (type == BS_AUTO3STATE) {
        SendMessageW(hwnd, BM_SETCHECK, (check + 1) % 3, 0);
    } else if (type == BS_AUTORADIOBUTTON) {
        CheckAutoRadio(hwnd);
    }
    Notify(hwnd, BN_CLICKED);
}

// Ends a press by mouse or key without a click (focus lost, capture taken, disabled).
void CancelPress(HWND hwnd) {
    LONG_PTR state = State(hwnd);
    if (!(state & (kMouseDown | kSpaceDown))) return;
    SetState(hwnd, state & ~(kMouseDown | kSpaceDown));
    SetPushed(hwnd, false);
    if (GetCapture() == hwnd) ReleaseCapture();
}

UINT DialogCode(UINT type) {
    switch (type) {
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return DLGC_BUTTON;
        default:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    }
}

// Painting ------------------------------------------------------------------------------

std::u16string TextOf(HWND hwnd) {
    int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) return {};
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    int got = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

// The UI state asks to hide mnemonic underlines or focus rectangles until the keyboard
// is used.
UINT UiState(HWND hwnd) {
    return static_cast<UINT>(SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0));
}

// Draws the caption in the DC's text colour; disabled text is embossed (highlight offset
// by one, then grey).
void DrawCaption(HDC dc, HWND hwnd, const std::u16string& text, RECT r, UINT format) {
    COLORREF ink = GetTextColor(dc);
    if (UiState(hwnd) & UISF_HIDEACCEL) format |= DT_HIDEPREFIX;
    SetBkMode(dc, TRANSPARENT);
    if (!IsWindowEnabled(hwnd)) {
        RECT shadow = r;
        OffsetRect(&shadow, 1, 1);
        SetTextColor(dc, GetSysColor(COLOR_3DHIGHLIGHT));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(dc, ink);
    }
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

// The brush of the parent's WM_CTLCOLOR… answer, which may also set the DC's colours;
// the face colour and button text when it gives none.
HBRUSH ParentBrush(HWND hwnd, HDC dc, UINT message) {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_3DFACE));
    HWND parent = GetParent(hwnd);
    HBRUSH brush = nullptr;
    if (parent) {
        brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(hwnd)));
    }
    return brush ? brush : GetSysColorBrush(COLOR_3DFACE);
}

// Where a push button's one-line caption goes: across the space inside its edge, and
// down so that the rows the glyphs really use (the line without its internal leading, the
// room kept for accents above capitals) sit centred inside the focus rectangle. Centring
// the whole line would put its last row, where the mnemonic underline is drawn, right
// against the focus rectangle, and a held-down caption one pixel lower onto it (the
// dotted line, drawn by inverting, would wipe the underline out).
RECT PushButtonCaptionRect(HDC dc, const RECT& insideEdge) {
    TEXTMETRICW tm{};
    if (!GetTextMetricsW(dc, &tm) || tm.tmHeight <= 0) return insideEdge;
    RECT focus = insideEdge;
    InflateRect(&focus, -1, -1);
    const int room = focus.bottom - focus.top - 2;  // between the focus rectangle's lines
    const int leading =
        std::clamp(static_cast<int>(tm.tmInternalLeading), 0, static_cast<int>(tm.tmHeight) - 1);
    const int used = static_cast<int>(tm.tmHeight) - leading;
    const int top = focus.top + 1 + (room - used) / 2 - leading;
    return RECT{insideEdge.left, top, insideEdge.right, top + static_cast<int>(tm.tmHeight)};
}

// A push button: a raised edge (sunken while pushed), a black frame around the default
// button, the caption centred (a pixel down and right while pushed), and a focus
// rectangle inside while it has the focus.
void PaintPushButton(HWND hwnd, HDC dc, const RECT& client) {
    LONG_PTR state = State(hwnd);
    bool pushed = (state & BST_PUSHED) != 0;
    RECT r = client;
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    if (TypeOf(hwnd) == BS_DEFPUSHBUTTON) {
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -1, -1);
    }
    DrawEdge(dc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST);
    RECT text = PushButtonCaptionRect(dc, r);
    if (pushed) OffsetRect(&text, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawCaption(dc, hwnd, TextOf(hwnd), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if ((state & BST_FOCUS) && !(UiState(hwnd) & UISF_HIDEFOCUS)) {
        RECT focus = r;
        InflateRect(&focus, -1, -1);
        DrawFocusRect(dc, &focus);
    }
}

// A group box: an etched frame whose top line runs through the middle of the caption,
// with the caption cut into it.
void PaintGroupBox(HWND hwnd, HDC dc, const RECT& client) {
    HBRUSH background = ParentBrush(hwnd, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &client, background);
    std::u16string text = TextOf(hwnd);
    TEXTMETRICW tm{};
    if (!GetTextMetricsW(dc, &tm)) tm.tmHeight = 13;
    RECT frame = client;
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty()) return;
    RECT caption{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption,
              DT_SINGLELINE | DT_CALCRECT);
    int indent = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 6;
    RECT gap{client.left + indent, client.top,
             client.left + indent + (caption.right - caption.left) + 4, client.top + tm.tmHeight};
    if (gap.right > client.right - 2) gap.right = client.right - 2;
    FillRect(dc, &gap, background);
    RECT textRect = gap;
    textRect.left += 2;
    DrawCaption(dc, hwnd, text, textRect, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
}

// A check box or radio button: a sunken white box (with a mark when checked) and the
// caption beside it.
void PaintCheckBox(HWND hwnd, HDC dc, const RECT& client) {
    FillRect(dc, &client, ParentBrush(hwnd, dc, WM_CTLCOLORSTATIC));
    LONG_PTR state = State(hwnd);
    int size = 13;
    int top = client.top + (client.bottom - client.top - size) / 2;
    RECT box{client.left, top, client.left + size, top + size};
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &box,
             GetSysColorBrush((state & BST_PUSHED) || !IsWindowEnabled(hwnd) ? COLOR_3DFACE
                                                                             : COLOR_WINDOW));
    if (state & kCheckMask) {
        RECT mark = box;
        InflateRect(&mark, -2, -2);
        FillRect(dc, &mark,
                 GetSysColorBrush((state & BST_INDETERMINATE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    }
    RECT text{client.left + size + 4, client.top, client.right, client.bottom};
    DrawCaption(dc, hwnd, TextOf(hwnd), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if ((state & BST_FOCUS) && !(UiState(hwnd) & UISF_HIDEFOCUS)) {
        std::u16string caption = TextOf(hwnd);
        RECT extent{0, 0, 0, 0};
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &extent,
                  DT_SINGLELINE | DT_CALCRECT);
        int h = extent.bottom - extent.top;
        RECT focus{text.left - 1, client.top + (client.bottom - client.top - h) / 2 - 1,
                   text.left + (extent.right - extent.left) + 1,
                   client.top + (client.bottom - client.top + h) / 2 + 1};
        DrawFocusRect(dc, &focus);
    }
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc == nullptr) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    HFONT font = reinterpret_cast<HFONT>(GetWindowLongPtrW(hwnd, kFontIndex));
    HGDIOBJ oldFont = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    UINT type = TypeOf(hwnd);
    if (type == BS_GROUPBOX) {
        PaintGroupBox(hwnd, dc, client);
    } else if (IsCheckType(type)) {
        PaintCheckBox(hwnd, dc, client);
    } else {
        PaintPushButton(hwnd, dc, client);
    }
    if (oldFont) SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// The class's window procedure --------------------------------------------------------

// The Button class: push buttons, check boxes, radio buttons and group boxes; unhandled
// messages go to DefWindowProcW.
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    UINT type = TypeOf(hwnd);
    bool group = type == BS_GROUPBOX;
    switch (msg) {
        case WM_GETDLGCODE:
            return DialogCode(type);
        case WM_NCHITTEST:
            // A group box lets the mouse through to what lies under it.
            if (group) return HTTRANSPARENT;
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (group) return 0;
            if (msg == WM_LBUTTONDBLCLK && (GetWindowLongW(hwnd, GWL_STYLE) & BS_NOTIFY))
                Notify(hwnd, BN_DOUBLECLICKED);
            SetState(hwnd, State(hwnd) | kMouseDown);
            SetCapture(hwnd);
            if (GetFocus() != hwnd) SetFocus(hwnd);
            SetPushed(hwnd, true);
            return 0;
        case WM_MOUSEMOVE:
            if (State(hwnd) & kMouseDown) {
                RECT client{};
                GetClientRect(hwnd, &client);
                POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                SetPushed(hwnd, PtInRect(&client, pt) != FALSE);
            }
            return 0;
        case WM_LBUTTONUP: {
            LONG_PTR state = State(hwnd);
            if (!(state & kMouseDown)) return 0;
            RECT client{};
            GetClientRect(hwnd, &client);
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            bool inside = (state & kClicking) || PtInRect(&client, pt);
            SetState(hwnd, state & ~kMouseDown);
            SetPushed(hwnd, false);
            if (GetCapture() == hwnd) ReleaseCapture();
            if (inside) Click(hwnd);
            return 0;
        }
        case WM_CAPTURECHANGED:
            if ((State(hwnd) & kMouseDown) && reinterpret_cast<HWND>(lParam) != hwnd) {
                SetState(hwnd, State(hwnd) & ~kMouseDown);
                SetPushed(hwnd, false);
            }
            return 0;
        case WM_KEYDOWN:
            // Space presses the button; the key's autorepeat changes nothing.
            if (wParam == VK_SPACE && !group && !(lParam & (1 << 30))) {
                SetState(hwnd, State(hwnd) | kSpaceDown);
                SetPushed(hwnd, true);
                return 0;
            }
            break;
        case WM_KEYUP:
            if (wParam == VK_SPACE && (State(hwnd) & kSpaceDown)) {
                bool pushed = (State(hwnd) & BST_PUSHED) != 0;
                SetState(hwnd, State(hwnd) & ~kSpaceDown);
                SetPushed(hwnd, false);
                if (pushed) Click(hwnd);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == u' ') return 0;  // the Space key has done its work already
            break;
        case WM_SETFOCUS:
            SetState(hwnd, State(hwnd) | BST_FOCUS);
            if (IsDialogWindow(GetParent(hwnd))) DialogFocusMoved(GetParent(hwnd), hwnd);
            Redraw(hwnd);
            if (GetWindowLongW(hwnd, GWL_STYLE) & BS_NOTIFY) Notify(hwnd, BN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            SetState(hwnd, State(hwnd) & ~static_cast<LONG_PTR>(BST_FOCUS));
            CancelPress(hwnd);
            if (IsDialogWindow(GetParent(hwnd)))
                DialogFocusMoved(GetParent(hwnd), reinterpret_cast<HWND>(wParam));
            Redraw(hwnd);
            if (GetWindowLongW(hwnd, GWL_STYLE) & BS_NOTIFY) Notify(hwnd, BN_KILLFOCUS);
            return 0;
        case WM_ENABLE:
            if (!wParam) CancelPress(hwnd);
            Redraw(hwnd);
            return 0;
        case WM_SETFONT:
            SetWindowLongPtrW(hwnd, kFontIndex, static_cast<LONG_PTR>(wParam));
            if (LOWORD(lParam)) Redraw(hwnd);
            return 0;
        case WM_GETFONT:
            return GetWindowLongPtrW(hwnd, kFontIndex);
        case WM_SETTEXT: {
            LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
            Redraw(hwnd);
            return result;
        }
        case WM_ERASEBKGND:
            return TRUE;  // WM_PAINT fills every pixel
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        case BM_CLICK:
            // A press and a release of the left button on the button.
            if (group || !IsWindowEnabled(hwnd)) return 0;
            SetState(hwnd, State(hwnd) | kClicking);
            SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
            if (IsWindow(hwnd)) SetState(hwnd, State(hwnd) & ~kClicking);
            return 0;
        case BM_GETCHECK:
            return IsCheckType(type) ? (State(hwnd) & kCheckMask) : BST_UNCHECKED;
        case BM_SETCHECK: {
            // Only check boxes and radio buttons have a check; the third state only for
            // three-state boxes.
            if (!IsCheckType(type)) return 0;
            LONG_PTR check = static_cast<LONG_PTR>(wParam) & kCheckMask;
            if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
                check = BST_CHECKED;
            if (check == kCheckMask) check = BST_CHECKED;
            LONG_PTR state = State(hwnd);
            if ((state & kCheckMask) != check) {
                SetState(hwnd, (state & ~kCheckMask) | check);
                Redraw(hwnd);
            }
            return 0;
        }
        case BM_GETSTATE:
            return State(hwnd) & kReported;
        case BM_SETSTATE:
            SetPushed(hwnd, wParam != 0);
            return 0;
        case BM_SETSTYLE: {
            // The button style replaces the low word of the window style.
            DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
            DWORD next = (style & 0xFFFF0000u) | (static_cast<DWORD>(wParam) & 0xFFFFu);
            if (next != style) SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(next));
            if (LOWORD(lParam)) Redraw(hwnd);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC;
    wc.lpfnWndProc = ButtonProc;
    wc.cbWndExtra = 2 * static_cast<int>(sizeof(LONG_PTR));
    wc.lpszClassName = u"Button";
    RegisterSystemClass(wc);
}

}  // namespace win32::internal
