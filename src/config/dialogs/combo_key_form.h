#pragma once
// The combination dialog: records modifiers with one or two keys for a button.
#include "config/dialogs/form_controls.h"
#include "core/records/profile_records.h"

class QLineEdit;

namespace tzgm {
class TnxHook;
}

namespace tzgm::config {

class TFrmCombo : public FormDialog {
    Q_OBJECT
public:
    explicit TFrmCombo(QWidget* owner = nullptr);

    TCOMBOKEYINFO FComboKey{};

    void ShowCombo();
    TnxHook& Hook() const { return *nxHook; }
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* TextCombo;
    TnxHook* nxHook;
};

// The opening text of a combination: the modifiers in GetModifierText's order, the first
// key's name and "+" with the second's; empty without a first key.
QString ComboKeyText(const TCOMBOKEYINFO& combo);

// As ShowSingleKeyForm, for a combination.
int ShowComboKeyForm(TCOMBOKEYINFO& AComboKey, QWidget* owner = nullptr);

} // namespace tzgm::config
