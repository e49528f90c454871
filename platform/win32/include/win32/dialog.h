// The dialog manager: dialog templates, modal and modeless dialogs, dialog units and the
// dialog keyboard interface.
#pragma once

#include "win32/types.h"
