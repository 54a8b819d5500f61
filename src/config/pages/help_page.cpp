/*
 * Builds the help tab as a panel of fixed captions and three configurable rows: the update
 * address, the company address and the service number. The values come in as a HelpPageSettings,
 * are copied by the constructor and are turned into labels by Build, which also hides the rows
 * that have no value. A click on a link button hands the label's current text to
 * ConfigPages::OpenHelpLink, which decides whether the address may be opened.
 */
#include "config/pages/help_page.h"

#include "config/pages/config_pages.h"
#include "config/pages/page_builders.h"
#include "config/pages/page_controls.h"

#include <QLabel>

#include <array>

namespace tzgm::config {

// The three values are macros fixed at build time and read as UTF-8; one defined as an empty
// string makes Build hide its row.
HelpPageSettings InstalledHelpPageSettings() {
    return {QString::fromUtf8(TZGM_SUPPORT_UPDATE_WEBSITE),
            QString::fromUtf8(TZGM_SUPPORT_COMPANY_WEBSITE),
            QString::fromUtf8(TZGM_SUPPORT_SERVICE_CALL)};
}

// The settings are copied, so the caller's may be temporary; Pages is kept by reference and must
// outlive this object.
HelpPage::HelpPage(ConfigPages& Pages, const HelpPageSettings& Help) : FPages(Pages), FHelp(Help) {}

QWidget* HelpPage::Build() {
    auto* page = new PagePanel;
    page->setObjectName(QStringLiteral("TabItemHelp"));
    MakeLabel(page, QStringLiteral("LabelHardwareSoftware"),
              QStringLiteral("Hardware & Software Information:"), {20, 20, 360, 22}, 14, true);
    MakeLabel(page, QStringLiteral("LabelHardwareCore"), QStringLiteral("Hardware Core:3.2"),
              {20, 50, 360, 20});
    MakeLabel(page, QStringLiteral("LabelSoftwareCore"), QStringLiteral("Software Core:1.1"),
              {20, 74, 360, 20});
    QLabel* updateTitle =
        MakeLabel(page, QStringLiteral("LabelUpdateTitle"),
                  QStringLiteral("Software Update Website:"), {20, 112, 360, 22}, 14, true);
    FLabelWebsite = new QLabel(page);
    ShowValueText(FLabelWebsite, FHelp.UpdateWebsite);
    FLabelWebsite->setObjectName(QStringLiteral("LabelWebsite"));
    FLabelWebsite->setGeometry(20, 140, 300, 20);
    auto* update = MakeButton(page, QStringLiteral("BSBTNGOUPDATE"), QString(), {330, 136, 50, 28},
                              QStringLiteral("MyLinkBtn"), false);
    MakeLabel(page, QStringLiteral("LabelHelpTitle"), QStringLiteral("Help & Support:"),
              {420, 20, 360, 22}, 14, true);
    QLabel* help = MakeLabel(page, QStringLiteral("LabelHelpText"),
                             QStringLiteral("The help contains the mouse properties and useful "
                                            "information that you want to know."),
                             {420, 50, 360, 44});
    help->setWordWrap(true);
    QLabel* companyTitle =
        MakeLabel(page, QStringLiteral("LabelCompanyTitle"), QStringLiteral("Company Website:"),
                  {420, 112, 360, 22}, 14, true);
    FLabelCompanyWebsite = new QLabel(page);
    ShowValueText(FLabelCompanyWebsite, FHelp.CompanyWebsite);
    FLabelCompanyWebsite->setObjectName(QStringLiteral("LabelCompanyWebsite"));
    FLabelCompanyWebsite->setGeometry(420, 140, 300, 20);
    auto* company = MakeButton(page, QStringLiteral("BSBTNGOCOMPANYWEBSITE"), QString(),
                               {730, 136, 50, 28}, QStringLiteral("MyLinkBtn"), false);
    QLabel* serviceTitle =
        MakeLabel(page, QStringLiteral("LabelServiceTitle"), QStringLiteral("Service Call:"),
                  {420, 180, 360, 22}, 14, true);
    auto* phone = new QLabel(page);
    ShowValueText(phone, FHelp.ServiceCall);
    phone->setObjectName(QStringLiteral("LabelServiceCall"));
    phone->setGeometry(420, 208, 300, 20);
    // The table points into FHelp and is used only within this call. The service number has no
    // link button, so its third place is null and the loop skips it.
    const std::array<std::pair<const QString*, std::array<QWidget*, 3>>, 3> rows{{
        {&FHelp.UpdateWebsite, {updateTitle, FLabelWebsite, update}},
        {&FHelp.CompanyWebsite, {companyTitle, FLabelCompanyWebsite, company}},
        {&FHelp.ServiceCall, {serviceTitle, phone, nullptr}},
    }};
    // Positions are absolute, so hiding a row moves nothing: without a company address the places
    // at y 112 to 140 stay blank and the service row remains at 180. An explicit hide also holds
    // when the panel itself is shown later.
    for (const auto& [value, widgets] : rows) {
        for (QWidget* w : widgets) {
            if (w != nullptr && value->isEmpty()) {
                w->hide();
            }
        }
    }
    connect(update, &QAbstractButton::clicked, this,
            [this] { FPages.OpenHelpLink(FLabelWebsite->text()); });
    connect(company, &QAbstractButton::clicked, this,
            [this] { FPages.OpenHelpLink(FLabelCompanyWebsite->text()); });
    return page;
}

} // namespace tzgm::config
