#pragma once
// Two faults: the macro manager above the dialogs, once by name and once by a relative path.
#include "../macro/macro_form.h"
#include "config/macro/macro_list.h"
#include "form_controls.h"
#include <QString>
