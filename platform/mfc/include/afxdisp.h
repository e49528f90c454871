// The framework's automation support; AfxEnableControlContainer is declared in
// afxwin.h.
#pragma once

#include "afxwin.h"
