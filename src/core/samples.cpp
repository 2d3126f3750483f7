#include "core/murmitron_core.h"
