// The popup-menu window class "#32768": a window that shows one menu.
//
// Each popup-menu window keeps the layout of its menu (one rectangle per item, in client
// coordinates) and the highlighted item. The layout is measured again whenever the menu's
// revision moves, so items that a program adds or relabels while the menu is open (in
// WM_INITMENUPOPUP or WM_ENTERIDLE) show at once.
#include <windows.h>

#include <algorithm>
#include <map>

#include "menu_model.h"
#include "popup_menu.h"
#include "window_manager.h"

namespace win32::internal {
namespace {

constexpr int kFrame = 3;             // the raised edge and one pixel of face colour
constexpr int kCheckColumn = 17;      // room for a check mark left of the labels
constexpr int kArrowColumn = 17;      // room for a submenu arrow right of everything
constexpr int kShortcutGap = 12;      // between the longest label and the shortcut column
constexpr int kItemHeight = 19;       // a text item
constexpr int kSeparatorHeight = 9;   // a separator
constexpr int kAverageCharWidth = 6;  // the width of one character of the menu font
constexpr int kMinimumWidth = 60;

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

// The label (before the tab) and the shortcut (after it) of an item's text.
std::u16string LabelOf(const std::u16string& text) {
    return text.substr(0, text.find(u'\t'));
}
std::u16string ShortcutOf(const std::u16string& text) {
    const size_t tab = text.find(u'\t');
    return tab == std::u16string::npos ? std::u16string() : text.substr(tab + 1);
}

// The width of a text in the menu font; '&' prefixes take no room.
int TextWidth(const std::u16string& text) {
    int units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        ++units;
    }
    return units * kAverageCharWidth;
}

PopupLayout Measure(const Menu& menu) {
    PopupLayout layout;
    int labelWidth = 0;
    int shortcutWidth = 0;
    for (const MenuItem& item : menu.items) {
        if (item.IsSeparator()) continue;
        labelWidth = std::max(labelWidth, TextWidth(LabelOf(item.text)));
        shortcutWidth = std::max(shortcutWidth, TextWidth(ShortcutOf(item.text)));
    }
    layout.labelLeft = kFrame + kCheckColumn;
    layout.shortcutLeft = layout.labelLeft + labelWidth + kShortcutGap;
    int width = layout.labelLeft + labelWidth + kArrowColumn + kFrame;
    if (shortcutWidth > 0) width += kShortcutGap + shortcutWidth;
    width = std::max(width, kMinimumWidth);
    int y = kFrame;
    for (const MenuItem& item : menu.items) {
        const int height = item.IsSeparator() ? kSeparatorHeight : kItemHeight;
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

LRESULT CALLBACK PopupMenuWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            Popups()[hwnd].menu = static_cast<HMENU>(create->lpCreateParams);
            break;
        }
        case WM_NCDESTROY:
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
            return 1;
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
    popup->highlight = position;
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
