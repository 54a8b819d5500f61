#pragma once
// The fire-key dialog: the delay between the clicks of a fire key and how many it fires.
#include "config/dialogs/form_controls.h"
#include "core/records/profile_records.h"

class QSpinBox;

namespace tzgm {
class TnxHook;
}

namespace tzgm::config {

inline constexpr int kFireDelayMinimum = 10;
inline constexpr int kFireDelayMaximum = 5000;
inline constexpr int kFireTimesMinimum = 1;
inline constexpr int kFireTimesMaximum = 30;

class TFrmFireKey : public FormDialog {
    Q_OBJECT
public:
    explicit TFrmFireKey(QWidget* owner = nullptr);

    TFIREKEYINFO FFireKey{};

    // The boxes show the record, each limited to its range; the record then takes what the
    // boxes show, so the two agree from the start.
    void ShowFireKey();
    void done(int result) override;

private:
    QSpinBox* NBDELAY;
    QSpinBox* NBTIMES;
    TnxHook* nxHook;
};

int ShowFireKeyForm(TFIREKEYINFO& AFireKey, QWidget* owner = nullptr);

} // namespace tzgm::config
