#pragma once
// Two faults: the window and start-up are above the pages; the dialogs and the state are not.
#include "config/app/config_program.h"
#include "config/dialogs/message_dialog.h"
#include "config/mainwindow/main_window.h"
#include "config/state/config_state.h"
