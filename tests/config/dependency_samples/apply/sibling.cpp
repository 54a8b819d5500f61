// One fault: the macro manager shares the level of Apply.
#include "config/apply/apply_sequence.h"
#include "config/macro/macro_events.h"
#include "config/state/config_state.h"
