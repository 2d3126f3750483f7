#include "params/oscillator_bank.h"
