// The window manager's own shared parts: the window and class tables and the helpers that
// its three files (window_classes.cpp, window_tree.cpp, window_positions.cpp) use of each
// other. The rest of the Win32 layer includes window_manager.h, never this file.
#pragma once

#include <unicode/uchar.h>

#include <cstdint>
#include <map>
#include <string_view>

#include "failure.h"
#include "window_manager.h"

namespace win32::internal::wm {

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
        m_slots[slot].window = nullptr;
        m_slots[slot].nextFree = kNoSlot;
        if (m_lastFree == kNoSlot) {
            m_firstFree = static_cast<WORD>(slot);
        } else {
            m_slots[m_lastFree].nextFree = static_cast<WORD>(slot);
        }
        m_lastFree = static_cast<WORD>(slot);
    }

    // The window of a handle given out and not released, once it is attached; else null. A
    // handle names its slot, so finding its window takes no search.
    Window* Find(HWND hwnd) const noexcept {
        const size_t slot = SlotOf(hwnd);
        return slot < m_slots.size() ? m_slots[slot].window : nullptr;
    }
    // Makes a handle given out name its window until it is released.
    void Attach(HWND hwnd, Window* window) noexcept {
        const size_t slot = SlotOf(hwnd);
        if (slot < m_slots.size()) m_slots[slot].window = window;
    }

private:
    struct Slot {
        Window* window = nullptr;  // the window of the slot's handle, while it is in use
        WORD uniqueness = 0;       // of the latest handle given out from the slot
        WORD nextFree = kNoSlot;
        bool used = false;
    };

    // The slot of a handle in use, else a value past every slot.
    size_t SlotOf(HWND hwnd) const noexcept {
        const auto value = reinterpret_cast<UINT_PTR>(hwnd);
        const UINT_PTR word = value & 0xFFFF;
        if (word < kFirstSlotWord || (word - kFirstSlotWord) % 2 != 0) return kSlotCount;
        const size_t slot = (word - kFirstSlotWord) / 2;
        if (slot >= m_slots.size() || !m_slots[slot].used ||
            value >> 16 != static_cast<UINT_PTR>(m_slots[slot].uniqueness))
            return kSlotCount;
        return slot;
    }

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

struct ClassTable {
    std::vector<std::unique_ptr<WindowClass>> classes;
    bool systemRegistered = false;
};

inline UINT_PTR HandleValue(HWND hwnd) noexcept {
    return reinterpret_cast<UINT_PTR>(hwnd);
}
inline HWND MakeHandle(UINT_PTR value) noexcept {
    return reinterpret_cast<HWND>(value);
}

// The window of a handle; for a stale or foreign handle nullptr, with the last error set.
inline Window* FindOrFail(HWND hwnd) noexcept {
    Window* window = FindWindowObject(hwnd);
    return window ? window : Fail<Window*>(ERROR_INVALID_WINDOW_HANDLE);
}

// window_tree.cpp
WindowTable& Windows();
Window& Desktop();
bool IsDesktop(const Window* window) noexcept;
// The list of siblings a window lives in: its parent's children, or the top-level list.
std::vector<HWND>* SiblingList(Window* window) noexcept;
void Unlink(Window* window) noexcept;
void NotifyParent(HWND hwnd, UINT event);
void FreeWindow(HWND hwnd) noexcept;
void MarkDestroying(Window* w) noexcept;
// WM_DESTROY goes to a window before its children.
void SendDestroy(HWND hwnd);
// WM_NCDESTROY goes to the children first and to the window last; then the handle is stale.
void SendNcDestroyAndFree(HWND hwnd);
// An overlapped window: top-level, not a pop-up. These are never smaller than the
// system's minimum window size.
bool IsOverlapped(DWORD style) noexcept;
bool IsInSubtree(HWND root, HWND hwnd) noexcept;
// The focus and the capture leave a window that goes away (and its descendants).
void ReleaseFocusAndCapture(HWND hwnd);
// The focus leaves a window that is hidden (or holds it in a descendant): to the parent of
// a child window, to nobody from a top-level one.
void FocusLeavesHidden(HWND hwnd);

// window_classes.cpp
ClassTable& Classes();
// The lowest atom from 0xC000 that no registered class holds, or 0 when all are taken.
ATOM FreeAtom();
// Class names compare unit by unit with simple case folding.
WCHAR FoldCase(WCHAR c) noexcept;
bool EqualNoCase(std::u16string_view a, std::u16string_view b) noexcept;
// A class named by string or by atom (MAKEINTATOM), or nullptr.
WindowClass* LookUpClass(LPCWSTR name);
// The atoms of the predefined classes that dialog templates name by ordinal.
ATOM SystemAtomFor(std::u16string_view name) noexcept;
WindowClass* AddClass(const WNDCLASSEXW& wc, ATOM atom, bool system);
void EnsureSystemClasses();
LONG_PTR ReadExtra(const Window* w, int index, size_t size) noexcept;
LONG_PTR WriteExtra(Window* w, int index, size_t size, LONG_PTR value) noexcept;
LONG_PTR GetWindowValue(HWND hwnd, int index, size_t extraSize);
// GWL_STYLE / GWL_EXSTYLE: the window sees the change before and after it is made.
LONG_PTR ChangeStyle(HWND hwnd, int index, DWORD value);
LONG_PTR SetWindowValue(HWND hwnd, int index, LONG_PTR value, size_t extraSize);
ULONG_PTR ClassValue(const WindowClass* cls, int index) noexcept;
bool HasWindowsOf(const WindowClass* cls) noexcept;

// window_positions.cpp
int Width(const RECT& r) noexcept;
int Height(const RECT& r) noexcept;
bool Contains(const RECT& r, POINT p) noexcept;
LPARAM PackPoint(int x, int y) noexcept;
WPARAM SizeKind(const Window* window) noexcept;
// Sends WM_SIZE and WM_MOVE with the window's present client area.
void SendSizeAndMove(HWND hwnd, bool size, bool move);
// Lets the window compute its client area for a window rectangle (WM_NCCALCSIZE).
void CalculateClientArea(HWND hwnd, bool withParams);
// Invalidates the part of a child's parent that the child covers (it is drawn over it);
// a child's window rectangle is already in its parent's client coordinates.
void InvalidateParentUnder(const Window* window);
// Shows or hides a window (the common part of ShowWindow and creation with WS_VISIBLE).
void SetShown(HWND hwnd, bool show);
// The deepest visible, enabled window under a screen point below `hwnd`, skipping
// windows that answer WM_NCHITTEST with HTTRANSPARENT.
HWND HitTestChildren(HWND hwnd, POINT screen);
// Top-level windows with WS_EX_TOPMOST stay above all others, in their own order.
void KeepTopmostFirst(std::vector<HWND>& list);
void ReorderSibling(Window* w, HWND insertAfter);

}  // namespace win32::internal::wm
