// A display backend presents the pixels of top-level windows and turns a person's keys
// and mouse into events. It knows nothing of windows or messages: the Win32 layer above
// draws every window into a frame and turns events into input.
#pragma once

#include <cstdint>

namespace display {

}  // namespace display
