#include "params/preset_record.h"
