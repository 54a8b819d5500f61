// Shots of the translation editor on the shipped nx.local: ten languages, paged to the last
// one added, with a few rows translated and the rest waiting greyed; and the text list of
// Simplified Chinese open over it.
#include "shots.h"

#include "language_design_form.h"

#include "uikit/language/locale_lists.h"
#include "uikit/language/nx_language.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>

namespace tzgm::shots {
namespace {

using langedit::TnxLanguageDesignForm;
using uikit::TnxLanguage;

int ComboRowOf(const char* id) {
    const auto& list = uikit::LanguageNamesByLangID();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].key == QLatin1String(id)) {
            return i;
        }
    }
    return -1;
}

int RowOf(const QTableWidget* grid, const QString& source) {
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, 0)->text() == source) {
            return row;
        }
    }
    return 0;
}

// The editor with seven languages added to the file's three; the last added is selected.
void AddSevenLanguages(TnxLanguageDesignForm& form) {
    for (const char* id : {"040c", "0410", "0411", "0412", "0419", "0c0a", "0407"}) {
        form.AddLanguage(ComboRowOf(id));
    }
    QTableWidget* german = form.gridAt(form.tabs()->currentIndex());
    const std::pair<const char*, const char*> typed[] = {
        {"Acceleration", "Beschleunigung"},
        {"Actions", "Aktionen"},
        {"Advanced", "Erweitert"},
        {"Apply", "Übernehmen"},
        {"Backward", "Zurück"},
        {"Basic", "Grundlegend"},
    };
    for (const auto& [source, translation] : typed) {
        german->item(RowOf(german, QString::fromUtf8(source)), 1)
            ->setText(QString::fromUtf8(translation));
    }
    const int about = RowOf(german, QStringLiteral("About Gaming Mouse Driver"));
    german->scrollToItem(german->item(about, 0), QAbstractItemView::PositionAtTop);
    german->setCurrentCell(RowOf(german, QStringLiteral("BREATHING SPEED")), 1);
}

void PagesShot(const QDir& out) {
    TnxLanguage language(nullptr, TnxLanguage::LanguageFilePath());
    TnxLanguageDesignForm form(&language, QString());
    form.move(20, 20);
    form.show();
    AddSevenLanguages(form);
    Save(Compose(&form, {}), out, QStringLiteral("langedit-pages"));
}

void TextListShot(const QDir& out) {
    TnxLanguage language(nullptr, TnxLanguage::LanguageFilePath());
    TnxLanguageDesignForm form(&language, QString());
    form.move(20, 20);
    form.show();
    AddSevenLanguages(form);
    form.SelectTab(1);
    form.OpenTextList();
    Settle();
    form.memo()->verticalScrollBar()->setValue(28);
    Save(Compose(&form, {form.textListPopup()}), out, QStringLiteral("langedit-text-list"));
    form.textListPopup()->reject();
}

} // namespace

TZGM_SHOT("langedit", [](const QDir& out) {
    PagesShot(out);
    TextListShot(out);
});

} // namespace tzgm::shots
