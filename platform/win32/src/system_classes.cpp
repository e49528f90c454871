// The table of predefined window classes: one registration call per class, made once by
// the window manager before the first class lookup.
#include "system_classes.h"

namespace win32::internal {

void RegisterButtonClass();     // button_class.cpp
void RegisterDialogClass();     // dialog_manager.cpp
void RegisterEditClass();       // edit_class.cpp
void RegisterPopupMenuClass();  // popup_menu_class.cpp

// Each predefined class's file provides its Register…Class function; add the call here.
void RegisterSystemClasses() {
    RegisterButtonClass();
    RegisterDialogClass();
    RegisterEditClass();
    RegisterPopupMenuClass();
}

}  // namespace win32::internal
