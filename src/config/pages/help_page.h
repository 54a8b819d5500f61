#pragma once
// The help page: the hardware and software versions, the update and company websites with a
// button that opens each, and the service number.
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

namespace tzgm::config {

class ConfigPages;

// The help page's addresses and number. A row whose value is empty is left out (its title,
// value and link button hidden): the page shows no address or number nobody answers.
struct HelpPageSettings {
    QString UpdateWebsite;
    QString CompanyWebsite;
    QString ServiceCall;
};

// The values this installation was built with; none by default.
HelpPageSettings InstalledHelpPageSettings();

class HelpPage : public QObject {
    Q_OBJECT
public:
    HelpPage(ConfigPages& Pages, const HelpPageSettings& Help);

    // The page, parentless: its place is the caller's.
    QWidget* Build();

private:
    ConfigPages& FPages;
    HelpPageSettings FHelp;
    QLabel* FLabelWebsite = nullptr;
    QLabel* FLabelCompanyWebsite = nullptr;
};

} // namespace tzgm::config
