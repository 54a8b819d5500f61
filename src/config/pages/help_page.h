#pragma once
// The help page: the hardware and software versions, the update and company websites with a
// button that opens each, and the service number.
#include <QObject>
#include <QString>

class QLabel;
class QWidget;

namespace tzgm::config {

class ConfigPages;

// The help page's addresses and number: settings of the installation.
struct HelpPageSettings {
    QString UpdateWebsite = QStringLiteral("https://www.example.com/download");
    QString CompanyWebsite = QStringLiteral("https://www.example.com");
    QString ServiceCall = QStringLiteral("+1 000 000 0000");
};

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
