#include "config/dialogs/fire_key_form.h"
#include "uikit/dialogs/modal_run.h"

#include "core/input/nx_hook.h"
#include "uikit/theme/theme.h"

#include <QSpinBox>

namespace tzgm::config {

namespace {

QSpinBox* NumberBox(const QString& objectName, QWidget* parent, int minimum, int maximum,
                    int initial) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(objectName);
    box->setRange(minimum, maximum);
    box->setValue(initial);
    box->setSingleStep(1);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignCenter);
    box->setKeyboardTracking(true);
    box->setFont(uikit::theme::NumberFont(16, true));
    box->setStyleSheet(QStringLiteral("QSpinBox { background: #0E1014; color: #E6E8EC; "
                                      "border: 1px solid #2A2E37; border-radius: 6px; }"
                                      "QSpinBox:focus { border-color: #00C2FF; }"));
    return box;
}

} // namespace

TFrmFireKey::TFrmFireKey(QWidget* owner) : FormDialog(owner, QSize(431, 233)) {
    setObjectName(QStringLiteral("FrmFireKey"));
    auto* label =
        FormLabel(QStringLiteral("Label1"),
                  QStringLiteral("Setting for fire key delay and fire times."), this, 13, true);
    label->setGeometry(17, 34, 396, 34);

    // The middle band (75 .. 156): "Delay(ms):" and its box at the left, the times at the right.
    auto* delayLabel =
        FormLabel(QStringLiteral("Label2"), QStringLiteral("Delay(ms):"), this, 15, true);
    delayLabel->SetAlignment(Qt::AlignCenter);
    delayLabel->setGeometry(0, 95, 98, 41);
    NBDELAY = NumberBox(QStringLiteral("NBDELAY"), this, kFireDelayMinimum, kFireDelayMaximum, 60);
    NBDELAY->setGeometry(98, 95, 57, 41);
    auto* timesLabel =
        FormLabel(QStringLiteral("Label3"), QStringLiteral("Times:"), this, 15, true);
    timesLabel->SetAlignment(Qt::AlignCenter);
    timesLabel->setGeometry(431 - 98, 95, 98, 41);
    NBTIMES = NumberBox(QStringLiteral("NBTIMES"), this, kFireTimesMinimum, kFireTimesMaximum, 2);
    NBTIMES->setGeometry(431 - 98 - 57, 95, 57, 41);

    (new StateButton(QStringLiteral("BitmapStateButton2"), QStringLiteral("OK"), this,
                     kModalResultOK))
        ->setGeometry(130, 233 - 77 + 20, 99, 30);
    (new StateButton(QStringLiteral("BitmapStateButton3"), QStringLiteral("Cancel"), this,
                     kModalResultCancel))
        ->setGeometry(227, 233 - 77 + 20, 90, 30);

    nxHook = new TnxHook(this);
    nxHook->setObjectName(QStringLiteral("nxHook"));

    connect(NBDELAY, &QSpinBox::valueChanged, this, [this](int value) { // NBDELAYChange
        FFireKey.DelyValue = static_cast<Word>(value);
    });
    connect(NBTIMES, &QSpinBox::valueChanged, this, [this](int value) { // NBTIMESChange
        FFireKey.nLoopCount = static_cast<Word>(value);
    });
}

void TFrmFireKey::ShowFireKey() {
    const TFIREKEYINFO shown = FFireKey;
    NBDELAY->setValue(shown.DelyValue);
    NBTIMES->setValue(shown.nLoopCount);
    FFireKey.DelyValue = static_cast<Word>(NBDELAY->value());
    FFireKey.nLoopCount = static_cast<Word>(NBTIMES->value());
}

void TFrmFireKey::done(int result) {
    // The number boxes commit a typed value when they lose the focus; OK must see it too.
    NBDELAY->interpretText();
    NBTIMES->interpretText();
    nxHook->StopRecordKeyboardSingleKey();
    FormDialog::done(result);
}

int ShowFireKeyForm(TFIREKEYINFO& AFireKey, QWidget* owner) {
    TFrmFireKey form(owner);
    form.FCreateByOther = true;
    form.FFireKey = AFireKey;
    form.ShowFireKey();
    const int result = uikit::RunModal(form);
    AFireKey = form.FFireKey;
    return result;
}

} // namespace tzgm::config
