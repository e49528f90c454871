// The framework's extensions; everything this program uses is in afxwin.h.
#pragma once

#include "afxwin.h"
