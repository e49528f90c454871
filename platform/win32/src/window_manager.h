// The window manager's model, shared by the files of the Win32 layer (not part of the API).
//
// Every window is a Window object owned by the window table and addressed by its HWND; a
// freed handle's slot is reused only with a new uniqueness count, so that a stale handle is
// recognised and answered with Win32's failure result. Top-level windows live in screen
// coordinates; a child's rectangles are in its parent's client coordinates. The window
// manager itself is window_classes.cpp, window_tree.cpp and window_positions.cpp.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace win32::internal {

struct Surface;  // the pixels of a top-level window (gdi)

struct WindowClass {
    ATOM atom = 0;
    std::u16string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::u16string menuName;
    std::vector<BYTE> classExtra;
    bool system = false;  // one of the predefined classes (Edit, Button, #32768, #32770)
};

// One of a window's standard scroll bars (SetScrollInfo): range, page, position, and the
// position of the thumb while it is dragged.
struct ScrollBarState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
};

struct Window {
    HWND handle = nullptr;
    std::uint64_t creation = 0;  // creation order: handles are reused, so they do not give it
    const WindowClass* windowClass = nullptr;
    HWND parent = nullptr;       // the parent of a child window; null for a top-level window
    HWND owner = nullptr;        // the owner of a top-level window
    std::vector<HWND> children;  // in Z order, top first (creation order for siblings)
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG_PTR id = 0;  // a child's control id, or the HMENU of a top-level window
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<BYTE> extra;  // cbWndExtra bytes, reached with non-negative indexes
    std::u16string text;      // the text that DefWindowProcW keeps

    RECT windowRect{};  // the whole window: screen coordinates (top level) or parent client
    RECT clientRect{};  // the client area, in the same coordinates as windowRect
    RECT normalRect{};  // the window rectangle to go back to when a maximised window restores

    HICON iconBig = nullptr;  // WM_SETICON
    HICON iconSmall = nullptr;
    HMENU systemMenu = nullptr;  // GetSystemMenu, made on first request

    // Painting: the part of the client area that needs painting, in client coordinates.
    RECT updateRect{};
    bool needsPaint = false;
    bool needsErase = false;
    bool paintInProgress = false;
    std::shared_ptr<Surface> surface;  // top-level windows only

    bool destroying = false;  // DestroyWindow has begun: WM_DESTROY sent or under way

    ScrollBarState scrollBars[2];  // SB_HORZ and SB_VERT
    int scrollPressed = -1;        // the part of a scroll bar held down (see scroll_bars.h)
};

// The window of a handle, or nullptr for a null, stale or destroyed handle.
Window* FindWindowObject(HWND hwnd) noexcept;

// Every live window in creation order; used by painting and hit testing.
std::vector<HWND> AllWindows();

// The top-level ancestor of a window (itself when it is top level), or nullptr.
Window* TopLevelOf(Window* window) noexcept;

// The desktop window: it exists from the start and is never destroyed. The top-level
// windows are its children in the window tree (their parent field stays null).
Window* DesktopWindowObject() noexcept;

// Every top-level window in Z order, top first.
std::vector<HWND> TopLevelWindows();

// Screen coordinates of a window's client origin and of its window rectangle.
POINT ClientOriginOnScreen(const Window* window) noexcept;
RECT WindowRectOnScreen(const Window* window) noexcept;

// True when the window and every ancestor have WS_VISIBLE (IsWindowVisible).
bool IsShownOnScreen(const Window* window) noexcept;

// The first visible window that needs painting, parents before their children, among
// `filter` and its descendants (every window when filter is null); nullptr when none does.
// The message queue turns it into WM_PAINT when nothing else is waiting.
HWND NextWindowNeedingPaint(HWND filter = nullptr) noexcept;

// The predefined window classes register themselves the first time any class is looked
// up; each lives in its own file (edit_class.cpp, button_class.cpp, ...).
void RegisterSystemClass(const WNDCLASSEXW& wc);

// Computes a window's client rectangle from its window rectangle and styles, as the
// default WM_NCCALCSIZE does (border, dialog frame, caption, client edge).
RECT DefaultClientRect(const RECT& windowRect, DWORD style, DWORD exStyle) noexcept;

}  // namespace win32::internal
