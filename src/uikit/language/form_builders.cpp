/*
 * Gathers the texts of registered forms. Registration only stores a builder; CollectFormTexts
 * later runs each builder between the start and end of a text collection, walks the forms it
 * returns and merges the results.
 */
#include "uikit/language/form_builders.h"

#include "uikit/language/nx_language.h"
#include "uikit/language/translate.h"

#include <algorithm>

namespace tzgm::uikit {

namespace {

QList<FormBuilderEntry>& Builders() {
    // A local static is made on first use, so registrations run by static objects in other source
    // files find the list ready.
    static QList<FormBuilderEntry> builders;
    return builders;
}

} // namespace

void RegisterFormBuilder(const QString& name, FormBuilder build) {
    Builders().append({name, std::move(build)});
}

const QList<FormBuilderEntry>& FormBuilders() {
    return Builders();
}

QStringList CollectFormTexts() {
    QStringList texts = TnxLanguage::DesignConstantTexts();
    TnxLanguage walker(nullptr, QString());
    for (const auto& entry : Builders()) {
        BeginTextCollection();
        std::vector<std::unique_ptr<QWidget>> forms = entry.build();
        for (const auto& form : forms) {
            walker.TranslateComponent(form.get(), texts, false);
        }
        texts += EndTextCollection();
    }
    std::sort(texts.begin(), texts.end());
    // unique() removes only neighbouring duplicates, so the sort must come first.
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return texts;
}

} // namespace tzgm::uikit
