// Peak heap of a paste and its record: an undoable control (CPalimp) in a single-line and in a
// multi-line EDIT control with no text limit pastes 1 MiB and 100 MiB of UTF-16 text from the
// clipboard; the plain EDIT control's figure for 100 MiB shows the Edit class's share. The
// clipboard's own block is not on the heap counted here (it is global memory), so the figure is
// what the paste costs above what the clipboard holds. Goal: the peak stays within four times the
// pasted text's bytes.
#include <benchmark/benchmark.h>

#include <afxwin.h>

#include <cstring>
#include <memory>
#include <string>

#include "Palimp.h"
#include "bench_window.h"
#include "heap_count.h"

namespace {

void PutTextOnClipboard(size_t nUnits) {
    if (!::OpenClipboard(NULL)) return;
    ::EmptyClipboard();
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, (nUnits + 1) * sizeof(WCHAR));
    if (hMem != NULL) {
        auto* p = static_cast<WCHAR*>(::GlobalLock(hMem));
        for (size_t i = 0; i < nUnits; ++i)
            p[i] = static_cast<WCHAR>(i % 64 == 63 ? '\n' : i % 64 == 62 ? '\r' : 'a' + i % 26);
        p[nUnits] = 0;
        ::GlobalUnlock(hMem);
        if (!::SetClipboardData(CF_UNICODETEXT, hMem)) ::GlobalFree(hMem);
    }
    ::CloseClipboard();
}

// state.range(0): bytes of UTF-16 text on the clipboard; state.range(1): 1 for multi-line;
// state.range(2): 1 for the undoable control, 0 for the plain EDIT control (the Edit class's
// share).
void BM_PastePeakHeap(benchmark::State& state) {
    const size_t nBytes = static_cast<size_t>(state.range(0));
    const bool bMultiLine = state.range(1) != 0;
    const bool bPalimp = state.range(2) != 0;
    const size_t nUnits = nBytes / sizeof(WCHAR);
    // A single-line control takes the clipboard's first line only: the text is one line there.
    PutTextOnClipboard(nUnits);
    if (!bMultiLine) {
        ::OpenClipboard(NULL);
        HANDLE hData = ::GetClipboardData(CF_UNICODETEXT);
        auto* p = static_cast<WCHAR*>(::GlobalLock(hData));
        for (size_t i = 0; i < nUnits; ++i)
            if (p[i] == '\r' || p[i] == '\n') p[i] = ' ';
        ::GlobalUnlock(hData);
        ::CloseClipboard();
    }
    double dRatio = 0;
    size_t nPasted = 0;
    for (auto _ : state) {
        HWND hParent = bench_window::CreateParent();
        const DWORD dwStyle =
            bMultiLine ? ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL : ES_AUTOHSCROLL;
        HWND hEdit = bench_window::CreateEdit(hParent, _T(""), dwStyle);
        ::SendMessageW(hEdit, EM_LIMITTEXT, 0, 0);
        std::unique_ptr<CPalimp> pPalimp;
        if (bPalimp) {
            pPalimp = std::make_unique<CPalimp>();
            pPalimp->SubclassWindow(hEdit);
        }
        const long long nBefore = bench_heap::g_nLiveBytes;
        bench_heap::g_nPeakBytes = nBefore;
        ::SendMessageW(hEdit, WM_PASTE, 0, 0);
        const long long nPeak = bench_heap::g_nPeakBytes - nBefore;
        nPasted = static_cast<size_t>(::GetWindowTextLengthW(hEdit));
        dRatio = static_cast<double>(nPeak) / static_cast<double>(nPasted * sizeof(WCHAR));
        state.counters["peak_MiB"] = static_cast<double>(nPeak) / (1024.0 * 1024.0);
        ::DestroyWindow(hParent);
        pPalimp.reset();
    }
    state.counters["pasted_units"] = static_cast<double>(nPasted);
    state.counters["peak_per_pasted_byte"] = dRatio;
}

}  // namespace

BENCHMARK(BM_PastePeakHeap)
    ->Args({1 << 20, 0, 1})
    ->Args({1 << 20, 1, 1})
    ->Args({100 << 20, 0, 1})
    ->Args({100 << 20, 1, 1})
    ->Args({100 << 20, 0, 0})
    ->Args({100 << 20, 1, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
