#pragma once
// The single-key dialog: records one key, any key of the keyboard, for a button.
#include "config/dialogs/form_controls.h"
#include "core/records/profile_records.h"

#include <QString>

class QLineEdit;

namespace tzgm {
class TnxHook;
}

namespace tzgm::config {

class TFrmSingleKey : public FormDialog {
    Q_OBJECT
public:
    explicit TFrmSingleKey(QWidget* owner = nullptr);

    TSINGLEKEYINFO FSingleKey{};

    // Fills the display from FSingleKey.
    void ShowKey();
    TnxHook& Hook() const { return *nxHook; }

    void done(int result) override; // FormClose: the recording ends with the form

protected:
    void showEvent(QShowEvent* event) override; // FormShow: the recording starts

private:
    void nxHookRecordKeyboardSingleKey(int Key, int AKeyExtended, const QString& SingleKeyString,
                                       bool& ABlocked);

    QLineEdit* TextSingle;
    TnxHook* nxHook;
};

// Shows the dialog with a copy of the key and copies the dialog's key back whatever the
// result; 1 for OK, 2 for Cancel or close. The caller takes the key only on 1.
int ShowSingleKeyForm(TSINGLEKEYINFO& ASingleKey, QWidget* owner = nullptr);

} // namespace tzgm::config
