#include "system_classes.h"

namespace win32::internal {

// Each predefined class's file provides its Register…Class function; add the call here.
void RegisterSystemClasses() {}

}  // namespace win32::internal
