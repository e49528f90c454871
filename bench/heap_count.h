// The benchmark binary's heap accounting (its replacement of the global operator new): the bytes
// live now and the most that were live at once since the peak was last set back.
#pragma once

namespace bench_heap {
extern long long g_nLiveBytes;
extern long long g_nPeakBytes;
}  // namespace bench_heap
