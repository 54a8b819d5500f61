#pragma once
// One fault: a folder that has no level yet.
#include "config/state/config_state.h"
