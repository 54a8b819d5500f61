// A file beside the folders stands above them all.
#include "config/app/config_program.h"
#include "config/state/config_state.h"
