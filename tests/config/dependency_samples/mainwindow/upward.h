#pragma once
// One fault: start-up is above the window.
#include "config/app/config_program.h"
#include "config/pages/config_pages_view.h"
