// The GDI subset: device contexts over window surfaces, painting, brushes, fonts, text
// and carets.
#pragma once

#include "win32/types.h"
