// System metrics, the work area and the system colours.
#pragma once

#include "win32/types.h"
