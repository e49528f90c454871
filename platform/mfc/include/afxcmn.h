// The framework's common-control classes; this program uses only the common
// controls' initialisation, which commctrl.h declares.
#pragma once

#include "afxwin.h"
