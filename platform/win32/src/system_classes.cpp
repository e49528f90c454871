#include "system_classes.h"

namespace win32::internal {

void RegisterButtonClass();  // button_class.cpp
void RegisterDialogClass();  // dialog_manager.cpp

// Each predefined class's file provides its Register…Class function; add the call here.
void RegisterSystemClasses() {
    RegisterButtonClass();
    RegisterDialogClass();
}

}  // namespace win32::internal
