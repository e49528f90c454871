// The window frame: the caption's close box, and the edges of child windows.
//
// A press on the close box runs a small tracking loop, as the system does for the boxes
// of the caption: the window holds the mouse capture, mouse input is consumed by the loop
// (other messages are dispatched as usual), the box looks pushed in while the pointer is
// over it, and the release decides. Released over the box, the window receives
// WM_SYSCOMMAND(SC_CLOSE); released elsewhere, nothing happens.
#include "window_frame.h"

#include <windowsx.h>

#include "gdi_paint.h"
#include "window_manager.h"

namespace win32::internal {
namespace {

HWND g_pressedCloseBox = nullptr;  // the window whose close box is pushed in

void ShowCloseBoxPressed(HWND hwnd, bool pressed) {
    HWND next = pressed ? hwnd : nullptr;
    if (g_pressedCloseBox == next) return;
    g_pressedCloseBox = next;
    if (IsWindow(hwnd)) PaintNonClient(hwnd);
}

bool IsMouseMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= 0x00A9);
}

// The screen point of a mouse message: client messages carry client coordinates of
// their window, non-client ones screen coordinates.
POINT ScreenPointOf(const MSG& msg) {
    POINT pt{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) ClientToScreen(msg.hwnd, &pt);
    return pt;
}

bool OverCloseBox(HWND hwnd, POINT screen) {
    LPARAM lp = MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(screen.x)),
                           static_cast<WORD>(static_cast<SHORT>(screen.y)));
    return SendMessageW(hwnd, WM_NCHITTEST, 0, lp) == HTCLOSE;
}

}  // namespace

// WM_NCLBUTTONDOWN on HTCLOSE: tracks the press; SC_CLOSE when released over the box
LRESULT FrameNcLButtonDown(HWND hwnd, WPARAM hitTest, LPARAM screenPoint) {
    if (hitTest != HTCLOSE || !IsWindow(hwnd)) return 0;
    SetCapture(hwnd);
    ShowCloseBoxPressed(hwnd, true);
    bool released = false;
    POINT where{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
    MSG msg{};
    while (IsWindow(hwnd) && GetCapture() == hwnd) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
            break;
        }
        if (got == -1) break;
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) {
            where = ScreenPointOf(msg);
            released = true;
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE)
            ShowCloseBoxPressed(hwnd, OverCloseBox(hwnd, ScreenPointOf(msg)));
        if (IsMouseMessage(msg.message)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (IsWindow(hwnd) && GetCapture() == hwnd) ReleaseCapture();
    ShowCloseBoxPressed(hwnd, false);
    if (released && IsWindow(hwnd) && OverCloseBox(hwnd, where)) {
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE,
                     MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(where.x)),
                                static_cast<WORD>(static_cast<SHORT>(where.y))));
    }
    return 0;
}

// Whether the close box of the window is being pressed
void FrameMoveLoop(HWND hwnd, bool byMouse) {
    if (!IsWindow(hwnd) || (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD)) return;
    RECT start{};
    GetWindowRect(hwnd, &start);
    SendMessageW(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    // The pointer goes to the middle of the caption, where a person would take the window.
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    POINT grip{(start.left + start.right) / 2,
               start.top + GetSystemMetrics(SM_CYFIXEDFRAME) + caption / 2};
    SetCursorPos(grip.x, grip.y);
    POINT offset{grip.x - start.left, grip.y - start.top};
    bool done = false;
    auto moveTo = [&](int x, int y) {
        RECT now{};
        GetWindowRect(hwnd, &now);
        RECT proposed{x, y, x + (now.right - now.left), y + (now.bottom - now.top)};
        SendMessageW(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&proposed));
        SetWindowPos(hwnd, nullptr, proposed.left, proposed.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    while (!done && IsWindow(hwnd)) {
        MSG msg{};
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            RECT now{};
            GetWindowRect(hwnd, &now);
            int dx = 0, dy = 0;
            switch (msg.wParam) {
                case VK_LEFT:
                    dx = -8;
                    break;
                case VK_RIGHT:
                    dx = 8;
                    break;
                case VK_UP:
                    dy = -8;
                    break;
                case VK_DOWN:
                    dy = 8;
                    break;
                case VK_RETURN:
                    done = true;
                    break;
                case VK_ESCAPE:
                    moveTo(start.left, start.top);
                    done = true;
                    break;
                default:
                    break;
            }
            if (dx || dy) {
                moveTo(now.left + dx, now.top + dy);
                GetWindowRect(hwnd, &now);
                SetCursorPos(now.left + offset.x, now.top + offset.y);
            }
        } else if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            // key releases and characters belong to the loop too
        } else if (IsMouseMessage(msg.message)) {
            const POINT at = ScreenPointOf(msg);
            if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
                // Started from the keyboard, the window goes by the keys alone: a pointer
                // that the desktop reports as a window closes must not take it elsewhere.
                if (byMouse) moveTo(at.x - offset.x, at.y - offset.y);
            } else if (msg.message != WM_MOUSEWHEEL) {
                done = true;  // a click keeps the window where it is
            }
        } else {
            DispatchMessageW(&msg);
        }
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

bool IsCloseBoxPressed(HWND hwnd) noexcept {
    return hwnd != nullptr && hwnd == g_pressedCloseBox;
}

// The non-client edges of a child window
void PaintChildEdges(HWND hwnd) {
    Window* w = FindWindowObject(hwnd);
    if (w == nullptr || w->parent == nullptr) return;
    bool border = (w->style & WS_BORDER) != 0;
    bool staticEdge = (w->exStyle & WS_EX_STATICEDGE) != 0;
    bool clientEdge = (w->exStyle & WS_EX_CLIENTEDGE) != 0;
    if (!border && !staticEdge && !clientEdge) return;
    int width = w->windowRect.right - w->windowRect.left;
    int height = w->windowRect.bottom - w->windowRect.top;
    RECT client{w->clientRect.left - w->windowRect.left, w->clientRect.top - w->windowRect.top,
                w->clientRect.right - w->windowRect.left, w->clientRect.bottom - w->windowRect.top};
    HDC dc = GetWindowDC(hwnd);
    if (dc == nullptr) return;
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    RECT r{0, 0, width, height};
    if (border) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    if (staticEdge) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if (clientEdge) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    ReleaseDC(hwnd, dc);
}

}  // namespace win32::internal
