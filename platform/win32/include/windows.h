// The Win32 API subset that the program and its framework use, for hosts that are not
// Windows. Names, types and values are Win32's; the implementation is this project's.
#pragma once

#ifdef RC_INVOKED
// The resource compiler sees only the constants a resource script uses.
#include "win32/styles.h"
#include "win32/messages.h"
#include "win32/version.h"
#include "win32/resource_loading.h"
#else
#include "win32/types.h"
#include "win32/error.h"
#include "win32/messages.h"
#include "win32/styles.h"
#include "win32/window.h"
#include "win32/message_queue.h"
#include "win32/input.h"
#include "win32/clipboard.h"
#include "win32/global_memory.h"
#include "win32/string_functions.h"
#include "win32/module.h"
#include "win32/system_metrics.h"
#include "win32/menu.h"
#include "win32/dialog.h"
#include "win32/resource_loading.h"
#include "win32/gdi.h"
#include "win32/version.h"
#endif
