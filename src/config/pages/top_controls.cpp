/*
 * Builds the top band of the pages and keeps its version label and language box in step with
 * ConfigPages. Choices in the language box and clicks on the options button go to ConfigPages;
 * ShowLanguage brings the entries and the current choice back from PageView. Either Build or
 * BuildHiddenControls must run before ShowLanguage, which uses FLanguageBox without a test.
 */
#include "config/pages/top_controls.h"

#include "config/pages/config_pages.h"
#include "config/pages/page_builders.h"
#include "config/pages/page_controls.h"
#include "uikit/theme/theme.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalBlocker>

namespace tzgm::config {

namespace theme = uikit::theme;

TopControls::TopControls(ConfigPages& Pages) : FPages(Pages) {}

QWidget* TopControls::Build() {
    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("LayoutTop"));
    top->setGeometry(0, 0, 620, 64);
    MakeLabel(top, QStringLiteral("LabelProductName"), QStringLiteral("Q5 Gaming Mouse"),
              {20, 6, 260, 24}, 18, true)
        ->hide();
    FLabelVersion = MakeLabel(top, QStringLiteral("LabelVersion"),
                              QStringLiteral("Driver Version: 1.1 Firmware Version:3.2"),
                              {20, 22, 300, 20}, 12);
    SetTextColour(FLabelVersion, theme::TextSecondary());
    BuildHiddenControls(top);
    return top;
}

// Build calls this for its own band, but it also works alone on another parent. FLabelVersion then
// stays null, which is why ShowLanguage tests it.
void TopControls::BuildHiddenControls(QWidget* Top) {
    MakeLabel(Top, QStringLiteral("LabelMouseConfigurations"),
              QStringLiteral("Mouse Configurations"), {20, 30, 260, 20})
        ->hide();
    FLanguageBox = new QComboBox(Top);
    FLanguageBox->setObjectName(QStringLiteral("PopupBoxLanguage"));
    FLanguageBox->setGeometry(360, 18, 140, 26);
    FLanguageBox->hide();
    auto* options = MakeButton(Top, QStringLiteral("BSBTNOPTIONS"), QStringLiteral("Options"),
                               {510, 18, 90, 26}, QStringLiteral("MyBtn"), false);
    options->hide();
    connect(options, &QAbstractButton::clicked, this, [this] { FPages.EditLayerkeyOptions(); });
    connect(FLanguageBox, &QComboBox::currentIndexChanged, this,
            [this](int item) { FPages.LanguageBoxChanged(item); });
}

void TopControls::ShowLanguage() {
    const PageView& view = FPages.View();
    {
        // Clearing a combo box or adding the first entry to an empty one moves its current index,
        // which would otherwise reach LanguageBoxChanged as if the user had chosen a language.
        const QSignalBlocker block(FLanguageBox);
        if (FLanguageBox->count() != view.LanguageItems.size()) {
            FLanguageBox->clear();
            FLanguageBox->addItems(view.LanguageItems);
        }
        // An index past the last entry selects nothing: item 5 of 3 entries becomes -1.
        FLanguageBox->setCurrentIndex(view.LanguageItem < FLanguageBox->count() ? view.LanguageItem
                                                                                : -1);
    }
    if (FLabelVersion != nullptr) {
        // The width follows the text the label holds now, so a new text has to be set before this
        // call.
        const QFontMetrics version(FLabelVersion->font());
        FLabelVersion->resize(version.horizontalAdvance(FLabelVersion->text()) + 20,
                              FLabelVersion->height());
    }
    // The form keeps the drop-down hidden: measuring its text would load a font nothing else
    // shows, at a cost start-up feels.
    if (!FLanguageBox->isHidden()) {
        // With no choice made, the first entry sets the width. An empty box yields an empty text
        // and so a width of 54, the two margins alone.
        const QString boxText = FLanguageBox->currentIndex() >= 0 ? FLanguageBox->currentText()
                                                                  : FLanguageBox->itemText(0);
        FLanguageBox->resize(QFontMetrics(FLanguageBox->font()).horizontalAdvance(boxText) + 30 +
                                 24,
                             FLanguageBox->height());
    }
}

} // namespace tzgm::config
