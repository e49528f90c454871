// The framework's extended user interface; here only its application class.
#pragma once

#include "afxwinappex.h"
