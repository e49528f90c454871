// Generic-text mappings: this is a Unicode-only build, so TCHAR is WCHAR.
#pragma once

#include "win32/types.h"

#ifndef _T
#define __T(x) u##x
#define _T(x) __T(x)
#define _TEXT(x) __T(x)
#endif
