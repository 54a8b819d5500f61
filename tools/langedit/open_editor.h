#pragma once
// How the editor program opens a language file: the file's languages, and every text the
// programs' forms show added to its source list.
#include "language_design_form.h"

#include <memory>

namespace tzgm::langedit {

// Loads fileName into language when the file exists and opens the editor on it, saving back
// to fileName. Null with *error when the file cannot be read.
std::unique_ptr<TnxLanguageDesignForm> OpenLanguageEditor(uikit::TnxLanguage* language,
                                                          const QString& fileName, QString* error);

} // namespace tzgm::langedit
