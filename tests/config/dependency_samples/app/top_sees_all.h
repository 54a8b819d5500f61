#pragma once
// Start-up stands above every folder: none of these counts.
#include "config/apply/apply_sequence.h"
#include "config/dialogs/options_form.h"
#include "config/macro/macro_form.h"
#include "config/mainwindow/main_window.h"
#include "config/pages/config_pages.h"
#include "config/state/config_state.h"
