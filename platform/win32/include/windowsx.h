// Message cracker helpers: the signed coordinates packed into a mouse message's lParam.
#pragma once

#include "win32/types.h"

#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
