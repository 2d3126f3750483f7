#include "params/sequencer_patterns.h"
