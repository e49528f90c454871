// The benchmarks' windows: a visible top-level parent and the EDIT control under it.
#pragma once

#include <afxwin.h>

namespace bench_window {

// A visible 640x480 parent. Its class is registered once and kept: registering one for every
// control would use up the class atoms in a long run.
inline HWND CreateParent() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.lpszClassName = _T("PalimpBenchParent");
    WNDCLASSEXW registered = {};
    registered.cbSize = sizeof(registered);
    if (!::GetClassInfoExW(NULL, wc.lpszClassName, &registered)) ::RegisterClassExW(&wc);
    return ::CreateWindowExW(0, wc.lpszClassName, _T("bench"), WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                             0, 640, 480, NULL, NULL, NULL, NULL);
}

// A visible 600x400 EDIT child of hParent with the given text and edit styles.
inline HWND CreateEdit(HWND hParent, LPCWSTR pszText, DWORD dwEditStyle) {
    return ::CreateWindowExW(0, _T("Edit"), pszText, WS_CHILD | WS_VISIBLE | dwEditStyle, 0, 0, 600,
                             400, hParent, NULL, NULL, NULL);
}

}  // namespace bench_window
