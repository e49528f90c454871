// Resources of the program's compiled resource script: finding, loading and locking them,
// strings and icons.
#pragma once

#include "win32/types.h"
