// Generic-text mappings: this is a Unicode-only build, so TCHAR is WCHAR.
#pragma once

#include "win32/types.h"
