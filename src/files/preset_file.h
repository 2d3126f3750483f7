// Reading and writing preset files.
#pragma once

#include "params/preset_record.h"
