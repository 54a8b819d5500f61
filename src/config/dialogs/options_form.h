#pragma once
// The Layerkey options dialog: which keys switch the mouse's button groups, whether the
// feature is on, and which groups may be chosen.
#include "config/dialogs/form_controls.h"
#include "core/records/profile_records.h"

class QCheckBox;
class QComboBox;

namespace tzgm::config {

class TOptionsForm : public FormDialog {
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget* owner = nullptr);

    TLayerkeyOptions FLayerkeyOptions{};

    // Load: the controls from FLayerkeyOptions; Save: FLayerkeyOptions from the controls.
    void LoadOptions();
    void SaveOptions();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QComboBox* ComboBoxShortCuts;
    QComboBox* ComboBoxEnableLayerkey;
    QCheckBox* CheckBoxGroup[4];
};

// Shows the dialog with a copy of the options; copies them back only on OK (1).
int ShowOptionsForm(TLayerkeyOptions& ALayerkeyOptions, QWidget* owner = nullptr);

} // namespace tzgm::config
