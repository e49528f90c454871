// What the tests of the framework, the control and the program share about the MFC side:
// running queued messages through the framework's own loop.
#pragma once

#include <afxwin.h>

namespace test_support {

// Runs every queued message through AfxPumpMessage (PreTranslateMessage, translation,
// dispatch) until the queue is empty or the loop is told to quit. Bounded, because a due
// timer keeps the queue from ever looking empty.
inline void PumpFrameworkMessages() {
    MSG msg;
    for (int i = 0; i < 10000 && ::PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE); ++i)
        if (!AfxPumpMessage()) break;
}

}  // namespace test_support
