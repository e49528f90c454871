// Painting speed on the headless display, with the real main dialog (template 102):
//   BM_FirstDialogInProcess  the first dialog of a process, from nothing to painted: fonts
//                            found and opened, resources read, every window painted once
//   BM_DialogStartToReady    the same once the process has warmed up (goal: 50 ms or less)
//   BM_DialogFullRepaint     every window of the dialog invalidated, erased and painted
//                            again (goal: 2 ms or less)
//   BM_DialogRepaintAndFrame the repaint and the frame a person sees (surface + caret)
#include <afxwin.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <vector>

#include "PalimpAppDlg.h"
#include "win32/host.h"

namespace {

void Pump() {
    MSG msg;
    for (int i = 0; i < 100000 && PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); ++i)
        if (!AfxPumpMessage()) break;
}

void Headless() {
    setenv("PALIMP_DISPLAY", "headless", 1);
}

void OpenAndPaint(benchmark::State& state) {
    Headless();
    for (auto _ : state) {
        auto dialog = std::make_unique<CPalimpAppDlg>();
        if (!dialog->Create(IDD_PALIMPAPP_DIALOG)) {
            state.SkipWithError("the dialog could not be created");
            return;
        }
        Pump();  // until every window is painted
        benchmark::DoNotOptimize(dialog->m_hWnd);
        state.PauseTiming();
        dialog->DestroyWindow();
        dialog.reset();
        win32host::ResetDesktop();
        state.ResumeTiming();
    }
}

void BM_FirstDialogInProcess(benchmark::State& state) {
    OpenAndPaint(state);
}
BENCHMARK(BM_FirstDialogInProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DialogStartToReady(benchmark::State& state) {
    OpenAndPaint(state);
}
BENCHMARK(BM_DialogStartToReady)->Unit(benchmark::kMillisecond);

void Repaint(benchmark::State& state, bool frame) {
    Headless();
    CPalimpAppDlg dialog;
    if (!dialog.Create(IDD_PALIMPAPP_DIALOG)) {
        state.SkipWithError("the dialog could not be created");
        return;
    }
    Pump();
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    for (auto _ : state) {
        RedrawWindow(dialog.m_hWnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        if (frame) win32host::ReadWindowPixels(dialog.m_hWnd, pixels, width, height);
        benchmark::DoNotOptimize(pixels.data());
    }
    dialog.DestroyWindow();
    win32host::ResetDesktop();
}

void BM_DialogFullRepaint(benchmark::State& state) {
    Repaint(state, false);
}
BENCHMARK(BM_DialogFullRepaint)->Unit(benchmark::kMicrosecond);

void BM_DialogRepaintAndFrame(benchmark::State& state) {
    Repaint(state, true);
}
BENCHMARK(BM_DialogRepaintAndFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
