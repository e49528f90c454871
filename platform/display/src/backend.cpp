#include "display/backend.h"
