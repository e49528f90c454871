// A small fixture for the GDI tests: a shown top-level window without a frame (its client
// area is its whole surface, white until painted) whose WM_PAINT runs a test's painter,
// a fresh desktop after each test, and pixel helpers.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "win32/host.h"

namespace gdi_test {

inline std::function<void(HWND, HDC, const PAINTSTRUCT&)>& Painter() {
    static std::function<void(HWND, HDC, const PAINTSTRUCT&)> painter;
    return painter;
}

inline std::vector<UINT>& Messages() {
    static std::vector<UINT> messages;
    return messages;
}

inline LRESULT CALLBACK PaintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Messages().push_back(message);
    if (message == WM_PAINT && Painter()) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        Painter()(hwnd, hdc, ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

constexpr const WCHAR* kClass = u"GdiTestWindow";
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Painter() = nullptr;
        Messages().clear();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = PaintingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        wc.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&wc), 0);
        top_ = Window(nullptr, RECT{0, 0, 200, 150}, WS_POPUP | WS_VISIBLE);
        ASSERT_NE(top_, nullptr);
        UpdateWindow(top_);  // its first painting, so that later drawing is not erased
    }

    void TearDown() override {
        Painter() = nullptr;
        win32host::ResetDesktop();
    }

    static HWND Window(HWND parent, RECT r, DWORD style, DWORD exStyle = 0) {
        return CreateWindowExW(exStyle, kClass, u"", style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, parent, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
    }

    // The colour of a pixel of the top-level window, as a person sees it (caret included).
    COLORREF Seen(int x, int y) const {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        if (!win32host::ReadWindowPixels(top_, pixels, w, h) || x < 0 || y < 0 || x >= w || y >= h)
            return CLR_INVALID;
        const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

    // The pixels of the top-level window's area, read once (the DCs of these tests draw at
    // the window's origin).
    std::vector<COLORREF> Snapshot(HDC, RECT area) const {
        std::vector<uint32_t> pixels;
        int w = 0, h = 0;
        win32host::ReadWindowPixels(top_, pixels, w, h);
        std::vector<COLORREF> out;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) {
                    out.push_back(CLR_INVALID);
                    continue;
                }
                const uint32_t p = pixels[static_cast<size_t>(y) * w + x];
                out.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
            }
        return out;
    }

    // The bounding box of every pixel of an area that is not `background`.
    RECT Ink(HDC hdc, RECT area, COLORREF background = kWhite) const {
        const std::vector<COLORREF> pixels = Snapshot(hdc, area);
        const int width = area.right - area.left;
        RECT box{area.right, area.bottom, area.left, area.top};
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (pixels[i] == background) continue;
            const LONG x = area.left + static_cast<LONG>(i % width);
            const LONG y = area.top + static_cast<LONG>(i / width);
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
        return box;
    }

    HWND top_ = nullptr;
};

}  // namespace gdi_test
