// Hooks of the platform for hosts that are not Windows: things that tests, tools and the
// program's start-up need and that have no Win32 name (not part of the API).
#pragma once

#include "display/backend.h"
#include "win32/types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The environment chooses the display: PALIMP_DISPLAY=headless keeps every window in
// memory, PALIMP_DISPLAY=sdl opens real windows; without it, real windows where a display
// is (DISPLAY or WAYLAND_DISPLAY), else headless. PALIMP_STATE_FILE=path makes the
// platform rewrite that file, whenever it presents the windows, with a line for each shown
// window (class, control id, window and client rectangles on the screen, text) and for each
// item of an open popup menu (position, rectangle, text): a record of the last state.
namespace win32host {

// Destroys every window, empties the clipboard, unregisters the program's window classes
// and resets the state of every module (queue, focus, timers, key state): a fresh desktop,
// as each test starts with. Window handles stay unique: none is ever handed out again.
void ResetDesktop();

// Makes a backend the display of the process in place of the one the environment chose
// (null: a headless one). Real input turns caret blinking and the desktop clipboard on.
void UseDisplayBackend(std::unique_ptr<display::Backend> backend);

// Writes the pixels of a window as a PNG file: the whole surface of a top-level window,
// or a child's part of its top-level window's surface (its window rectangle). Paints
// whatever is waiting to be painted first. False for a stale handle or a failed write.
bool WriteWindowPng(HWND hwnd, const char* path);

// The same pixels as WriteWindowPng, as 0xAARRGGBB values in rows from the top: what a
// person sees, the caret included. False for a stale handle.
bool ReadWindowPixels(HWND hwnd, std::vector<uint32_t>& pixels, int& width, int& height);

// Turns the blinking of the caret on or off. With blinking off a shown caret stays drawn,
// so that pictures do not depend on the time they were taken. Off by default under the
// headless display, on under a real one.
void SetCaretBlinking(bool blinking) noexcept;
bool IsCaretBlinking() noexcept;

// Called when a message loop would wait and nothing can arrive (the headless display,
// no timer pending). It may queue input (SendInput, PostMessageW) and returns whether it
// did; when it queued nothing the loop raises std::runtime_error instead of hanging.
using IdleHandler = std::function<bool()>;
void SetIdleHandler(IdleHandler handler);

}  // namespace win32host
