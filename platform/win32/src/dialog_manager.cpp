// The dialog manager: dialogs made from templates, their default window procedure, the
// modal loop and the keyboard interface.
//
// A dialog is a window whose procedure ends in DefDlgProcW (the class "#32770", or a
// template's own class). Its extra bytes hold DWLP_MSGRESULT, DWLP_DLGPROC and DWLP_USER;
// what else the manager keeps for it (the font and its base units, the default button,
// the control that had the focus last, the end flag and result) lives in a DialogInfo
// keyed by the handle, dropped at WM_NCDESTROY. The controls are the dialog's children in
// creation order, which is the template order and so the tab order.
#include "dialog_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "dialog_template.h"
#include "window_manager.h"
#include "process_state.h"
#include "failure.h"

namespace win32::internal {
namespace {

struct DialogInfo {
    HFONT font = nullptr;
    bool ownsFont = false;
    int baseX = 8;  // dialog base units: horizontal = 4 dialog units, vertical = 8
    int baseY = 16;
    HWND lastFocus = nullptr;
    WORD defId = 0;
    bool hasDefId = false;
    bool ended = false;
    INT_PTR result = 0;
    HWND disabledOwner = nullptr;  // the owner that the modal loop disabled
};

std::unordered_map<HWND, DialogInfo>& Dialogs() {
    static std::unordered_map<HWND, DialogInfo> dialogs;
    return dialogs;
}

DialogInfo* InfoOf(HWND hwnd) {
    if (!IsWindow(hwnd)) return nullptr;
    auto it = Dialogs().find(hwnd);
    return it == Dialogs().end() ? nullptr : &it->second;
}

}  // namespace

void ForgetDialogs() {
    Dialogs().clear();
}

namespace {

// The 52 letters whose average width defines the horizontal base unit.
constexpr char16_t kLetters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Base units of a font the Win32 way: (width of the 52 letters / 26 + 1) / 2 across,
// the font's height down. False when the font cannot be measured.
bool MeasureBaseUnits(HFONT font, int& baseX, int& baseY) {
    HDC dc = GetDC(nullptr);
    if (dc == nullptr) return false;
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW tm{};
    SIZE extent{};
    bool ok = GetTextMetricsW(dc, &tm) && GetTextExtentPoint32W(dc, kLetters, 52, &extent) &&
              tm.tmHeight > 0 && extent.cx > 0;
    if (ok) {
        baseX = (extent.cx / 26 + 1) / 2;
        baseY = tm.tmHeight;
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return ok;
}

// The system font's base units (GetDialogBaseUnits), measured once.
void SystemBaseUnits(int& baseX, int& baseY) {
    static int x = 0, y = 0;
    if (x == 0) {
        x = 8;
        y = 16;
        int mx = 0, my = 0;
        if (MeasureBaseUnits(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)), mx, my)) {
            x = mx;
            y = my;
        }
    }
    baseX = x;
    baseY = y;
}

// The template's font: its face at its point size (at the screen's resolution).
HFONT CreateDialogFont(const DialogTemplate& t) {
    int dpi = 96;
    if (HDC dc = GetDC(nullptr)) {
        int caps = GetDeviceCaps(dc, LOGPIXELSY);
        if (caps > 0) dpi = caps;
        ReleaseDC(nullptr, dc);
    }
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(t.pointSize, dpi, 72);
    lf.lfWeight = t.weight;
    lf.lfItalic = t.italic;
    lf.lfCharSet = t.charset;
    std::u16string face = t.typeface;
    // The shell font style asks for the shell's dialog face, whatever the template names.
    if ((t.style & DS_SHELLFONT) == DS_SHELLFONT && face == u"MS Shell Dlg")
        face = u"MS Shell Dlg 2";
    for (std::size_t i = 0; i < face.size() && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
    return CreateFontIndirectW(&lf);
}

// The controls of a dialog in tab order: its children in creation order, with the
// children of a WS_EX_CONTROLPARENT child taking that child's place.
void CollectControls(HWND parent, std::vector<HWND>& out) {
    Window* w = FindWindowObject(parent);
    if (w == nullptr) return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
            CollectControls(child, out);
        } else {
            out.push_back(child);
        }
    }
}

std::vector<HWND> Controls(HWND dlg) {
    std::vector<HWND> out;
    CollectControls(dlg, out);
    return out;
}

// The control of `dlg` that `hwnd` is or lies in (a child of a control counts as it).
HWND ControlOf(HWND dlg, HWND hwnd) {
    std::vector<HWND> controls = Controls(dlg);
    for (HWND h = hwnd; h != nullptr && h != dlg; h = GetParent(h)) {
        if (std::find(controls.begin(), controls.end(), h) != controls.end()) return h;
    }
    return nullptr;
}

// Shown and enabled by their own styles (the dialog itself may still be hidden).
bool IsUsable(HWND control) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

UINT DlgCode(HWND control, const MSG* msg = nullptr) {
    if (!IsWindow(control)) return 0;
    return static_cast<UINT>(
        SendMessageW(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

bool IsPushButtonCode(UINT code) {
    return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

HWND FindControlById(HWND dlg, WORD id) {
    for (HWND c : Controls(dlg)) {
        if (static_cast<WORD>(GetDlgCtrlID(c)) == id) return c;
    }
    return nullptr;
}

// Shows a push button as the default one or as an ordinary one.
void SetButtonLook(HWND button, bool asDefault) {
    UINT code = DlgCode(button);
    if (!IsPushButtonCode(code)) return;
    bool isDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
    if (isDefault != asDefault)
        SendMessageW(button, BM_SETSTYLE, asDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

// While a push button has the focus it looks like the default button; otherwise the
// dialog's default button (DM_GETDEFID) does.
void UpdateDefaultLook(HWND dlg, HWND focus) {
    DialogInfo* info = InfoOf(dlg);
    HWND defButton = (info && info->hasDefId) ? FindControlById(dlg, info->defId) : nullptr;
    HWND looksDefault = IsPushButtonCode(DlgCode(focus)) ? focus : defButton;
    for (HWND c : Controls(dlg)) {
        if (c != looksDefault) SetButtonLook(c, false);
    }
    if (looksDefault) SetButtonLook(looksDefault, true);
}

// Gives a control the focus as the dialog manager does: an edit control's text is
// selected as a whole first.
void DlgSetFocus(HWND dlg, HWND control) {
    if (!IsWindow(control)) return;
    if (DlgCode(control) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
    HWND old = GetFocus();
    if (old != control) SetFocus(control);
    if (DialogInfo* info = InfoOf(dlg)) info->lastFocus = control;
    UpdateDefaultLook(dlg, control);
}

// The next tab stop that can hold the focus: statics and group boxes with WS_TABSTOP are
// passed over.
HWND NextFocusStop(HWND dlg, HWND from, bool previous) {
    HWND next = from;
    for (std::size_t guard = Controls(dlg).size(); guard > 0; --guard) {
        next = GetNextDlgTabItem(dlg, next, previous);
        if (next == nullptr) return nullptr;
        if (!(DlgCode(next) & DLGC_STATIC)) return next;
        if (next == from) return nullptr;
    }
    return nullptr;
}

// Gives the focus back to the control that had it last, or to the first tab stop; a
// focus already inside the dialog stays where it is.
void RestoreFocus(HWND dlg) {
    DialogInfo* info = InfoOf(dlg);
    HWND focus = GetFocus();
    if (focus && IsChild(dlg, focus)) {
        if (info) info->lastFocus = ControlOf(dlg, focus);
        return;
    }
    HWND last = info ? info->lastFocus : nullptr;
    if (last && IsWindow(last) && IsChild(dlg, last) && IsUsable(last)) {
        if (GetFocus() != last) SetFocus(last);
        return;
    }
    if (HWND first = NextFocusStop(dlg, nullptr, false)) DlgSetFocus(dlg, first);
}

void SaveFocus(HWND dlg) {
    HWND focus = GetFocus();
    if (focus && IsChild(dlg, focus)) {
        if (DialogInfo* info = InfoOf(dlg)) info->lastFocus = ControlOf(dlg, focus);
    }
}

// Sends the dialog the command of a button, as a click on it would.
void SendCommand(HWND dlg, WORD id, HWND button) {
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// IDCANCEL, unless a Cancel button exists and is disabled.
void Cancel(HWND dlg) {
    HWND cancel = FindControlById(dlg, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) return;
    SendCommand(dlg, IDCANCEL, cancel);
}

// Enter: the focused push button, else the default button, else IDOK.
void PressDefault(HWND dlg) {
    HWND focus = ControlOf(dlg, GetFocus());
    if (focus && IsPushButtonCode(DlgCode(focus)) && IsWindowEnabled(focus)) {
        SendCommand(dlg, static_cast<WORD>(GetDlgCtrlID(focus)), focus);
        return;
    }
    LRESULT def = SendMessageW(dlg, DM_GETDEFID, 0, 0);
    WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : static_cast<WORD>(IDOK);
    HWND button = FindControlById(dlg, id);
    if (button && !IsWindowEnabled(button)) return;
    SendCommand(dlg, id, button);
}

WCHAR Upper(WCHAR c) {
    WCHAR buffer[1] = {c};
    CharUpperBuffW(buffer, 1);
    return buffer[0];
}

// The mnemonic of a control's text: the character after the first single '&'.
WCHAR MnemonicOf(HWND control) {
    int length = GetWindowTextLengthW(control);
    if (length <= 0) return 0;
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    int got = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return Upper(text[i + 1]);
    }
    return 0;
}

// Alt+letter, or a letter that the focused control does not take: acts on the control
// whose text has that mnemonic, searching from the control after the focus. A push button
// sends its command (the focus stays), another button takes the focus and is clicked, and
// a static or group box gives the focus to the next control after it.
bool DoMnemonic(HWND dlg, WCHAR ch) {
    if (ch <= u' ') return false;
    WCHAR wanted = Upper(ch);
    std::vector<HWND> controls = Controls(dlg);
    if (controls.empty()) return false;
    HWND focus = ControlOf(dlg, GetFocus());
    auto at = std::find(controls.begin(), controls.end(), focus);
    std::size_t start = at == controls.end() ? 0 : (at - controls.begin() + 1);
    for (std::size_t n = 0; n < controls.size(); ++n) {
        HWND c = controls[(start + n) % controls.size()];
        if (!IsUsable(c)) continue;
        // An edit control's text is what the user typed, never a label with a mnemonic.
        UINT code = DlgCode(c);
        if ((code & DLGC_HASSETSEL) || MnemonicOf(c) != wanted) continue;
        if (code & DLGC_STATIC) {
            std::size_t i = (start + n) % controls.size();
            for (std::size_t k = 1; k < controls.size(); ++k) {
                HWND next = controls[(i + k) % controls.size()];
                if (IsUsable(next) && !(DlgCode(next) & DLGC_STATIC)) {
                    DlgSetFocus(dlg, next);
                    break;
                }
            }
            return true;
        }
        if (IsPushButtonCode(code)) {
            SendCommand(dlg, static_cast<WORD>(GetDlgCtrlID(c)), c);
        } else {
            DlgSetFocus(dlg, c);
            if (code & DLGC_BUTTON) SendMessageW(c, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

// Arrow keys: the next control of the group that can take the focus.
void MoveInGroup(HWND dlg, HWND from, bool previous) {
    HWND next = from;
    for (std::size_t guard = Controls(dlg).size(); guard > 0; --guard) {
        next = GetNextDlgGroupItem(dlg, next, previous);
        if (next == nullptr || next == from) return;
        UINT code = DlgCode(next);
        if (code & DLGC_STATIC) continue;
        DlgSetFocus(dlg, next);
        if (code & DLGC_RADIOBUTTON) SendMessageW(next, BM_CLICK, 0, 0);
        return;
    }
}

// The geometry of the dialog window: the template's client size in dialog units plus
// the frame that the styles give.
RECT FrameAround(int clientWidth, int clientHeight, DWORD style, DWORD exStyle) {
    RECT probe{0, 0, 1000, 1000};
    RECT client = DefaultClientRect(probe, style, exStyle);
    RECT r{0, 0, clientWidth + (client.left - probe.left) + (probe.right - client.right),
           clientHeight + (client.top - probe.top) + (probe.bottom - client.bottom)};
    return r;
}

void MoveOnScreen(HWND dlg, int x, int y) {
    SetWindowPos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The work area of a monitor: the one that holds the point.
RECT WorkArea(POINT on) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromPoint(on, MONITOR_DEFAULTTONEAREST), &info)) return info.rcWork;
    RECT area{0, 0, 0, 0};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0) || area.right <= area.left) {
        area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return area;
}

// Places a window of the given size centred on a point, kept inside the work area of the
// monitor that holds the point.
void CentreOn(HWND dlg, POINT centre) {
    RECT r{};
    GetWindowRect(dlg, &r);
    RECT area = WorkArea(centre);
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = centre.x - w / 2, y = centre.y - h / 2;
    x = std::max(std::min(x, static_cast<int>(area.right) - w), static_cast<int>(area.left));
    y = std::max(std::min(y, static_cast<int>(area.bottom) - h), static_cast<int>(area.top));
    MoveOnScreen(dlg, x, y);
}

// DS_CENTER: centred in the work area of the owner's monitor, or of the primary monitor
// for a dialog without an owner.
void CentreInWorkArea(HWND dlg) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    HWND owner = GetWindow(dlg, GW_OWNER);
    HMONITOR monitor = owner ? MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY)
                             : MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY);
    RECT area{};
    if (GetMonitorInfoW(monitor, &info))
        area = info.rcWork;
    else
        area = WorkArea(POINT{0, 0});
    CentreOn(dlg, POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2});
}

bool CreateControls(HWND dlg, HINSTANCE instance, const DialogTemplate& t, const DialogInfo& info) {
    for (const DialogItemTemplate& item : t.items) {
        LPCWSTR className = item.windowClass.isOrdinal
                                ? PredefinedClassName(item.windowClass.ordinal)
                                : item.windowClass.name.c_str();
        if (className == nullptr) className = MAKEINTATOM(item.windowClass.ordinal);
        // An ordinal title (an icon or bitmap of a static) is passed on as 0xFFFF, ordinal.
        std::u16string title =
            item.title.isOrdinal
                ? std::u16string{u'\xFFFF', static_cast<char16_t>(item.title.ordinal)}
                : item.title.name;
        // Dialogs have the three-dimensional look: a bordered edit, list or combo box gets
        // a sunken client edge in place of its flat border.
        DWORD style = item.style;
        DWORD exStyle = item.exStyle | WS_EX_NOPARENTNOTIFY;
        if ((style & WS_BORDER) && item.windowClass.isOrdinal &&
            (item.windowClass.ordinal == 0x0081 || item.windowClass.ordinal == 0x0083 ||
             item.windowClass.ordinal == 0x0085)) {
            style &= ~static_cast<DWORD>(WS_BORDER);
            exStyle |= WS_EX_CLIENTEDGE;
        }
        RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
        r.left = MulDiv(r.left, info.baseX, 4);
        r.right = MulDiv(r.right, info.baseX, 4);
        r.top = MulDiv(r.top, info.baseY, 8);
        r.bottom = MulDiv(r.bottom, info.baseY, 8);
        HWND control = CreateWindowExW(exStyle, className, title.c_str(), style, r.left, r.top,
                                       r.right - r.left, r.bottom - r.top, dlg,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)),
                                       instance, const_cast<BYTE*>(item.creationData));
        if (control == nullptr) {
            if (t.style & DS_NOFAILCREATE) continue;
            return false;
        }
        if (info.font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(info.font), FALSE);
    }
    return true;
}

// Makes a dialog from a parsed template: the window (hidden), the font, the controls,
// WM_INITDIALOG with the focus on the first tab stop, the centring, and then the
// template's WS_VISIBLE. Null (the last error set) when the window or a control cannot
// be made.
HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND parent, DLGPROC proc,
                        LPARAM param) {
    DWORD style = t.style;
    DWORD exStyle = t.exStyle;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTROL) {
        style &= ~static_cast<DWORD>(WS_CAPTION | WS_SYSMENU);
        exStyle |= WS_EX_CONTROLPARENT;
    }
    bool child = (style & WS_CHILD) != 0;
    HWND owner = parent;
    if (!child && owner) owner = GetAncestor(owner, GA_ROOT);

    DialogInfo info;
    if (t.hasFont) {
        info.font = CreateDialogFont(t);
        info.ownsFont = info.font != nullptr;
        if (!info.font || !MeasureBaseUnits(info.font, info.baseX, info.baseY)) {
            // The figures of an 8-point dialog font at 96 dots per inch.
            info.baseX = 6;
            info.baseY = 13;
        }
    } else {
        SystemBaseUnits(info.baseX, info.baseY);
    }

    int clientWidth = MulDiv(t.cx, info.baseX, 4);
    int clientHeight = MulDiv(t.cy, info.baseY, 8);
    RECT frame = FrameAround(clientWidth, clientHeight, style, exStyle);
    POINT origin{MulDiv(t.x, info.baseX, 4), MulDiv(t.y, info.baseY, 8)};
    if (!child && owner && !(style & DS_ABSALIGN)) ClientToScreen(owner, &origin);

    LPCWSTR className = WC_DIALOG;
    if (t.windowClass.present) className = t.windowClass.AsResourceName();
    HWND dlg = CreateWindowExW(exStyle, className, t.title.c_str(), style & ~WS_VISIBLE, origin.x,
                               origin.y, frame.right, frame.bottom, child ? parent : owner, nullptr,
                               instance, reinterpret_cast<LPVOID>(param));
    if (dlg == nullptr) {
        if (info.ownsFont) DeleteObject(info.font);
        return nullptr;
    }
    Dialogs()[dlg] = info;
    SetWindowLongPtrW(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (info.font) SendMessageW(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(info.font), FALSE);
    if (!IsWindow(dlg)) return nullptr;

    if (!CreateControls(dlg, instance, t, info)) {
        DWORD error = GetLastError();
        DestroyWindow(dlg);
        SetLastError(error ? error : ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (DialogInfo* created = InfoOf(dlg)) {
        for (HWND c : Controls(dlg)) {
            if (DlgCode(c) & DLGC_DEFPUSHBUTTON) {
                created->defId = static_cast<WORD>(GetDlgCtrlID(c));
                created->hasDefId = true;
                break;
            }
        }
    }
    if (style & DS_CENTERMOUSE) {
        POINT cursor{};
        GetCursorPos(&cursor);
        CentreOn(dlg, cursor);
    }

    RECT before{};
    GetWindowRect(dlg, &before);
    HWND first = NextFocusStop(dlg, nullptr, false);
    LRESULT setFocus = SendMessageW(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(dlg)) return nullptr;
    if (setFocus && first && IsWindow(first)) DlgSetFocus(dlg, first);

    RECT now{};
    GetWindowRect(dlg, &now);
    bool moved = now.left != before.left || now.top != before.top;
    if (!child && !moved && (style & DS_CENTER)) CentreInWorkArea(dlg);

    DialogInfo* after = InfoOf(dlg);
    if ((t.style & WS_VISIBLE) && after && !after->ended) ShowWindow(dlg, SW_SHOWNORMAL);
    return dlg;
}

// The size of a template given only by its address: the size of the global memory block
// it begins (a template built at run time), else unbounded (reading stops at the
// template's own end).
std::size_t TemplateExtent(const void* p) {
    if (p == nullptr) return 0;
    DWORD error = GetLastError();
    HGLOBAL block = GlobalHandle(p);
    SetLastError(error);
    if (block) return GlobalSize(block);
    return std::numeric_limits<std::uintptr_t>::max() - reinterpret_cast<std::uintptr_t>(p);
}

// The template of a dialog resource, with its exact size.
bool LoadDialogResource(HINSTANCE instance, LPCWSTR name, DialogTemplate& t) {
    HRSRC found = FindResourceW(instance, name, RT_DIALOG);
    if (found == nullptr) return false;
    HGLOBAL loaded = LoadResource(instance, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    DWORD size = SizeofResource(instance, found);
    if (data == nullptr || !ParseDialogTemplate(data, size, t)) {
        return Fail(ERROR_RESOURCE_DATA_NOT_FOUND);
    }
    return true;
}

// Re-enables the owner of a modal dialog and destroys the dialog, also when an exception
// leaves the modal loop.
class ModalScope {
public:
    ModalScope(HWND dlg, HWND owner) noexcept : dlg_(dlg), owner_(owner) {
        if (owner_ && IsWindowEnabled(owner_)) {
            EnableWindow(owner_, FALSE);
            disabled_ = true;
            if (DialogInfo* info = InfoOf(dlg_)) info->disabledOwner = owner_;
        }
    }
    ~ModalScope() {
        if (disabled_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
        if (IsWindow(dlg_)) DestroyWindow(dlg_);
    }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

private:
    HWND dlg_;
    HWND owner_;
    bool disabled_ = false;
};

// Runs a created dialog modally until EndDialog, and gives its result.
INT_PTR RunModal(HWND dlg) {
    HWND owner = GetWindow(dlg, GW_OWNER);
    ModalScope scope(dlg, owner);
    DialogInfo* info = InfoOf(dlg);
    if (info && !info->ended && !IsWindowVisible(dlg)) ShowWindow(dlg, SW_SHOWNORMAL);
    bool idleMessages = !(GetWindowLongW(dlg, GWL_STYLE) & DS_NOIDLEMSG);
    for (;;) {
        info = InfoOf(dlg);
        if (info == nullptr) return -1;  // destroyed from inside
        if (info->ended) return info->result;
        MSG msg{};
        if (idleMessages && owner && !PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            SendMessageW(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dlg));
            info = InfoOf(dlg);
            if (info == nullptr) return -1;
            if (info->ended) return info->result;
        }
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT ends the dialog and stays for the loop outside.
            PostQuitMessage(static_cast<int>(msg.wParam));
            info = InfoOf(dlg);
            return info ? info->result : -1;
        }
        if (got == -1) return -1;
        if (!IsDialogMessageW(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

// The default handling of the dialog's own messages, after the dialog procedure left
// them alone.
LRESULT DefaultDialogHandling(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogInfo* info = InfoOf(dlg);
    switch (msg) {
        case WM_ERASEBKGND: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            HBRUSH brush = reinterpret_cast<HBRUSH>(
                SendMessageW(dlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dlg)));
            if (brush == nullptr) brush = GetSysColorBrush(COLOR_3DFACE);
            RECT client{};
            GetClientRect(dlg, &client);
            FillRect(dc, &client, brush);
            return TRUE;
        }
        case WM_CTLCOLORDLG:
            SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_3DFACE));
            SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
        case WM_CLOSE:
            Cancel(dlg);
            return 0;
        case WM_SETFONT:
            if (info) info->font = reinterpret_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT:
            return info ? reinterpret_cast<LRESULT>(info->font) : 0;
        case DM_GETDEFID:
            if (info && info->hasDefId) return MAKELRESULT(info->defId, DC_HASDEFID);
            return 0;
        case DM_SETDEFID: {
            if (info == nullptr) return FALSE;
            HWND old = info->hasDefId ? FindControlById(dlg, info->defId) : nullptr;
            info->defId = static_cast<WORD>(wParam);
            info->hasDefId = true;
            if (old) SetButtonLook(old, false);
            if (HWND button = FindControlById(dlg, info->defId)) SetButtonLook(button, true);
            return TRUE;
        }
        case WM_NEXTDLGCTL: {
            HWND target = nullptr;
            if (LOWORD(lParam)) {
                target = reinterpret_cast<HWND>(wParam);
            } else {
                HWND focus = ControlOf(dlg, GetFocus());
                target = NextFocusStop(dlg, focus, wParam != 0);
            }
            if (target && IsChild(dlg, target)) DlgSetFocus(dlg, target);
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                SaveFocus(dlg);
            } else {
                RestoreFocus(dlg);
            }
            return 0;
        case WM_SETFOCUS:
            RestoreFocus(dlg);
            return 0;
        case WM_NCDESTROY: {
            auto it = Dialogs().find(dlg);
            if (it != Dialogs().end()) {
                if (it->second.ownsFont) DeleteObject(it->second.font);
                Dialogs().erase(it);
            }
            return DefWindowProcW(dlg, msg, wParam, lParam);
        }
        default:
            return DefWindowProcW(dlg, msg, wParam, lParam);
    }
}

// Messages whose result is the dialog procedure's own return value rather than
// DWLP_MSGRESULT.
bool ReturnsProcResult(UINT msg) {
    switch (msg) {
        case WM_INITDIALOG:
        case WM_QUERYDRAGICON:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case 0x0039:  // WM_COMPAREITEM
        case 0x002E:  // WM_VKEYTOITEM
        case 0x002F:  // WM_CHARTOITEM
            return true;
        default:
            return false;
    }
}

}  // namespace

bool IsDialogWindow(HWND hwnd) noexcept {
    return InfoOf(hwnd) != nullptr;
}

void DialogFocusMoved(HWND dlg, HWND focus) {
    if (InfoOf(dlg) == nullptr) return;
    UpdateDefaultLook(dlg, focus && IsChild(dlg, focus) ? ControlOf(dlg, focus) : nullptr);
}

void RegisterDialogClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcW;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = u"#32770";
    RegisterSystemClass(wc);
}

}  // namespace win32::internal

using namespace win32::internal;

// CreateDialogIndirectParamW: a modeless dialog from a template in memory
HWND WINAPI CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate,
                                       HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    DialogTemplate t;
    if (!ParseDialogTemplate(lpTemplate, TemplateExtent(lpTemplate), t)) {
        return Fail(ERROR_INVALID_PARAMETER, nullptr);
    }
    if (hWndParent && !IsWindow(hWndParent)) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    return CreateFromTemplate(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

// CreateDialogParamW: a modeless dialog from a dialog resource
HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    DialogTemplate t;
    if (!LoadDialogResource(hInstance, lpTemplateName, t)) return nullptr;
    if (hWndParent && !IsWindow(hWndParent)) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    return CreateFromTemplate(hInstance, t, hWndParent, lpDialogFunc, dwInitParam);
}

// DialogBoxIndirectParamW: a modal dialog from a template in memory; -1 when it cannot
// be made, else the EndDialog result
INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate,
                                       HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    HWND dlg = CreateDialogIndirectParamW(hInstance, hDialogTemplate, hWndParent, lpDialogFunc,
                                          dwInitParam);
    if (dlg == nullptr) return -1;
    return RunModal(dlg);
}

// DialogBoxParamW: a modal dialog from a dialog resource
INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    HWND dlg = CreateDialogParamW(hInstance, lpTemplateName, hWndParent, lpDialogFunc, dwInitParam);
    if (dlg == nullptr) return -1;
    return RunModal(dlg);
}

// EndDialog: marks the dialog ended with its result, gives the owner that the modal loop
// disabled its input back, and hides the dialog; the modal loop destroys it
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
    DialogInfo* info = InfoOf(hDlg);
    if (info == nullptr) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE);
    }
    info->ended = true;
    info->result = nResult;
    if (HWND owner = info->disabledOwner) {
        info->disabledOwner = nullptr;
        if (IsWindow(owner)) EnableWindow(owner, TRUE);
    }
    ShowWindow(hDlg, SW_HIDE);
    return TRUE;
}

// DefDlgProcW: the dialog procedure first; TRUE from it returns DWLP_MSGRESULT (its own
// result for WM_INITDIALOG, WM_QUERYDRAGICON and WM_CTLCOLOR*), FALSE leaves the message
// to the dialog's default handling
LRESULT WINAPI DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hDlg)) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
    }
    DLGPROC proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hDlg, DWLP_DLGPROC));
    if (proc) {
        SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
        if (handled || !IsWindow(hDlg)) {
            if (ReturnsProcResult(Msg) || !IsWindow(hDlg)) return handled;
            return GetWindowLongPtrW(hDlg, DWLP_MSGRESULT);
        }
    }
    return DefaultDialogHandling(hDlg, Msg, wParam, lParam);
}

// IsDialogMessageW: the keyboard interface for messages to the dialog or its controls;
// TRUE for every such message (those it does not take are translated and dispatched)
BOOL WINAPI IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
    if (lpMsg == nullptr || !IsWindow(hDlg)) return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
    UINT msg = lpMsg->message;
    if (msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_SYSCHAR) {
        UINT code = DlgCode(lpMsg->hwnd, lpMsg);
        bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
        HWND control = ControlOf(hDlg, lpMsg->hwnd);
        if (msg == WM_KEYDOWN && !wantsAll) {
            switch (lpMsg->wParam) {
                case VK_TAB:
                    if (code & DLGC_WANTTAB) break;
                    if (HWND next = NextFocusStop(hDlg, control, GetKeyState(VK_SHIFT) < 0))
                        DlgSetFocus(hDlg, next);
                    return TRUE;
                case VK_LEFT:
                case VK_RIGHT:
                case VK_UP:
                case VK_DOWN:
                    if ((code & DLGC_WANTARROWS) || control == nullptr) break;
                    MoveInGroup(hDlg, control, lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP);
                    return TRUE;
                case VK_RETURN:
                    PressDefault(hDlg);
                    return TRUE;
                case VK_ESCAPE:
                    Cancel(hDlg);
                    return TRUE;
                default:
                    break;
            }
        } else if (msg == WM_CHAR && !wantsAll) {
            WPARAM ch = lpMsg->wParam;
            // The characters of the keys handled above never reach a control that does not
            // want them.
            if ((ch == u'\t' && !(code & DLGC_WANTTAB)) || ch == u'\r' || ch == 27) return TRUE;
            if (!(code & DLGC_WANTCHARS) && DoMnemonic(hDlg, static_cast<WCHAR>(ch))) return TRUE;
        } else if (msg == WM_SYSCHAR) {
            if (DoMnemonic(hDlg, static_cast<WCHAR>(lpMsg->wParam))) return TRUE;
        }
    }
    TranslateMessage(lpMsg);
    DispatchMessageW(lpMsg);
    return TRUE;
}

// GetNextDlgTabItem: the next (or previous) control with WS_TABSTOP that is visible and
// enabled, wrapping around; with hCtl null, the first (or last) one
HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!IsWindow(hDlg) || (hCtl && !IsWindow(hCtl))) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    std::vector<HWND> controls = Controls(hDlg);
    if (bPrevious) std::reverse(controls.begin(), controls.end());
    auto usable = [](HWND c) { return IsUsable(c) && (GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP); };
    auto at = std::find(controls.begin(), controls.end(), hCtl);
    std::size_t start = at == controls.end() ? 0 : (at - controls.begin() + 1);
    for (std::size_t n = 0; n < controls.size(); ++n) {
        HWND c = controls[(start + n) % controls.size()];
        if (usable(c)) return c;
    }
    return hCtl;
}

// GetNextDlgGroupItem: the next (or previous) visible, enabled control of hCtl's group
// (from a WS_GROUP control up to the next one), wrapping within the group
HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
    if (!IsWindow(hDlg) || (hCtl && !IsWindow(hCtl))) {
        return Fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    std::vector<HWND> controls = Controls(hDlg);
    if (controls.empty()) return nullptr;
    auto at = std::find(controls.begin(), controls.end(), hCtl);
    std::size_t index = at == controls.end() ? 0 : static_cast<std::size_t>(at - controls.begin());
    auto starts = [&](std::size_t i) {
        return (GetWindowLongW(controls[i], GWL_STYLE) & WS_GROUP) != 0;
    };
    std::size_t first = index;
    while (first > 0 && !starts(first)) --first;
    std::size_t last = index + 1;
    while (last < controls.size() && !starts(last)) ++last;
    std::size_t size = last - first;
    for (std::size_t n = 1; n <= size; ++n) {
        std::size_t offset =
            bPrevious ? (index - first + size - n % size) % size : (index - first + n) % size;
        HWND c = controls[first + offset];
        if (IsUsable(c)) return c;
    }
    return hCtl;
}

// MapDialogRect: dialog units to pixels with the dialog's base units (x·bx/4, y·by/8)
BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
    DialogInfo* info = InfoOf(hDlg);
    if (info == nullptr || lpRect == nullptr) {
        SetLastError(info ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    lpRect->left = MulDiv(lpRect->left, info->baseX, 4);
    lpRect->right = MulDiv(lpRect->right, info->baseX, 4);
    lpRect->top = MulDiv(lpRect->top, info->baseY, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, info->baseY, 8);
    return TRUE;
}

// GetDialogBaseUnits: the system font's base units, height in the high word
LONG WINAPI GetDialogBaseUnits() {
    int x = 0, y = 0;
    SystemBaseUnits(x, y);
    return MAKELONG(x, y);
}

// SendDlgItemMessageW: SendMessageW to the control of that id; 0 when there is none
LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam,
                                   LPARAM lParam) {
    HWND control = GetDlgItem(hDlg, nIDDlgItem);
    return control ? SendMessageW(control, Msg, wParam, lParam) : 0;
}

// SetDlgItemTextW: WM_SETTEXT to the control of that id
BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
    HWND control = GetDlgItem(hDlg, nIDDlgItem);
    if (control == nullptr) return FALSE;
    return SetWindowTextW(control, lpString);
}

// GetDlgItemTextW: the control's text, cut to cchMax - 1 characters and terminated;
// 0 (and an empty string) when there is no such control
UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
    HWND control = GetDlgItem(hDlg, nIDDlgItem);
    if (control == nullptr) {
        if (lpString && cchMax > 0) lpString[0] = 0;
        return 0;
    }
    int got = GetWindowTextW(control, lpString, cchMax);
    return got > 0 ? static_cast<UINT>(got) : 0;
}

// SetDlgItemInt: the number as decimal text (signed when bSigned)
BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
    std::string digits =
        bSigned ? std::to_string(static_cast<int>(uValue)) : std::to_string(uValue);
    std::u16string text(digits.begin(), digits.end());
    return SetDlgItemTextW(hDlg, nIDDlgItem, text.c_str());
}

// GetDlgItemInt: the control's text as a decimal number (leading and trailing blanks
// allowed, a minus sign when bSigned); *lpTranslated FALSE and 0 for anything else or
// a number out of range
UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
    if (lpTranslated) *lpTranslated = FALSE;
    WCHAR buffer[64];
    HWND control = GetDlgItem(hDlg, nIDDlgItem);
    if (control == nullptr) return 0;
    int length = GetWindowTextLengthW(control);
    if (length < 0 || length >= 63) return 0;
    int got = GetWindowTextW(control, buffer, 64);
    std::size_t i = 0, n = static_cast<std::size_t>(std::max(got, 0));
    while (i < n && buffer[i] == u' ') ++i;
    bool negative = false;
    if (bSigned && i < n && buffer[i] == u'-') {
        negative = true;
        ++i;
    }
    std::size_t digitsStart = i;
    std::uint64_t value = 0;
    while (i < n && buffer[i] >= u'0' && buffer[i] <= u'9') {
        value = value * 10 + static_cast<std::uint64_t>(buffer[i] - u'0');
        if (value > 0xFFFFFFFFull) return 0;
        ++i;
    }
    if (i == digitsStart) return 0;
    while (i < n && buffer[i] == u' ') ++i;
    if (i != n) return 0;
    std::uint64_t limit = bSigned ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
    if (value > limit) return 0;
    if (lpTranslated) *lpTranslated = TRUE;
    return negative ? static_cast<UINT>(0u - static_cast<UINT>(value)) : static_cast<UINT>(value);
}

// CheckDlgButton: BM_SETCHECK to the button of that id
BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
    HWND button = GetDlgItem(hDlg, nIDButton);
    if (button == nullptr) return FALSE;
    SendMessageW(button, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

// IsDlgButtonChecked: BM_GETCHECK of the button of that id; 0 when there is none
UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
    HWND button = GetDlgItem(hDlg, nIDButton);
    return button ? static_cast<UINT>(SendMessageW(button, BM_GETCHECK, 0, 0)) : 0;
}

// CheckRadioButton: checks one button of an id range and clears the others
BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    if (!IsWindow(hDlg) || nIDFirstButton > nIDLastButton) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    for (HWND c : Controls(hDlg)) {
        int id = GetDlgCtrlID(c);
        if (id < nIDFirstButton || id > nIDLastButton) continue;
        SendMessageW(c, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}
