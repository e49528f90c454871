// The predefined window classes (Edit, Button, the popup-menu class #32768 and the dialog
// class #32770). Each lives in a file of its own and is registered once, the first time
// any class is looked up.
#pragma once

namespace win32::internal {

// Registers every predefined class; called once by the window manager.
void RegisterSystemClasses();

}  // namespace win32::internal
