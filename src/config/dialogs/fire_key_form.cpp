/*
 * Edits the delay and the click count of a fire key in two limited number boxes. ShowFireKeyForm
 * puts the caller's record into the form, ShowFireKey brings boxes and record into agreement, and
 * from then on each valueChanged signal writes its value into the record. Closing the form commits
 * text still being typed before the record goes back to the caller.
 */
#include "config/dialogs/fire_key_form.h"
#include "uikit/dialogs/modal_run.h"

#include "core/input/nx_hook.h"
#include "uikit/dialogs/dialog_template.h"
#include "uikit/theme/theme.h"

#include <QSpinBox>

namespace tzgm::config {

namespace {

// The range is set before the value because QSpinBox clamps a value to the range in force, which
// ends at 99 by default.
QSpinBox* NumberBox(const QString& objectName, QWidget* parent, int minimum, int maximum,
                    int initial) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(objectName);
    box->setRange(minimum, maximum);
    box->setValue(initial);
    box->setSingleStep(1);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignCenter);
    // With keyboard tracking valueChanged comes while the user types, so the record follows the
    // typing.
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
    using T = uikit::DialogTemplate;
    const QRect content = T::ContentArea(size());
    auto* label =
        FormLabel(QStringLiteral("Label1"),
                  QStringLiteral("Setting for fire key delay and fire times."), this, 13, true);
    label->setGeometry(content.left(), content.top(), content.width(), 34);

    // The two values side by side, each named by the label on its left.
    constexpr int kLabelWidth = 98;
    constexpr QSize kBox(57, 41);
    const int row = content.top() + 50;
    auto* delayLabel =
        FormLabel(QStringLiteral("Label2"), QStringLiteral("Delay(ms):"), this, 15, true);
    delayLabel->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NBDELAY = NumberBox(QStringLiteral("NBDELAY"), this, kFireDelayMinimum, kFireDelayMaximum, 60);
    T::PlaceField(*delayLabel, kLabelWidth, *NBDELAY, kBox, QPoint(content.left(), row));
    auto* timesLabel =
        FormLabel(QStringLiteral("Label3"), QStringLiteral("Times:"), this, 15, true);
    timesLabel->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    NBTIMES = NumberBox(QStringLiteral("NBTIMES"), this, kFireTimesMinimum, kFireTimesMaximum, 2);
    // Starts far enough left that box, gap and label end at the content's right edge; the + 1 is
    // there because QRect::right() is left + width - 1.
    T::PlaceField(*timesLabel, kLabelWidth, *NBTIMES, kBox,
                  QPoint(content.right() + 1 - kBox.width() - T::FieldGap - kLabelWidth, row));

    // The form has no close glyph of its own; the template gives every dialog one.
    AddCloseOkCancel(QStringLiteral("BtnClose"), QStringLiteral("BitmapStateButton2"),
                     QStringLiteral("BitmapStateButton3"));

    nxHook = new TnxHook(this);
    nxHook->setObjectName(QStringLiteral("nxHook"));

    // Connected after the boxes got their initial 60 and 2, so those two numbers do not reach the
    // record by themselves.
    connect(NBDELAY, &QSpinBox::valueChanged, this, [this](int value) { // NBDELAYChange
        FFireKey.DelyValue = static_cast<Word>(value);
    });
    connect(NBTIMES, &QSpinBox::valueChanged, this, [this](int value) { // NBTIMESChange
        FFireKey.nLoopCount = static_cast<Word>(value);
    });
}

void TFrmFireKey::ShowFireKey() {
    // setValue can run the handlers that write FFireKey, so the values to show are read from a
    // copy.
    const TFIREKEYINFO shown = FFireKey;
    NBDELAY->setValue(shown.DelyValue);
    NBTIMES->setValue(shown.nLoopCount);
    // Stored explicitly because setValue sends no signal when the box does not change: with the
    // box at 10, a record delay of 5 is clamped to 10 silently, and only this line puts 10 into
    // the record.
    FFireKey.DelyValue = static_cast<Word>(NBDELAY->value());
    FFireKey.nLoopCount = static_cast<Word>(NBTIMES->value());
}

void TFrmFireKey::done(int result) {
    // The number boxes commit a typed value when they lose the focus; OK must see it too.
    NBDELAY->interpretText();
    // Must come before the dialog ends: interpretText can raise valueChanged, which updates the
    // record that ShowFireKeyForm reads after the modal run.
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
