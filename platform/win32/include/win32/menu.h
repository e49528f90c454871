// Menus: menu handles, items, popup menus and the modal menu loop.
#pragma once

#include "win32/types.h"
