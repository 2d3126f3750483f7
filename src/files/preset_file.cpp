#include "files/preset_file.h"
