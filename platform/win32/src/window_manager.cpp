// The window manager: the class table, the window table and the window tree.
//
// Classes are kept in registration order and found by name (compared without regard to
// case) or by atom; the atom of an unregistered class is given to a later one. Windows are
// kept in a table by handle. A handle is a slot number in its low word and the slot's
// uniqueness count in its high word: a freed slot is reused with its count moved on, so that
// handles do not run out while a stale handle still finds nothing. The desktop window is a fixed
// object outside the table: the top-level windows are its children, kept in Z order (top first) in
// a list of their own, and each window keeps its children in Z order (the first created on top).
#include "window_manager.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "process_state.h"
#include "screen.h"
#include "system_classes.h"

namespace win32::internal {
namespace {

constexpr UINT_PTR kDesktopHandle = 0x10010;
// Slot n's handles have the low word kFirstSlotWord + 2n; the counts run from 1 to 0x7FFF, so
// that every handle is above 0xFFFF and fits a positive 32-bit value.
constexpr UINT_PTR kFirstSlotWord = 0x12;
constexpr size_t kSlotCount = (0xFFFE - kFirstSlotWord) / 2 + 1;
constexpr WORD kLastUniqueness = 0x7FFF;
constexpr WORD kNoSlot = 0xFFFF;

// The window handles' slots, with a queue of the free ones threaded through the table, so that
// freeing a handle never allocates. Every slot is used once before any is reused, and then the
// one freed longest ago goes first: a stale handle names a new window only after about a
// thousand million windows.
class HandleSlots {
public:
    // A new handle, or null when every slot is taken. May throw (the table grows) before it
    // takes a slot.
    HWND Take() {
        WORD slot = m_firstFree;
        if (m_slots.size() < kSlotCount) {
            m_slots.push_back(Slot{});
            slot = static_cast<WORD>(m_slots.size() - 1);
        } else if (slot == kNoSlot) {
            return nullptr;
        } else {
            m_firstFree = m_slots[slot].nextFree;
            if (m_firstFree == kNoSlot) m_lastFree = kNoSlot;
        }
        Slot& s = m_slots[slot];
        s.uniqueness = s.uniqueness == kLastUniqueness ? 1 : static_cast<WORD>(s.uniqueness + 1);
        s.nextFree = kNoSlot;
        s.used = true;
        return reinterpret_cast<HWND>((static_cast<UINT_PTR>(s.uniqueness) << 16) |
                                      (kFirstSlotWord + 2 * static_cast<UINT_PTR>(slot)));
    }

    // Puts the handle's slot at the end of the free queue.
    void Release(HWND hwnd) noexcept {
        const auto value = reinterpret_cast<UINT_PTR>(hwnd);
        const UINT_PTR word = value & 0xFFFF;
        if (word < kFirstSlotWord || (word - kFirstSlotWord) % 2 != 0) return;
        const size_t slot = (word - kFirstSlotWord) / 2;
        if (slot >= m_slots.size() || !m_slots[slot].used ||
            m_slots[slot].uniqueness != static_cast<WORD>(value >> 16))
            return;
        m_slots[slot].used = false;
        m_slots[slot].nextFree = kNoSlot;
        if (m_lastFree == kNoSlot) {
            m_firstFree = static_cast<WORD>(slot);
        } else {
            m_slots[m_lastFree].nextFree = static_cast<WORD>(slot);
        }
        m_lastFree = static_cast<WORD>(slot);
    }

private:
    struct Slot {
        WORD uniqueness = 0;  // of the latest handle given out from the slot
        WORD nextFree = kNoSlot;
        bool used = false;
    };
    std::vector<Slot> m_slots;
    WORD m_firstFree = kNoSlot;
    WORD m_lastFree = kNoSlot;
};

struct WindowTable {
    std::map<UINT_PTR, std::unique_ptr<Window>> windows;  // by handle
    std::vector<HWND> topLevels;                          // Z order, top first
    HandleSlots handles;
    std::uint64_t created = 0;  // windows created so far
    int cascade = 0;            // where the next CW_USEDEFAULT window goes
};

WindowTable& Windows() {
    static WindowTable table;
    return table;
}

struct ClassTable {
    std::vector<std::unique_ptr<WindowClass>> classes;
    bool systemRegistered = false;
};

ClassTable& Classes() {
    static ClassTable table;
    return table;
}

// The lowest atom from 0xC000 that no registered class holds, or 0 when all are taken.
ATOM FreeAtom() {
    std::vector<bool> taken(0x10000 - 0xC000, false);
    for (const auto& cls : Classes().classes)
        if (cls->atom >= 0xC000) taken[cls->atom - 0xC000] = true;
    for (size_t i = 0; i < taken.size() - 1; ++i)
        if (!taken[i]) return static_cast<ATOM>(0xC000 + i);
    return 0;
}

UINT_PTR HandleValue(HWND hwnd) noexcept {
    return reinterpret_cast<UINT_PTR>(hwnd);
}
HWND MakeHandle(UINT_PTR value) noexcept {
    return reinterpret_cast<HWND>(value);
}

bool Fail(DWORD error) noexcept {
    SetLastError(error);
    return false;
}

Window* FindOrFail(HWND hwnd) noexcept {
    Window* window = FindWindowObject(hwnd);
    if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

// Class names compare unit by unit with simple case folding.
WCHAR FoldCase(WCHAR c) noexcept {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<WCHAR>(c + 32) : c;
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    const UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    return folded <= 0xFFFF ? static_cast<WCHAR>(folded) : c;
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

void EnsureSystemClasses();

// A class named by string or by atom (MAKEINTATOM), or nullptr.
WindowClass* LookUpClass(LPCWSTR name) {
    EnsureSystemClasses();
    if (!name) return nullptr;
    for (auto& cls : Classes().classes) {
        if (IS_INTRESOURCE(name)) {
            if (cls->atom == LOWORD(reinterpret_cast<UINT_PTR>(name))) return cls.get();
        } else if (EqualNoCase(cls->name, name)) {
            return cls.get();
        }
    }
    return nullptr;
}

// The atoms of the predefined classes that dialog templates name by ordinal.
ATOM SystemAtomFor(std::u16string_view name) noexcept {
    struct Entry {
        const char16_t* name;
        ATOM atom;
    };
    static constexpr Entry kOrdinalClasses[] = {
        {u"Button", 0x0080},  {u"Edit", 0x0081},      {u"Static", 0x0082},
        {u"ListBox", 0x0083}, {u"ScrollBar", 0x0084}, {u"ComboBox", 0x0085},
    };
    for (const Entry& entry : kOrdinalClasses) {
        if (EqualNoCase(entry.name, name)) return entry.atom;
    }
    // "#32770" and its kind are named by their atom's decimal number.
    if (name.size() > 1 && name[0] == u'#') {
        unsigned value = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (name[i] < u'0' || name[i] > u'9') return 0;
            value = value * 10 + (name[i] - u'0');
            if (value > 0xFFFF) return 0;
        }
        return static_cast<ATOM>(value);
    }
    return 0;
}

WindowClass* AddClass(const WNDCLASSEXW& wc, ATOM atom, bool system) {
    auto cls = std::make_unique<WindowClass>();
    cls->atom = atom;
    cls->name = wc.lpszClassName;
    cls->style = wc.style;
    cls->proc = wc.lpfnWndProc;
    cls->cbClsExtra = wc.cbClsExtra;
    cls->cbWndExtra = wc.cbWndExtra;
    cls->instance = wc.hInstance;
    cls->icon = wc.hIcon;
    cls->iconSmall = wc.hIconSm;
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    if (wc.lpszMenuName && !IS_INTRESOURCE(wc.lpszMenuName)) cls->menuName = wc.lpszMenuName;
    cls->classExtra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
    cls->system = system;
    Classes().classes.push_back(std::move(cls));
    return Classes().classes.back().get();
}

void EnsureSystemClasses() {
    ClassTable& table = Classes();
    if (table.systemRegistered) return;
    table.systemRegistered = true;
    WNDCLASSEXW desktop{};
    desktop.cbSize = sizeof desktop;
    desktop.lpfnWndProc = DefWindowProcW;
    desktop.lpszClassName = u"#32769";
    RegisterSystemClass(desktop);
    RegisterSystemClasses();
}

Window& Desktop() {
    static Window desktop = [] {
        Window w;
        w.handle = MakeHandle(kDesktopHandle);
        w.proc = DefWindowProcW;
        w.style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
        return w;
    }();
    // The desktop window covers the primary monitor, whatever size the screen has now.
    desktop.windowRect = KnownScreenMonitors().front().bounds;
    desktop.clientRect = desktop.windowRect;
    if (!desktop.windowClass) {
        desktop.windowClass = LookUpClass(MAKEINTATOM(0x8001));
        desktop.instance = GetModuleHandleW(nullptr);
    }
    return desktop;
}

bool IsDesktop(const Window* window) noexcept {
    return window == &Desktop();
}

// The list of siblings a window lives in: its parent's children, or the top-level list.
std::vector<HWND>* SiblingList(Window* window) noexcept {
    if (IsDesktop(window)) return nullptr;
    if (window->parent) {
        Window* parent = FindWindowObject(window->parent);
        return parent ? &parent->children : nullptr;
    }
    return &Windows().topLevels;
}

void Unlink(Window* window) noexcept {
    if (std::vector<HWND>* list = SiblingList(window)) {
        list->erase(std::remove(list->begin(), list->end(), window->handle), list->end());
    }
}

int Width(const RECT& r) noexcept {
    return r.right - r.left;
}
int Height(const RECT& r) noexcept {
    return r.bottom - r.top;
}

bool Contains(const RECT& r, POINT p) noexcept {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

LPARAM PackPoint(int x, int y) noexcept {
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)),
                      static_cast<WORD>(static_cast<SHORT>(y)));
}

WPARAM SizeKind(const Window* window) noexcept {
    if (window->style & WS_MINIMIZE) return SIZE_MINIMIZED;
    if (window->style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

// Sends WM_SIZE and WM_MOVE with the window's present client area.
void SendSizeAndMove(HWND hwnd, bool size, bool move) {
    if (size) {
        Window* w = FindWindowObject(hwnd);
        if (!w) return;
        SendMessageW(hwnd, WM_SIZE, SizeKind(w),
                     MAKELPARAM(Width(w->clientRect), Height(w->clientRect)));
    }
    if (move) {
        Window* w = FindWindowObject(hwnd);
        if (!w) return;
        SendMessageW(hwnd, WM_MOVE, 0, PackPoint(w->clientRect.left, w->clientRect.top));
    }
}

// Lets the window compute its client area for a window rectangle (WM_NCCALCSIZE).
void CalculateClientArea(HWND hwnd, bool withParams) {
    Window* w = FindWindowObject(hwnd);
    if (!w) return;
    if (withParams) {
        WINDOWPOS pos{hwnd,
                      nullptr,
                      w->windowRect.left,
                      w->windowRect.top,
                      Width(w->windowRect),
                      Height(w->windowRect),
                      0};
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = w->windowRect;
        params.rgrc[1] = w->windowRect;
        params.rgrc[2] = w->clientRect;
        params.lppos = &pos;
        SendMessageW(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        if ((w = FindWindowObject(hwnd))) w->clientRect = params.rgrc[0];
    } else {
        RECT rect = w->windowRect;
        SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect));
        if ((w = FindWindowObject(hwnd))) w->clientRect = rect;
    }
    if (w) {
        // A client area never reaches outside the window nor has a negative size.
        RECT& c = w->clientRect;
        c.left = std::clamp(c.left, w->windowRect.left, w->windowRect.right);
        c.top = std::clamp(c.top, w->windowRect.top, w->windowRect.bottom);
        c.right = std::clamp(c.right, c.left, w->windowRect.right);
        c.bottom = std::clamp(c.bottom, c.top, w->windowRect.bottom);
    }
}

// Invalidates the part of a child's parent that the child covers (it is drawn over it);
// a child's window rectangle is already in its parent's client coordinates.
void InvalidateParentUnder(const Window* window) {
    if (!window->parent) return;
    const RECT r = window->windowRect;
    InvalidateRect(window->parent, &r, TRUE);
}

void NotifyParent(HWND hwnd, UINT event) {
    Window* w = FindWindowObject(hwnd);
    if (!w || !w->parent || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
    const WPARAM wParam = MAKEWPARAM(event, static_cast<WORD>(w->id));
    SendMessageW(w->parent, WM_PARENTNOTIFY, wParam, reinterpret_cast<LPARAM>(hwnd));
}

void FreeWindow(HWND hwnd) noexcept {
    Window* w = FindWindowObject(hwnd);
    if (!w || IsDesktop(w)) return;
    Unlink(w);
    for (HWND child : w->children) {
        if (Window* c = FindWindowObject(child)) c->parent = nullptr;
    }
    for (auto& [value, other] : Windows().windows) {
        if (other->owner == hwnd) other->owner = nullptr;
    }
    Windows().windows.erase(HandleValue(hwnd));
    Windows().handles.Release(hwnd);
}

void MarkDestroying(Window* w) noexcept {
    w->destroying = true;
    for (HWND child : w->children) {
        if (Window* c = FindWindowObject(child)) MarkDestroying(c);
    }
}

// WM_DESTROY goes to a window before its children.
void SendDestroy(HWND hwnd) {
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    Window* w = FindWindowObject(hwnd);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (FindWindowObject(child)) SendDestroy(child);
    }
}

// WM_NCDESTROY goes to the children first and to the window last; then the handle is stale.
void SendNcDestroyAndFree(HWND hwnd) {
    Window* w = FindWindowObject(hwnd);
    if (!w) return;
    const std::vector<HWND> children = w->children;
    for (HWND child : children) SendNcDestroyAndFree(child);
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    FreeWindow(hwnd);
}

// An overlapped window: top-level, not a pop-up. These are never smaller than the
// system's minimum window size.
bool IsOverlapped(DWORD style) noexcept {
    return !(style & (WS_CHILD | WS_POPUP));
}

bool IsInSubtree(HWND root, HWND hwnd) noexcept {
    for (Window* w = FindWindowObject(hwnd); w; w = FindWindowObject(w->parent)) {
        if (w->handle == root) return true;
        if (!w->parent) break;
    }
    return false;
}

// The focus and the capture leave a window that goes away (and its descendants).
void ReleaseFocusAndCapture(HWND hwnd) {
    if (HWND capture = GetCapture(); capture && IsInSubtree(hwnd, capture)) ReleaseCapture();
    if (HWND focus = GetFocus(); focus && IsInSubtree(hwnd, focus)) {
        Window* w = FindWindowObject(hwnd);
        HWND parent = w ? w->parent : nullptr;
        Window* p = FindWindowObject(parent);
        SetFocus(p && !p->destroying ? parent : nullptr);
    }
}

// The focus leaves a window that is hidden (or holds it in a descendant): to the parent of
// a child window, to nobody from a top-level one.
void FocusLeavesHidden(HWND hwnd) {
    HWND focus = GetFocus();
    if (!focus || !IsInSubtree(hwnd, focus)) return;
    Window* w = FindWindowObject(hwnd);
    Window* p = w ? FindWindowObject(w->parent) : nullptr;
    const bool toParent = w && (w->style & WS_CHILD) && p && !IsDesktop(p) && !p->destroying;
    SetFocus(toParent ? w->parent : nullptr);
}

// Shows or hides a window (the common part of ShowWindow and creation with WS_VISIBLE).
void SetShown(HWND hwnd, bool show) {
    Window* w = FindWindowObject(hwnd);
    if (!w || ((w->style & WS_VISIBLE) != 0) == show) return;
    SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (!(w = FindWindowObject(hwnd))) return;
    if (show) {
        w->style |= WS_VISIBLE;
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    } else {
        w->style &= ~WS_VISIBLE;
        w->needsPaint = w->needsErase = false;
        w->updateRect = RECT{};
        InvalidateParentUnder(w);
        FocusLeavesHidden(hwnd);
    }
}

HWND HitTestChildren(HWND hwnd, POINT screen);

// The deepest visible, enabled window under a screen point below `hwnd`, skipping
// windows that answer WM_NCHITTEST with HTTRANSPARENT.
HWND HitTestChildren(HWND hwnd, POINT screen) {
    Window* w = FindWindowObject(hwnd);
    if (!w) return nullptr;
    if (w->style & WS_MINIMIZE) return hwnd;  // only the icon shows
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        Window* c = FindWindowObject(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        if (!Contains(WindowRectOnScreen(c), screen)) continue;
        if (SendMessageW(child, WM_NCHITTEST, 0, PackPoint(screen.x, screen.y)) == HTTRANSPARENT)
            continue;
        if (!(c = FindWindowObject(child))) continue;
        if (c->style & WS_DISABLED) return hwnd;
        return HitTestChildren(child, screen);
    }
    return hwnd;
}

// Top-level windows with WS_EX_TOPMOST stay above all others, in their own order.
void KeepTopmostFirst(std::vector<HWND>& list) {
    if (&list != &Windows().topLevels) return;
    std::stable_partition(list.begin(), list.end(), [](HWND h) {
        const Window* w = FindWindowObject(h);
        return w && (w->exStyle & WS_EX_TOPMOST);
    });
}

void ReorderSibling(Window* w, HWND insertAfter) {
    std::vector<HWND>* list = SiblingList(w);
    if (!list) return;
    const HWND self = w->handle;
    if (insertAfter == self) return;
    list->erase(std::remove(list->begin(), list->end(), self), list->end());
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        list->insert(list->begin(), self);
    } else if (insertAfter == HWND_BOTTOM) {
        list->push_back(self);
    } else {
        auto it = std::find(list->begin(), list->end(), insertAfter);
        list->insert(it == list->end() ? list->begin() : it + 1, self);
    }
    if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
    if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
    KeepTopmostFirst(*list);
}

LONG_PTR ReadExtra(const Window* w, int index, size_t size) noexcept {
    if (index < 0 || static_cast<size_t>(index) + size > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    if (size == sizeof(LONG)) {
        LONG value;
        std::memcpy(&value, w->extra.data() + index, sizeof value);
        return value;
    }
    LONG_PTR value;
    std::memcpy(&value, w->extra.data() + index, sizeof value);
    return value;
}

LONG_PTR WriteExtra(Window* w, int index, size_t size, LONG_PTR value) noexcept {
    if (index < 0 || static_cast<size_t>(index) + size > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    const LONG_PTR previous = ReadExtra(w, index, size);
    if (size == sizeof(LONG)) {
        const LONG narrow = static_cast<LONG>(value);
        std::memcpy(w->extra.data() + index, &narrow, sizeof narrow);
    } else {
        std::memcpy(w->extra.data() + index, &value, sizeof value);
    }
    return previous;
}

LONG_PTR GetWindowValue(HWND hwnd, int index, size_t extraSize) {
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w->instance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
        case GWLP_ID:
            return w->id;
        case GWL_STYLE:
            return static_cast<LONG>(w->style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w->exStyle);
        case GWLP_USERDATA:
            return w->userData;
        default:
            return ReadExtra(w, index, extraSize);
    }
}

// GWL_STYLE / GWL_EXSTYLE: the window sees the change before and after it is made.
LONG_PTR ChangeStyle(HWND hwnd, int index, DWORD value) {
    Window* w = FindWindowObject(hwnd);
    if (!w) return 0;
    const DWORD old = index == GWL_STYLE ? w->style : w->exStyle;
    STYLESTRUCT change{old, value};
    SendMessageW(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&change));
    if (!(w = FindWindowObject(hwnd))) return static_cast<LONG>(old);
    const bool wasShown = IsShownOnScreen(w);
    (index == GWL_STYLE ? w->style : w->exStyle) = change.styleNew;
    if (IsShownOnScreen(w) != wasShown) {
        if (wasShown) {
            InvalidateParentUnder(w);
        } else {
            RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        }
    }
    SendMessageW(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG>(old);
}

LONG_PTR SetWindowValue(HWND hwnd, int index, LONG_PTR value, size_t extraSize) {
    Window* w = FindOrFail(hwnd);
    if (!w) return 0;
    if (IsDesktop(w)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    LONG_PTR previous = 0;
    switch (index) {
        case GWLP_WNDPROC:
            previous = reinterpret_cast<LONG_PTR>(w->proc);
            w->proc = reinterpret_cast<WNDPROC>(value);
            return previous;
        case GWLP_HINSTANCE:
            previous = reinterpret_cast<LONG_PTR>(w->instance);
            w->instance = reinterpret_cast<HINSTANCE>(value);
            return previous;
        case GWLP_HWNDPARENT:
            // A child keeps its parent (SetParent changes it); a top-level window changes owner.
            if (w->parent) return reinterpret_cast<LONG_PTR>(w->parent);
            previous = reinterpret_cast<LONG_PTR>(w->owner);
            {
                Window* owner = FindWindowObject(reinterpret_cast<HWND>(value));
                Window* root = owner ? TopLevelOf(owner) : nullptr;
                w->owner = root && root != w && !IsDesktop(root) ? root->handle : nullptr;
            }
            return previous;
        case GWLP_ID:
            previous = w->id;
            w->id = value;
            return previous;
        case GWL_STYLE:
        case GWL_EXSTYLE:
            return ChangeStyle(hwnd, index, static_cast<DWORD>(value));
        case GWLP_USERDATA:
            previous = w->userData;
            w->userData = value;
            return previous;
        default:
            return WriteExtra(w, index, extraSize, value);
    }
}

ULONG_PTR ClassValue(const WindowClass* cls, int index) noexcept {
    switch (index) {
        case GCLP_MENUNAME:
            return cls->menuName.empty() ? 0 : reinterpret_cast<ULONG_PTR>(cls->menuName.c_str());
        case GCLP_HBRBACKGROUND:
            return reinterpret_cast<ULONG_PTR>(cls->background);
        case GCLP_HCURSOR:
            return reinterpret_cast<ULONG_PTR>(cls->cursor);
        case GCLP_HICON:
            return reinterpret_cast<ULONG_PTR>(cls->icon);
        case GCLP_HICONSM:
            return reinterpret_cast<ULONG_PTR>(cls->iconSmall);
        case GCLP_HMODULE:
            return reinterpret_cast<ULONG_PTR>(cls->instance);
        case GCL_CBWNDEXTRA:
            return static_cast<ULONG_PTR>(cls->cbWndExtra);
        case GCL_CBCLSEXTRA:
            return static_cast<ULONG_PTR>(cls->cbClsExtra);
        case GCLP_WNDPROC:
            return reinterpret_cast<ULONG_PTR>(cls->proc);
        case GCL_STYLE:
            return cls->style;
        case GCW_ATOM:
            return cls->atom;
        default:
            if (index >= 0 &&
                static_cast<size_t>(index) + sizeof(ULONG_PTR) <= cls->classExtra.size()) {
                ULONG_PTR value;
                std::memcpy(&value, cls->classExtra.data() + index, sizeof value);
                return value;
            }
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
    }
}

bool HasWindowsOf(const WindowClass* cls) noexcept {
    for (auto& [value, w] : Windows().windows) {
        if (w->windowClass == cls) return true;
    }
    return false;
}

}  // namespace

// ---- The model's own functions ---------------------------------------------------------

Window* FindWindowObject(HWND hwnd) noexcept {
    const UINT_PTR value = HandleValue(hwnd);
    if (value == kDesktopHandle) return &Desktop();
    auto& windows = Windows().windows;
    auto it = windows.find(value);
    return it == windows.end() ? nullptr : it->second.get();
}

std::vector<HWND> AllWindows() {
    std::vector<const Window*> windows;
    windows.reserve(Windows().windows.size());
    for (auto& [value, w] : Windows().windows) windows.push_back(w.get());
    std::sort(windows.begin(), windows.end(),
              [](const Window* a, const Window* b) { return a->creation < b->creation; });
    std::vector<HWND> result;
    result.reserve(windows.size());
    for (const Window* w : windows) result.push_back(w->handle);
    return result;
}

std::vector<HWND> TopLevelWindows() {
    return Windows().topLevels;
}

Window* TopLevelOf(Window* window) noexcept {
    while (window && window->parent) window = FindWindowObject(window->parent);
    return window;
}

Window* DesktopWindowObject() noexcept {
    return &Desktop();
}

POINT ClientOriginOnScreen(const Window* window) noexcept {
    POINT origin{window->clientRect.left, window->clientRect.top};
    for (const Window* p = FindWindowObject(window->parent); p; p = FindWindowObject(p->parent)) {
        origin.x += p->clientRect.left;
        origin.y += p->clientRect.top;
        if (!p->parent) break;
    }
    return origin;
}

RECT WindowRectOnScreen(const Window* window) noexcept {
    RECT r = window->windowRect;
    if (const Window* parent = FindWindowObject(window->parent)) {
        const POINT origin = ClientOriginOnScreen(parent);
        r.left += origin.x;
        r.right += origin.x;
        r.top += origin.y;
        r.bottom += origin.y;
    }
    return r;
}

bool IsShownOnScreen(const Window* window) noexcept {
    for (const Window* w = window; w; w = FindWindowObject(w->parent)) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (!w->parent) break;
    }
    return window != nullptr;
}

namespace {

HWND FirstNeedingPaint(HWND hwnd) noexcept {
    Window* w = FindWindowObject(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) return nullptr;
    if (w->needsPaint && !w->paintInProgress) return hwnd;
    if (w->style & WS_MINIMIZE) return nullptr;  // only the icon shows
    for (HWND child : w->children) {
        if (HWND found = FirstNeedingPaint(child)) return found;
    }
    return nullptr;
}

}  // namespace

HWND NextWindowNeedingPaint(HWND filter) noexcept {
    if (filter) {
        Window* w = FindWindowObject(filter);
        if (!w || !IsShownOnScreen(w)) return nullptr;
        return FirstNeedingPaint(filter);
    }
    for (HWND top : Windows().topLevels) {
        if (HWND found = FirstNeedingPaint(top)) return found;
    }
    return nullptr;
}

void RegisterSystemClass(const WNDCLASSEXW& wc) {
    if (!wc.lpszClassName || IS_INTRESOURCE(wc.lpszClassName)) return;
    for (auto& cls : Classes().classes) {
        if (EqualNoCase(cls->name, wc.lpszClassName)) return;
    }
    ATOM atom = SystemAtomFor(wc.lpszClassName);
    if (atom == 0) atom = FreeAtom();
    if (atom != 0) AddClass(wc, atom, true);
}

RECT DefaultClientRect(const RECT& windowRect, DWORD style, DWORD exStyle) noexcept {
    RECT r = windowRect;
    auto inset = [&r](int dx, int dy) {
        r.left += dx;
        r.right -= dx;
        r.top += dy;
        r.bottom -= dy;
    };
    const bool caption = (style & WS_CAPTION) == WS_CAPTION;
    if (style & WS_THICKFRAME) {
        inset(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        // WS_CAPTION holds WS_DLGFRAME: a caption without a sizing frame has a dialog frame.
        inset(GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME));
    } else if (style & WS_BORDER) {
        inset(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    }
    if (caption) r.top += GetSystemMetrics(SM_CYCAPTION);
    if (exStyle & WS_EX_CLIENTEDGE) inset(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
    if (exStyle & WS_EX_STATICEDGE)
        inset(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
    if (style & WS_VSCROLL) r.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) r.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

void ForgetWindows() {
    WindowTable& table = Windows();
    // Destroy the top-level windows there are now (each takes its children and owned windows
    // with it); windows that their procedures make meanwhile are forgotten below.
    const std::vector<HWND> tops = table.topLevels;
    for (const HWND top : tops) {
        if (!FindWindowObject(top)) continue;  // gone with an owner destroyed before it
        if (!DestroyWindow(top)) {
            // A window whose destruction stopped half-way (a procedure threw): forget it.
            if (Window* w = FindWindowObject(top)) {
                Unlink(w);
                table.windows.erase(HandleValue(top));
                table.handles.Release(top);
            }
        }
    }
    for (const auto& [value, w] : table.windows) table.handles.Release(w->handle);
    table.windows.clear();
    table.topLevels.clear();
    table.cascade = 0;
    Window& desktop = Desktop();
    desktop.children.clear();
    desktop.needsPaint = desktop.needsErase = false;
    desktop.updateRect = RECT{};

    auto& classes = Classes().classes;
    classes.erase(std::remove_if(classes.begin(), classes.end(),
                                 [](const std::unique_ptr<WindowClass>& c) { return !c->system; }),
                  classes.end());
}

}  // namespace win32::internal

using namespace win32::internal;

// ---- Window classes --------------------------------------------------------------------

// RegisterClassExW: cbSize must be sizeof(WNDCLASSEXW); a name already registered fails.
ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* lpwcx) {
    if (!lpwcx || lpwcx->cbSize != sizeof(WNDCLASSEXW) || !lpwcx->lpszClassName ||
        IS_INTRESOURCE(lpwcx->lpszClassName) || lpwcx->lpszClassName[0] == 0 ||
        lpwcx->cbClsExtra < 0 || lpwcx->cbWndExtra < 0) {
        Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (LookUpClass(lpwcx->lpszClassName)) {
        Fail(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    const ATOM atom = FreeAtom();
    if (atom == 0) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    return AddClass(*lpwcx, atom, false)->atom;
}

// RegisterClassW: the same without the small icon.
ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass) {
    if (!lpWndClass) {
        Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = lpWndClass->style;
    wc.lpfnWndProc = lpWndClass->lpfnWndProc;
    wc.cbClsExtra = lpWndClass->cbClsExtra;
    wc.cbWndExtra = lpWndClass->cbWndExtra;
    wc.hInstance = lpWndClass->hInstance;
    wc.hIcon = lpWndClass->hIcon;
    wc.hCursor = lpWndClass->hCursor;
    wc.hbrBackground = lpWndClass->hbrBackground;
    wc.lpszMenuName = lpWndClass->lpszMenuName;
    wc.lpszClassName = lpWndClass->lpszClassName;
    return RegisterClassExW(&wc);
}

// UnregisterClassW: fails while windows of the class exist; predefined classes stay.
BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE /*hInstance*/) {
    WindowClass* cls = LookUpClass(lpClassName);
    if (!cls) return Fail(ERROR_CLASS_DOES_NOT_EXIST);
    if (cls->system) return Fail(ERROR_ACCESS_DENIED);
    if (HasWindowsOf(cls)) return Fail(ERROR_CLASS_HAS_WINDOWS);
    auto& classes = Classes().classes;
    classes.erase(
        std::remove_if(classes.begin(), classes.end(),
                       [cls](const std::unique_ptr<WindowClass>& c) { return c.get() == cls; }),
        classes.end());
    return TRUE;
}

// GetClassInfoExW: fills the record of a class named by string or atom; returns its atom.
BOOL WINAPI GetClassInfoExW(HINSTANCE /*hInstance*/, LPCWSTR lpszClass, LPWNDCLASSEXW lpwcx) {
    if (!lpwcx) return Fail(ERROR_INVALID_PARAMETER);
    const WindowClass* cls = LookUpClass(lpszClass);
    if (!cls) return Fail(ERROR_CLASS_DOES_NOT_EXIST);
    lpwcx->cbSize = sizeof(WNDCLASSEXW);
    lpwcx->style = cls->style;
    lpwcx->lpfnWndProc = cls->proc;
    lpwcx->cbClsExtra = cls->cbClsExtra;
    lpwcx->cbWndExtra = cls->cbWndExtra;
    lpwcx->hInstance = cls->instance;
    lpwcx->hIcon = cls->icon;
    lpwcx->hCursor = cls->cursor;
    lpwcx->hbrBackground = cls->background;
    lpwcx->lpszMenuName = cls->menuName.empty() ? nullptr : cls->menuName.c_str();
    lpwcx->lpszClassName = lpszClass;
    lpwcx->hIconSm = cls->iconSmall;
    return cls->atom;
}

// GetClassNameW: copies at most nMaxCount − 1 units and a NUL; returns the units copied.
int WINAPI GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
    Window* w = FindOrFail(hWnd);
    if (!w || !w->windowClass) return 0;
    if (!lpClassName || nMaxCount <= 0) {
        Fail(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u16string& name = w->windowClass->name;
    const size_t count = std::min(name.size(), static_cast<size_t>(nMaxCount - 1));
    std::copy_n(name.data(), count, lpClassName);
    lpClassName[count] = 0;
    return static_cast<int>(count);
}

// GetClassLongPtrW: the class's values by GCL*_ index, or its extra bytes by offset.
ULONG_PTR WINAPI GetClassLongPtrW(HWND hWnd, int nIndex) {
    Window* w = FindOrFail(hWnd);
    if (!w || !w->windowClass) return 0;
    return ClassValue(w->windowClass, nIndex);
}

// GetClassLongW: the 32-bit form of GetClassLongPtrW (a pointer-sized value is cut to 32 bits).
DWORD WINAPI GetClassLongW(HWND hWnd, int nIndex) {
    return static_cast<DWORD>(GetClassLongPtrW(hWnd, nIndex));
}

// SetClassLongPtrW: changes a class value for every window of the class; returns the old one.
ULONG_PTR WINAPI SetClassLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    Window* w = FindOrFail(hWnd);
    if (!w || !w->windowClass) return 0;
    auto* cls = const_cast<WindowClass*>(w->windowClass);
    const ULONG_PTR previous = ClassValue(cls, nIndex);
    switch (nIndex) {
        case GCLP_HBRBACKGROUND:
            cls->background = reinterpret_cast<HBRUSH>(dwNewLong);
            break;
        case GCLP_HCURSOR:
            cls->cursor = reinterpret_cast<HCURSOR>(dwNewLong);
            break;
        case GCLP_HICON:
            cls->icon = reinterpret_cast<HICON>(dwNewLong);
            break;
        case GCLP_HICONSM:
            cls->iconSmall = reinterpret_cast<HICON>(dwNewLong);
            break;
        case GCLP_WNDPROC:
            cls->proc = reinterpret_cast<WNDPROC>(dwNewLong);
            break;
        case GCL_STYLE:
            cls->style = static_cast<UINT>(dwNewLong);
            break;
        case GCLP_HMODULE:
            cls->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
            break;
        default:
            if (nIndex >= 0 &&
                static_cast<size_t>(nIndex) + sizeof(ULONG_PTR) <= cls->classExtra.size()) {
                std::memcpy(cls->classExtra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
                break;
            }
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
    }
    return previous;
}

// ---- Creating and destroying windows ---------------------------------------------------

// CreateWindowExW: WM_NCCREATE (FALSE fails), WM_NCCALCSIZE, WM_CREATE (−1 destroys and
// fails), WM_SIZE, WM_MOVE, then WM_SHOWWINDOW when WS_VISIBLE. A child needs a valid
// parent; a top-level window given a parent is owned by that parent's top-level window.
HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                            DWORD dwStyle, int X, int Y, int nWidth, int nHeight, HWND hWndParent,
                            HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
    const WindowClass* cls = LookUpClass(lpClassName);
    if (!cls) {
        Fail(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (hWndParent == HWND_MESSAGE) hWndParent = nullptr;
    Window* parent = nullptr;
    if (hWndParent) {
        parent = FindWindowObject(hWndParent);
        if (!parent || parent->destroying) {
            Fail(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    const bool child = (dwStyle & WS_CHILD) != 0;
    if (child && !parent) {
        Fail(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    WindowTable& table = Windows();
    const bool overlapped = !child && !(dwStyle & WS_POPUP);
    if (overlapped) dwStyle |= WS_CLIPSIBLINGS | WS_CAPTION;

    if (X == CW_USEDEFAULT) {
        if (overlapped) {
            X = Y = 26 * (table.cascade++ % 8);
        } else {
            X = Y = 0;
        }
    }
    if (nWidth == CW_USEDEFAULT) {
        const RECT screen = ScreenMonitors().front().work;
        nWidth = overlapped ? Width(screen) * 3 / 4 : 0;
        nHeight = overlapped ? Height(screen) * 3 / 4 : 0;
    }
    nWidth = std::max(nWidth, 0);
    nHeight = std::max(nHeight, 0);
    if (overlapped) {  // a top-level window is never smaller than the system's minimum
        nWidth = std::max(nWidth, GetSystemMetrics(SM_CXMIN));
        nHeight = std::max(nHeight, GetSystemMetrics(SM_CYMIN));
    }

    auto window = std::make_unique<Window>();
    const HWND hwnd = table.handles.Take();
    if (!hwnd) {
        Fail(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    window->handle = hwnd;
    window->creation = ++table.created;
    window->windowClass = cls;
    window->proc = cls->proc;
    // A window created visible and minimised or maximised gets there through ShowWindow.
    window->style =
        dwStyle & ~(WS_VISIBLE | ((dwStyle & WS_VISIBLE) ? WS_MINIMIZE | WS_MAXIMIZE : 0));
    window->exStyle = dwExStyle;
    window->id = reinterpret_cast<LONG_PTR>(hMenu);
    window->instance = hInstance;
    window->extra.assign(static_cast<size_t>(cls->cbWndExtra), 0);
    window->windowRect = RECT{X, Y, X + nWidth, Y + nHeight};
    window->clientRect = window->windowRect;
    window->normalRect = window->windowRect;
    // The window enters the table and its sibling list together or not at all.
    std::vector<HWND>& siblings = child && !IsDesktop(parent) ? parent->children : table.topLevels;
    if (child && !IsDesktop(parent)) {
        window->parent = hWndParent;
    } else if (parent && !IsDesktop(parent)) {
        window->owner = TopLevelOf(parent)->handle;
    }
    try {
        siblings.reserve(siblings.size() + 1);
        table.windows.emplace(HandleValue(hwnd), std::move(window));
    } catch (...) {
        table.handles.Release(hwnd);
        throw;
    }
    if (&siblings == &table.topLevels) {
        siblings.insert(siblings.begin(), hwnd);
    } else {
        siblings.push_back(hwnd);
    }
    KeepTopmostFirst(table.topLevels);

    CREATESTRUCTW cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    cs.cy = nHeight;
    cs.cx = nWidth;
    cs.y = Y;
    cs.x = X;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;

    // A window procedure that raises (memory ran out) while the window is being made: the
    // window goes again, as after a failed creation, and the exception goes on to the caller.
    bool bNcCreated = false;
    try {
        if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
            if (FindWindowObject(hwnd)) {
                SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
                FreeWindow(hwnd);
            }
            return nullptr;
        }
        bNcCreated = true;
        if (!FindWindowObject(hwnd)) return nullptr;
        CalculateClientArea(hwnd, false);
        if (SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
            DestroyWindow(hwnd);
            return nullptr;
        }
        if (!FindWindowObject(hwnd)) return nullptr;
        SendSizeAndMove(hwnd, true, true);
        NotifyParent(hwnd, WM_CREATE);
        if (dwStyle & WS_VISIBLE) {
            if (dwStyle & WS_MINIMIZE) {
                ShowWindow(hwnd, SW_SHOWMINIMIZED);
            } else if (dwStyle & WS_MAXIMIZE) {
                ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            } else {
                SetShown(hwnd, true);
            }
        }
        return FindWindowObject(hwnd) ? hwnd : nullptr;
    } catch (...) {
        if (FindWindowObject(hwnd)) {
            try {
                if (bNcCreated) {
                    DestroyWindow(hwnd);
                } else {
                    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
                }
            } catch (...) {
            }
            FreeWindow(hwnd);
        }
        throw;
    }
}

// DestroyWindow: owned windows first; WM_DESTROY to the window, then to its children;
// WM_NCDESTROY to the children, the window last. The focus and capture leave it.
BOOL WINAPI DestroyWindow(HWND hWnd) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (IsDesktop(w)) return Fail(ERROR_ACCESS_DENIED);
    if (w->destroying) return FALSE;
    w->destroying = true;

    NotifyParent(hWnd, WM_DESTROY);
    // The owned windows, oldest first, found one at a time: destroying needs no memory.
    for (;;) {
        const Window* next = nullptr;
        for (const auto& [value, o] : Windows().windows) {
            if (o->owner == hWnd && !o->destroying && (!next || o->creation < next->creation))
                next = o.get();
        }
        if (!next) break;
        DestroyWindow(next->handle);
    }
    if (!(w = FindWindowObject(hWnd))) return TRUE;
    MarkDestroying(w);
    if (w->style & WS_VISIBLE) {
        w->style &= ~WS_VISIBLE;
        InvalidateParentUnder(w);
    }
    ReleaseFocusAndCapture(hWnd);
    if (!FindWindowObject(hWnd)) return TRUE;
    SendDestroy(hWnd);
    SendNcDestroyAndFree(hWnd);
    return TRUE;
}

// IsWindow: TRUE while the handle names a window (until its WM_NCDESTROY has run).
BOOL WINAPI IsWindow(HWND hWnd) {
    return FindWindowObject(hWnd) ? TRUE : FALSE;
}

// IsChild: TRUE when hWnd is a descendant of hWndParent through child windows.
BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
    Window* w = FindWindowObject(hWnd);
    if (!w || !FindWindowObject(hWndParent)) return FALSE;
    for (Window* p = FindWindowObject(w->parent); p; p = FindWindowObject(p->parent)) {
        if (p->handle == hWndParent) return TRUE;
        if (!p->parent) break;
    }
    return FALSE;
}

// GetParent: a child's parent; a top-level window's owner only when it is WS_POPUP.
HWND WINAPI GetParent(HWND hWnd) {
    Window* w = FindOrFail(hWnd);
    if (!w) return nullptr;
    if (w->parent) return w->parent;
    if (w->style & WS_POPUP) return w->owner;
    return nullptr;
}

// SetParent: keeps the window's coordinates in its new parent; NULL makes it top level.
// Returns the previous parent (the desktop for a top-level window).
HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
    Window* w = FindOrFail(hWndChild);
    if (!w) return nullptr;
    if (IsDesktop(w)) {
        Fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    Window* newParent = nullptr;
    if (hWndNewParent) {
        newParent = FindOrFail(hWndNewParent);
        if (!newParent) return nullptr;
        if (IsDesktop(newParent)) newParent = nullptr;
    }
    if (newParent && (newParent == w || IsChild(hWndChild, newParent->handle))) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const HWND previous = w->parent ? w->parent : GetDesktopWindow();
    const bool wasShown = IsShownOnScreen(w);
    if (wasShown) InvalidateParentUnder(w);
    Unlink(w);
    if (newParent) {
        w->parent = newParent->handle;
        w->owner = nullptr;
        newParent->children.insert(newParent->children.begin(), hWndChild);
    } else {
        w->parent = nullptr;
        Windows().topLevels.insert(Windows().topLevels.begin(), hWndChild);
    }
    if (IsShownOnScreen(w)) {
        RedrawWindow(hWndChild, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    return previous;
}

// GetAncestor: GA_PARENT (the desktop above a top-level window), GA_ROOT, GA_ROOTOWNER.
HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags) {
    Window* w = FindOrFail(hwnd);
    if (!w || IsDesktop(w)) return nullptr;
    switch (gaFlags) {
        case GA_PARENT:
            return w->parent ? w->parent : GetDesktopWindow();
        case GA_ROOT:
            return TopLevelOf(w)->handle;
        case GA_ROOTOWNER: {
            HWND root = TopLevelOf(w)->handle;
            for (int guard = 0; guard < 1000; ++guard) {
                HWND next = GetParent(root);
                if (!next) break;
                root = TopLevelOf(FindWindowObject(next))->handle;
            }
            return root;
        }
        default:
            Fail(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

// GetWindow: siblings in Z order, the owner, or the first child.
HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
    Window* w = FindOrFail(hWnd);
    if (!w) return nullptr;
    if (uCmd == GW_CHILD) {
        const std::vector<HWND>& list = IsDesktop(w) ? Windows().topLevels : w->children;
        return list.empty() ? nullptr : list.front();
    }
    if (uCmd == GW_OWNER) return w->owner;
    if (uCmd > GW_HWNDPREV) {
        Fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::vector<HWND>* list = SiblingList(w);
    if (!list || list->empty()) return nullptr;
    auto it = std::find(list->begin(), list->end(), hWnd);
    switch (uCmd) {
        case GW_HWNDFIRST:
            return list->front();
        case GW_HWNDLAST:
            return list->back();
        case GW_HWNDNEXT:
            return (it == list->end() || it + 1 == list->end()) ? nullptr : *(it + 1);
        default:  // GW_HWNDPREV
            return (it == list->end() || it == list->begin()) ? nullptr : *(it - 1);
    }
}

// GetTopWindow: the child at the top of the Z order; NULL asks for the top-level windows.
HWND WINAPI GetTopWindow(HWND hWnd) {
    return GetWindow(hWnd ? hWnd : GetDesktopWindow(), GW_CHILD);
}

// GetDesktopWindow: the desktop window, which always exists.
HWND WINAPI GetDesktopWindow() {
    return Desktop().handle;
}

// FindWindowW: the first top-level window in Z order with that class (name or atom) and
// that title, compared without regard to case; NULL matches any.
HWND WINAPI FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName) {
    const WindowClass* cls = nullptr;
    if (lpClassName) {
        cls = LookUpClass(lpClassName);
        if (!cls) {
            Fail(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
    }
    for (HWND top : Windows().topLevels) {
        Window* w = FindWindowObject(top);
        if (!w || w->destroying) continue;
        if (cls && w->windowClass != cls) continue;
        if (lpWindowName && !EqualNoCase(w->text, lpWindowName)) continue;
        return top;
    }
    return nullptr;
}

// GetDlgItem: the direct child with that control id.
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
    Window* w = FindOrFail(hDlg);
    if (!w) return nullptr;
    for (HWND child : w->children) {
        Window* c = FindWindowObject(child);
        if (c && static_cast<int>(c->id) == nIDDlgItem) return child;
    }
    Fail(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

// GetDlgCtrlID: a child's control id; 0 for a top-level window.
int WINAPI GetDlgCtrlID(HWND hWnd) {
    Window* w = FindOrFail(hWnd);
    if (!w) return 0;
    return w->parent ? static_cast<int>(w->id) : 0;
}

// EnumWindows: calls the function for each top-level window in Z order until it returns
// FALSE; windows destroyed meanwhile are skipped.
BOOL WINAPI EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    if (!lpEnumFunc) return Fail(ERROR_INVALID_PARAMETER);
    for (HWND top : TopLevelWindows()) {
        if (FindWindowObject(top) && !lpEnumFunc(top, lParam)) break;
    }
    return TRUE;
}

namespace {

bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* w = FindWindowObject(parent);
    if (!w) return true;
    const std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (!FindWindowObject(child)) continue;
        if (!proc(child, lParam)) return false;
        if (!EnumDescendants(child, proc, lParam)) return false;
    }
    return true;
}

}  // namespace

// EnumChildWindows: every descendant of the parent, each window before its own children,
// until the function returns FALSE. A NULL parent enumerates the top-level windows.
BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    if (!lpEnumFunc) return Fail(ERROR_INVALID_PARAMETER);
    if (!hWndParent) return EnumWindows(lpEnumFunc, lParam);
    if (!FindOrFail(hWndParent)) return FALSE;
    EnumDescendants(hWndParent, lpEnumFunc, lParam);
    return TRUE;
}

// IsWindowUnicode: every window of this layer takes UTF-16 text.
BOOL WINAPI IsWindowUnicode(HWND hWnd) {
    return FindWindowObject(hWnd) ? TRUE : FALSE;
}

// ---- Visibility, enabling and state ----------------------------------------------------

// ShowWindow: returns whether the window was visible before. SW_MINIMIZE marks it iconic
// (keeping its size), SW_MAXIMIZE fills the work area or the parent, SW_RESTORE undoes either.
BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (IsDesktop(w)) return TRUE;
    const BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (nCmdShow) {
        case SW_HIDE:
            SetShown(hWnd, false);
            return wasVisible;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            SetShown(hWnd, true);
            if ((w = FindWindowObject(hWnd)) && !(w->style & WS_MINIMIZE)) {
                if (w->style & WS_MAXIMIZE) {
                    w->style &= ~WS_MAXIMIZE;
                    SetWindowPos(hWnd, nullptr, w->normalRect.left, w->normalRect.top,
                                 Width(w->normalRect), Height(w->normalRect),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
                    if (!(w = FindWindowObject(hWnd))) return wasVisible;
                }
                w->style |= WS_MINIMIZE;
                InvalidateRect(hWnd, nullptr, TRUE);
                SendSizeAndMove(hWnd, true, false);
            }
            return wasVisible;
        case SW_MAXIMIZE:
            SetShown(hWnd, true);
            if ((w = FindWindowObject(hWnd)) && !(w->style & WS_MAXIMIZE)) {
                RECT area{};
                if (Window* parent = FindWindowObject(w->parent)) {
                    area = RECT{0, 0, Width(parent->clientRect), Height(parent->clientRect)};
                } else {
                    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
                }
                if (!(w->style & WS_MINIMIZE)) w->normalRect = w->windowRect;
                w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
                SetWindowPos(hWnd, nullptr, area.left, area.top, Width(area), Height(area),
                             SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return wasVisible;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT:
            SetShown(hWnd, true);
            if ((w = FindWindowObject(hWnd)) && (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
                const bool wasMaximized = (w->style & WS_MAXIMIZE) != 0;
                w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
                if (wasMaximized) {
                    SetWindowPos(hWnd, nullptr, w->normalRect.left, w->normalRect.top,
                                 Width(w->normalRect), Height(w->normalRect),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
                } else {
                    InvalidateRect(hWnd, nullptr, TRUE);
                    SendSizeAndMove(hWnd, true, false);
                }
            }
            return wasVisible;
        case SW_SHOW:
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
            SetShown(hWnd, true);
            return wasVisible;
        default:
            Fail(ERROR_INVALID_PARAMETER);
            return FALSE;
    }
}

// IsWindowVisible: TRUE only when the window and every ancestor have WS_VISIBLE.
BOOL WINAPI IsWindowVisible(HWND hWnd) {
    Window* w = FindWindowObject(hWnd);
    return w && IsShownOnScreen(w) ? TRUE : FALSE;
}

// EnableWindow: returns whether the window was disabled before. Disabling sends
// WM_CANCELMODE and takes the focus away; a change of state sends WM_ENABLE.
BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (bEnable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessageW(hWnd, WM_ENABLE, TRUE, 0);
    } else if (!bEnable && !wasDisabled) {
        SendMessageW(hWnd, WM_CANCELMODE, 0, 0);
        if (!(w = FindWindowObject(hWnd))) return wasDisabled;
        w->style |= WS_DISABLED;
        if (HWND focus = GetFocus(); focus && IsInSubtree(hWnd, focus)) SetFocus(nullptr);
        if (FindWindowObject(hWnd)) SendMessageW(hWnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

// IsWindowEnabled: the window's own WS_DISABLED bit.
BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    Window* w = FindWindowObject(hWnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// IsIconic: WS_MINIMIZE.
BOOL WINAPI IsIconic(HWND hWnd) {
    Window* w = FindWindowObject(hWnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

// IsZoomed: WS_MAXIMIZE.
BOOL WINAPI IsZoomed(HWND hWnd) {
    Window* w = FindWindowObject(hWnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

// ---- Geometry --------------------------------------------------------------------------

// GetWindowRect: the whole window in screen coordinates.
BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (!lpRect) return Fail(ERROR_INVALID_PARAMETER);
    *lpRect = WindowRectOnScreen(w);
    return TRUE;
}

// GetClientRect: (0, 0, width, height) of the client area.
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (!lpRect) return Fail(ERROR_INVALID_PARAMETER);
    *lpRect = RECT{0, 0, Width(w->clientRect), Height(w->clientRect)};
    return TRUE;
}

// MoveWindow: SetWindowPos without a change of Z order; bRepaint FALSE paints nothing.
BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// BringWindowToTop: the window goes to the top of the Z order among its siblings.
BOOL WINAPI BringWindowToTop(HWND hWnd) {
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// AdjustWindowRectEx: the window rectangle whose client area is *lpRect, for the frame,
// caption, edges and menu bar that the styles give (scroll bars are not counted).
BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
    if (!lpRect) return Fail(ERROR_INVALID_PARAMETER);
    const RECT probe{0, 0, 10000, 10000};
    const RECT client = DefaultClientRect(probe, dwStyle & ~(WS_VSCROLL | WS_HSCROLL), dwExStyle);
    lpRect->left -= client.left - probe.left;
    lpRect->top -= client.top - probe.top;
    lpRect->right += probe.right - client.right;
    lpRect->bottom += probe.bottom - client.bottom;
    if (bMenu) lpRect->top -= GetSystemMetrics(SM_CYMENU);
    return TRUE;
}

// AdjustWindowRect: the same without extended styles.
BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

// SetWindowPos: WM_WINDOWPOSCHANGING (which may change the record), the new rectangle,
// WM_NCCALCSIZE, WM_WINDOWPOSCHANGED (whose default sends WM_SIZE and WM_MOVE).
BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                         UINT uFlags) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (IsDesktop(w)) return Fail(ERROR_ACCESS_DENIED);
    WINDOWPOS pos{hWnd, hWndInsertAfter, X, Y, std::max(cx, 0), std::max(cy, 0), uFlags};
    if (uFlags & SWP_NOMOVE) {
        pos.x = w->windowRect.left;
        pos.y = w->windowRect.top;
    }
    if (uFlags & SWP_NOSIZE) {
        pos.cx = Width(w->windowRect);
        pos.cy = Height(w->windowRect);
    }
    SendMessageW(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = FindWindowObject(hWnd))) return FALSE;

    const RECT oldRect = w->windowRect;
    const RECT oldClient = w->clientRect;
    RECT newRect = oldRect;
    if (!(pos.flags & SWP_NOMOVE)) {
        newRect.left = pos.x;
        newRect.top = pos.y;
    }
    int width = (pos.flags & SWP_NOSIZE) ? Width(oldRect) : std::max(pos.cx, 0);
    int height = (pos.flags & SWP_NOSIZE) ? Height(oldRect) : std::max(pos.cy, 0);
    if (!(pos.flags & SWP_NOSIZE) && IsOverlapped(w->style)) {
        width = std::max(width, GetSystemMetrics(SM_CXMIN));
        height = std::max(height, GetSystemMetrics(SM_CYMIN));
    }
    newRect.right = newRect.left + width;
    newRect.bottom = newRect.top + height;
    const bool shownBefore = IsShownOnScreen(w);
    if (shownBefore && !(pos.flags & SWP_NOREDRAW) &&
        (std::memcmp(&newRect, &oldRect, sizeof newRect) != 0 || (pos.flags & SWP_HIDEWINDOW))) {
        InvalidateParentUnder(w);
    }

    w->windowRect = newRect;
    if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) w->normalRect = newRect;
    const bool sized = Width(newRect) != Width(oldRect) || Height(newRect) != Height(oldRect);
    if (sized || (pos.flags & SWP_FRAMECHANGED)) {
        CalculateClientArea(hWnd, true);
    } else {
        w->clientRect.left += newRect.left - oldRect.left;
        w->clientRect.right += newRect.left - oldRect.left;
        w->clientRect.top += newRect.top - oldRect.top;
        w->clientRect.bottom += newRect.top - oldRect.top;
    }
    if (!(w = FindWindowObject(hWnd))) return FALSE;
    if (!(pos.flags & SWP_NOZORDER)) ReorderSibling(w, pos.hwndInsertAfter);
    if (pos.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if ((pos.flags & SWP_HIDEWINDOW) && (w->style & WS_VISIBLE)) {
        w->style &= ~WS_VISIBLE;
        w->needsPaint = w->needsErase = false;
        w->updateRect = RECT{};
        FocusLeavesHidden(hWnd);
        if (!(w = FindWindowObject(hWnd))) return FALSE;
    }
    const bool clientSized =
        Width(w->clientRect) != Width(oldClient) || Height(w->clientRect) != Height(oldClient);
    const bool clientMoved =
        w->clientRect.left != oldClient.left || w->clientRect.top != oldClient.top;
    if (!(pos.flags & SWP_NOREDRAW) && IsShownOnScreen(w) &&
        (sized || clientSized || clientMoved || !shownBefore || (pos.flags & SWP_FRAMECHANGED))) {
        RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }

    WINDOWPOS done{hWnd,
                   pos.hwndInsertAfter,
                   w->windowRect.left,
                   w->windowRect.top,
                   Width(w->windowRect),
                   Height(w->windowRect),
                   pos.flags};
    if (!clientSized) done.flags |= SWP_NOSIZE;
    if (!clientMoved) done.flags |= SWP_NOMOVE;
    SendMessageW(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    return TRUE;
}

// ClientToScreen: from client coordinates to screen coordinates.
BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (!lpPoint) return Fail(ERROR_INVALID_PARAMETER);
    const POINT origin = ClientOriginOnScreen(w);
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
}

// ScreenToClient: from screen coordinates to client coordinates.
BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    Window* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    if (!lpPoint) return Fail(ERROR_INVALID_PARAMETER);
    const POINT origin = ClientOriginOnScreen(w);
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

// MapWindowPoints: from one window's client coordinates to another's (NULL: the screen).
// Returns the offset added, horizontal in the low word and vertical in the high word.
int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
    Window* from = hWndFrom ? FindOrFail(hWndFrom) : &Desktop();
    Window* to = hWndTo ? FindOrFail(hWndTo) : &Desktop();
    if (!from || !to) return 0;
    if (!lpPoints && cPoints > 0) {
        Fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const POINT a = ClientOriginOnScreen(from);
    const POINT b = ClientOriginOnScreen(to);
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    for (UINT i = 0; i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(static_cast<SHORT>(dx)),
                    static_cast<WORD>(static_cast<SHORT>(dy)));
}

// WindowFromPoint: the deepest visible window under a screen point; a disabled child
// gives its parent, and a window answering HTTRANSPARENT lets the point through.
HWND WINAPI WindowFromPoint(POINT Point) {
    const std::vector<HWND> tops = Windows().topLevels;
    for (HWND top : tops) {
        Window* w = FindWindowObject(top);
        if (!w || !(w->style & WS_VISIBLE) || !Contains(w->windowRect, Point)) continue;
        if (SendMessageW(top, WM_NCHITTEST, 0, PackPoint(Point.x, Point.y)) == HTTRANSPARENT)
            continue;
        return HitTestChildren(top, Point);
    }
    return nullptr;
}

// ChildWindowFromPoint: the first child in Z order containing a point of the parent's
// client area, hidden and disabled children included; the parent itself when none does.
HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
    return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL);
}

// ChildWindowFromPointEx: the same, skipping the kinds of children that flags name.
HWND WINAPI ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags) {
    Window* w = FindOrFail(hwnd);
    if (!w) return nullptr;
    if (!Contains(RECT{0, 0, Width(w->clientRect), Height(w->clientRect)}, pt)) return nullptr;
    const std::vector<HWND>& list = IsDesktop(w) ? Windows().topLevels : w->children;
    for (HWND child : list) {
        Window* c = FindWindowObject(child);
        if (!c) continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
        if (Contains(c->windowRect, pt)) return child;
    }
    return hwnd;
}

// ---- Per-window values -----------------------------------------------------------------

// GetWindowLongPtrW: GWLP_* values, or the window's extra bytes at a non-negative offset
// (ERROR_INVALID_INDEX and 0 past their end).
LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) {
    return GetWindowValue(hWnd, nIndex, sizeof(LONG_PTR));
}

// SetWindowLongPtrW: returns the previous value; GWL_STYLE and GWL_EXSTYLE send
// WM_STYLECHANGING and WM_STYLECHANGED around the change.
LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    return SetWindowValue(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

// GetWindowLongW: as GetWindowLongPtrW, with 32-bit values in the extra bytes.
LONG WINAPI GetWindowLongW(HWND hWnd, int nIndex) {
    return static_cast<LONG>(GetWindowValue(hWnd, nIndex, sizeof(LONG)));
}

// SetWindowLongW: as SetWindowLongPtrW, with 32-bit values in the extra bytes.
LONG WINAPI SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
    return static_cast<LONG>(SetWindowValue(hWnd, nIndex, dwNewLong, sizeof(LONG)));
}

// ---- Window text -----------------------------------------------------------------------

// GetWindowTextW: WM_GETTEXT to the window; a NULL buffer or nMaxCount ≤ 0 gives 0.
int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    if (!FindOrFail(hWnd)) {
        if (lpString && nMaxCount > 0) lpString[0] = 0;
        return 0;
    }
    if (!lpString || nMaxCount <= 0) return 0;
    lpString[0] = 0;
    const LRESULT copied = SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                        reinterpret_cast<LPARAM>(lpString));
    if (copied < 0) return 0;
    const int count = static_cast<int>(std::min<LRESULT>(copied, nMaxCount - 1));
    lpString[count] = 0;
    return count;
}

// GetWindowTextLengthW: WM_GETTEXTLENGTH to the window.
int WINAPI GetWindowTextLengthW(HWND hWnd) {
    if (!FindOrFail(hWnd)) return 0;
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

// SetWindowTextW: WM_SETTEXT with wParam 0; returns the window's answer.
BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    if (!FindOrFail(hWnd)) return FALSE;
    return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}
