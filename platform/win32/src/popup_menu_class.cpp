// The popup-menu window class "#32768": a window that shows one menu.
//
// Each popup-menu window keeps the layout of its menu (one rectangle per item, in client
// coordinates) and the highlighted item. The layout is measured again whenever the menu's
// revision moves, so items that a program adds or relabels while the menu is open (in
// WM_INITMENUPOPUP or WM_ENTERIDLE) show at once. It paints the classic menu: the menu face
// inside a raised edge, labels in the menu font with their mnemonics underlined, the text
// after a tab left-aligned in a second column that starts past the widest label (the text
// after a '\b' or '\a' right-aligned against the right edge instead), etched separators,
// greyed items embossed, and the highlight in the selection colours.
#include <windows.h>

#include <algorithm>
#include <map>

#include "menu_model.h"
#include "popup_menu.h"
#include "window_manager.h"

namespace win32::internal {
namespace {

constexpr int kFrame = 3;            // the raised edge and one pixel of face colour
constexpr int kCheckColumn = 17;     // room for a check mark left of the labels
constexpr int kArrowColumn = 17;     // room for a submenu arrow right of everything
constexpr int kShortcutGap = 12;     // between the longest label and the shortcut column
constexpr int kMinItemHeight = 19;   // a text item, at least
constexpr int kSeparatorHeight = 9;  // a separator
constexpr int kMinimumWidth = 60;
constexpr UINT kLabelFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
constexpr UINT kShortcutFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
constexpr UINT kRightAlignedFormat = DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX;

// The menu font: the dialog font of the classic desktop (8-point sans).
HFONT MenuFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

struct PopupLayout {
    SIZE size{};
    std::vector<RECT> items;  // client coordinates
    int labelLeft = 0;        // where labels start
    int shortcutLeft = 0;     // where the shortcut column starts (after the tab)
};

struct PopupWindow {
    HMENU menu = nullptr;
    int highlight = -1;
    unsigned revision = 0;
    bool measured = false;
    PopupLayout layout;
};

std::map<HWND, PopupWindow>& Popups() {
    static std::map<HWND, PopupWindow> popups;
    return popups;
}

PopupWindow* FindPopup(HWND hwnd) noexcept {
    auto& popups = Popups();
    auto it = popups.find(hwnd);
    return it == popups.end() ? nullptr : &it->second;
}

// The highlighted item of a shown menu carries MF_HILITE, as GetMenuState reports it.
void MarkHilite(HMENU menu, int position, bool on) noexcept {
    Menu* model = FindMenuObject(menu);
    if (!model || position < 0 || static_cast<size_t>(position) >= model->items.size()) return;
    UINT& state = model->items[static_cast<size_t>(position)].state;
    state = on ? (state | MF_HILITE) : (state & ~static_cast<UINT>(MF_HILITE));
}

// An item's text splits at its first tab, '\b' or '\a' into the label and the text of the
// second column (a shortcut, mostly). A tab puts that text at the start of the column;
// '\b' (what a resource script's "\a" becomes) and '\a' put it against the right edge.
constexpr char16_t kColumnMarks[] = {u'\t', u'\b', u'\a', 0};

std::u16string LabelOf(const std::u16string& text) {
    return text.substr(0, text.find_first_of(kColumnMarks));
}
std::u16string ShortcutOf(const std::u16string& text) {
    const size_t mark = text.find_first_of(kColumnMarks);
    return mark == std::u16string::npos ? std::u16string() : text.substr(mark + 1);
}
bool ShortcutRightAligned(const std::u16string& text) {
    const size_t mark = text.find_first_of(kColumnMarks);
    return mark != std::u16string::npos && text[mark] != u'\t';
}

// The bold variant of the menu font, in which the default item (MFS_DEFAULT) shows.
class DefaultItemFont {
public:
    DefaultItemFont() {
        LOGFONTW font{};
        if (GetObjectW(MenuFont(), sizeof(font), &font) == 0) return;
        font.lfWeight = FW_BOLD;
        font_ = CreateFontIndirectW(&font);
    }
    ~DefaultItemFont() {
        if (font_) DeleteObject(font_);
    }
    DefaultItemFont(const DefaultItemFont&) = delete;
    DefaultItemFont& operator=(const DefaultItemFont&) = delete;
    HFONT For(const MenuItem& item) const noexcept {
        return (item.state & MFS_DEFAULT) && font_ ? font_ : MenuFont();
    }

private:
    HFONT font_ = nullptr;
};

// A memory DC with the menu font selected, for measuring outside WM_PAINT.
class MeasuringDc {
public:
    MeasuringDc() : dc_(CreateCompatibleDC(nullptr)) {
        if (dc_) old_ = SelectObject(dc_, MenuFont());
    }
    ~MeasuringDc() {
        if (!dc_) return;
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    MeasuringDc(const MeasuringDc&) = delete;
    MeasuringDc& operator=(const MeasuringDc&) = delete;
    HDC get() const noexcept { return dc_; }

private:
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// The width of a label in the menu font; '&' prefixes take no room.
int TextWidth(HDC dc, const std::u16string& text, UINT format) {
    if (text.empty() || !dc) return 0;
    RECT rect{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_CALCRECT);
    return rect.right - rect.left;
}

PopupLayout Measure(const Menu& menu) {
    MeasuringDc dc;
    TEXTMETRICW metrics{};
    const int textHeight =
        (dc.get() && GetTextMetricsW(dc.get(), &metrics)) ? metrics.tmHeight : 13;
    const int itemHeight = std::max(kMinItemHeight, textHeight + 6);
    PopupLayout layout;
    int labelWidth = 0;
    int shortcutWidth = 0;
    const DefaultItemFont bold;
    for (const MenuItem& item : menu.items) {
        if (item.IsSeparator()) continue;
        if (dc.get()) SelectObject(dc.get(), bold.For(item));
        labelWidth = std::max(labelWidth, TextWidth(dc.get(), LabelOf(item.text), kLabelFormat));
        shortcutWidth =
            std::max(shortcutWidth, TextWidth(dc.get(), ShortcutOf(item.text), kShortcutFormat));
    }
    if (dc.get()) SelectObject(dc.get(), MenuFont());
    layout.labelLeft = kFrame + kCheckColumn;
    layout.shortcutLeft = layout.labelLeft + labelWidth + kShortcutGap;
    int width = layout.labelLeft + labelWidth + kArrowColumn + kFrame;
    if (shortcutWidth > 0) width += kShortcutGap + shortcutWidth;
    width = std::max(width, kMinimumWidth);
    int y = kFrame;
    for (const MenuItem& item : menu.items) {
        const int height = item.IsSeparator() ? kSeparatorHeight : itemHeight;
        layout.items.push_back(RECT{kFrame, y, width - kFrame, y + height});
        y += height;
    }
    layout.size = SIZE{width, y + kFrame};
    return layout;
}

// Measures the popup's menu again when it changed.
PopupLayout& CurrentLayout(PopupWindow& popup) {
    const Menu* menu = FindMenuObject(popup.menu);
    if (!menu) {
        popup.layout = PopupLayout{};
        popup.measured = false;
        return popup.layout;
    }
    if (!popup.measured || popup.revision != menu->revision) {
        popup.layout = Measure(*menu);
        popup.revision = menu->revision;
        popup.measured = true;
    }
    return popup.layout;
}

// A check mark (or a radio dot) in the check column of an item.
void DrawCheck(HDC dc, const RECT& item, bool radio, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    const int cx = item.left + kCheckColumn / 2;
    const int cy = (item.top + item.bottom) / 2;
    if (radio) {
        for (int dy = -2; dy <= 2; ++dy) {
            const int half = (dy == -2 || dy == 2) ? 1 : 2;
            RECT row{cx - half, cy + dy, cx + half + 1, cy + dy + 1};
            FillRect(dc, &row, brush);
        }
    } else {
        // A tick: down three pixels to the right, then up four, two pixels thick.
        for (int i = 0; i < 7; ++i) {
            const int x = cx - 3 + i;
            const int y = i < 3 ? cy - 1 + i : cy + 1 - (i - 2);
            RECT column{x, y, x + 1, y + 3};
            FillRect(dc, &column, brush);
        }
    }
    DeleteObject(brush);
}

// The arrow of an item that opens a submenu: a small triangle pointing right.
void DrawSubmenuArrow(HDC dc, const RECT& item, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    const int x = item.right - kArrowColumn / 2 - 2;
    const int cy = (item.top + item.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        RECT column{x + i, cy - 3 + i, x + i + 1, cy + 4 - i};
        FillRect(dc, &column, brush);
    }
    DeleteObject(brush);
}

void DrawItemText(HDC dc, const PopupLayout& layout, const MenuItem& item, const RECT& rect,
                  POINT offset, COLORREF color) {
    SetTextColor(dc, color);
    const std::u16string label = LabelOf(item.text);
    const std::u16string shortcut = ShortcutOf(item.text);
    RECT labelRect{layout.labelLeft + offset.x, rect.top + offset.y, rect.right + offset.x,
                   rect.bottom + offset.y};
    DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &labelRect, kLabelFormat);
    if (!shortcut.empty()) {
        RECT shortcutRect{layout.shortcutLeft + offset.x, rect.top + offset.y,
                          rect.right - kArrowColumn + offset.x, rect.bottom + offset.y};
        DrawTextW(dc, shortcut.c_str(), static_cast<int>(shortcut.size()), &shortcutRect,
                  ShortcutRightAligned(item.text) ? kRightAlignedFormat : kShortcutFormat);
    }
}

void PaintItem(HDC dc, const PopupLayout& layout, const MenuItem& item, const RECT& rect,
               bool highlighted) {
    if (item.IsSeparator()) {
        RECT line{rect.left + 1, (rect.top + rect.bottom) / 2 - 1, rect.right - 1,
                  (rect.top + rect.bottom) / 2 + 1};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        return;
    }
    const bool greyed = (item.state & (MF_GRAYED | MF_DISABLED)) != 0;
    if (highlighted) FillRect(dc, &rect, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF color = GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    if (greyed && !highlighted) {
        // Embossed: a light copy one pixel down and right under the grey text.
        DrawItemText(dc, layout, item, rect, POINT{1, 1}, GetSysColor(COLOR_3DHILIGHT));
        color = GetSysColor(COLOR_3DSHADOW);
    } else if (greyed) {
        color = GetSysColor(COLOR_GRAYTEXT);
    }
    DrawItemText(dc, layout, item, rect, POINT{0, 0}, color);
    if (item.state & MF_CHECKED) DrawCheck(dc, rect, (item.type & MFT_RADIOCHECK) != 0, color);
    if (item.subMenu) DrawSubmenuArrow(dc, rect, color);
}

void Paint(HWND hwnd, PopupWindow& popup) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    DrawEdge(dc, &client, EDGE_RAISED, BF_RECT);
    const Menu* menu = FindMenuObject(popup.menu);
    if (menu) {
        const PopupLayout& layout = CurrentLayout(popup);
        const DefaultItemFont bold;
        HGDIOBJ oldFont = SelectObject(dc, MenuFont());
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        for (size_t i = 0; i < menu->items.size() && i < layout.items.size(); ++i) {
            SelectObject(dc, bold.For(menu->items[i]));
            PaintItem(dc, layout, menu->items[i], layout.items[i],
                      static_cast<int>(i) == popup.highlight);
        }
        SetBkMode(dc, oldMode);
        SelectObject(dc, oldFont);
    }
    EndPaint(hwnd, &ps);
}

// The popup-menu class: MN_GETHMENU answers the menu shown, a click never activates it,
// WM_CANCELMODE ends the menu; the menu loop does the rest.
LRESULT CALLBACK PopupMenuWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            Popups()[hwnd].menu = create ? static_cast<HMENU>(create->lpCreateParams) : nullptr;
            break;
        }
        case WM_NCDESTROY:
            if (const PopupWindow* popup = FindPopup(hwnd))
                MarkHilite(popup->menu, popup->highlight, false);
            Popups().erase(hwnd);
            break;
        case MN_GETHMENU: {
            const PopupWindow* popup = FindPopup(hwnd);
            return popup ? reinterpret_cast<LRESULT>(popup->menu) : 0;
        }
        case WM_CANCELMODE:
            EndMenu();
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT fills the whole window
        case WM_PAINT:
            if (PopupWindow* popup = FindPopup(hwnd)) {
                Paint(hwnd, *popup);
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterPopupMenuClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = PopupMenuWndProc;
    wc.lpszClassName = u"#32768";
    RegisterSystemClass(wc);
}

HWND CreatePopupMenuWindow(HMENU menu, HWND owner) {
    const Menu* model = FindMenuObject(menu);
    if (!model) return nullptr;
    const SIZE size = Measure(*model).size;
    return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"#32768", nullptr, WS_POPUP, 0, 0,
                           size.cx, size.cy, owner, nullptr, nullptr, menu);
}

bool IsPopupMenuWindow(HWND hwnd) noexcept {
    return FindWindowObject(hwnd) && FindPopup(hwnd);
}

HMENU PopupMenuOf(HWND hwnd) noexcept {
    const PopupWindow* popup = FindPopup(hwnd);
    return popup ? popup->menu : nullptr;
}

int PopupHighlight(HWND hwnd) noexcept {
    const PopupWindow* popup = FindPopup(hwnd);
    return popup ? popup->highlight : -1;
}

void SetPopupHighlight(HWND hwnd, int position) {
    PopupWindow* popup = FindPopup(hwnd);
    if (!popup || popup->highlight == position) return;
    RECT rect;
    if (PopupItemRect(hwnd, popup->highlight, &rect)) InvalidateRect(hwnd, &rect, FALSE);
    MarkHilite(popup->menu, popup->highlight, false);
    popup->highlight = position;
    MarkHilite(popup->menu, position, true);
    if (PopupItemRect(hwnd, position, &rect)) InvalidateRect(hwnd, &rect, FALSE);
}

SIZE UpdatePopupLayout(HWND hwnd) {
    PopupWindow* popup = FindPopup(hwnd);
    if (!popup) return SIZE{};
    const bool wasMeasured = popup->measured;
    const unsigned before = popup->revision;
    const SIZE size = CurrentLayout(*popup).size;
    if (!wasMeasured || before != popup->revision) {
        RECT rect;
        GetWindowRect(hwnd, &rect);
        if (rect.right - rect.left != size.cx || rect.bottom - rect.top != size.cy) {
            SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return size;
}

bool PopupItemRect(HWND hwnd, int position, RECT* rect) {
    PopupWindow* popup = FindPopup(hwnd);
    if (!popup || position < 0) return false;
    const PopupLayout& layout = CurrentLayout(*popup);
    if (static_cast<size_t>(position) >= layout.items.size()) return false;
    *rect = layout.items[static_cast<size_t>(position)];
    return true;
}

int PopupItemFromPoint(HWND hwnd, POINT client) {
    PopupWindow* popup = FindPopup(hwnd);
    if (!popup) return -1;
    const PopupLayout& layout = CurrentLayout(*popup);
    for (size_t i = 0; i < layout.items.size(); ++i) {
        const RECT& r = layout.items[i];
        if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace win32::internal
