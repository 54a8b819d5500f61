#pragma once
// One fault: the state is the lowest folder.
#include "config/dialogs/form_controls.h"
#include "config/state/config_state.h"
#include "core/records/profile_records.h"
