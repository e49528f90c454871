// The seam between the clipboard and a desktop's clipboard (not part of the API).
//
// A desktop backend installs a bridge; without one the clipboard lives only in this
// process. When a window opens the clipboard, the bridge may hand over text that another
// program put on the desktop's clipboard; when the clipboard is closed after it was
// changed, its CF_UNICODETEXT (if any) goes to the desktop.
#pragma once

#include <string>

namespace win32::internal {

struct ClipboardBridge {
    // Fills `text` and returns true when the desktop holds text that this process did not
    // put there since its last push; the clipboard then holds that text alone.
    bool (*pullText)(std::u16string& text) = nullptr;
    // Receives the clipboard's text after a change (up to its first NUL).
    void (*pushText)(const std::u16string& text) = nullptr;
};

// Installs a bridge (nullptr removes it). The bridge must outlive its installation.
void InstallClipboardBridge(const ClipboardBridge* bridge) noexcept;

}  // namespace win32::internal
