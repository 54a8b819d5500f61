#include "open_editor.h"

#include "uikit/language/form_builders.h"

#include <QFileInfo>

namespace tzgm::langedit {

std::unique_ptr<TnxLanguageDesignForm> OpenLanguageEditor(uikit::TnxLanguage* language,
                                                          const QString& fileName, QString* error) {
    if (QFileInfo::exists(fileName) && !language->LoadFromFile(fileName, error)) {
        return nullptr;
    }
    // Collected before the editor exists: a program's form that switches its language while
    // it is built walks every registered form, and the editor's own captions and grid tips
    // would be taken for texts of the programs.
    const QStringList texts = uikit::CollectFormTexts();
    auto form = std::make_unique<TnxLanguageDesignForm>(language, fileName);
    form->AddCollectedTexts(texts);
    return form;
}

} // namespace tzgm::langedit
