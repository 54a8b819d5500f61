#pragma once
// The controls of the pages' top area: the product name and the version, and the language
// drop-down and the options button the form keeps hidden.
#include <QObject>

class QComboBox;
class QLabel;
class QWidget;

namespace tzgm::config {

class ConfigPages;

class TopControls : public QObject {
    Q_OBJECT
public:
    explicit TopControls(ConfigPages& Pages);

    // The whole area, parentless and placed at the top of the 819 x 595 frame.
    QWidget* Build();
    // Only the hidden controls, in a window's own top band.
    void BuildHiddenControls(QWidget* Top);
    // The language drop-down's entries and choice, and the version's width for its text.
    void ShowLanguage();

private:
    ConfigPages& FPages;
    QLabel* FLabelVersion = nullptr;
    QComboBox* FLanguageBox = nullptr;
};

} // namespace tzgm::config
