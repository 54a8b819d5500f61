/*
 * Lets the user choose the layer-key shortcuts, switch the feature on or off and enable its
 * groups. The form works on its own copy of the options: LoadOptions moves the copy into the
 * controls and SaveOptions moves the controls back, turning list positions and check marks into
 * the stored numbers. ShowOptionsForm loads before the modal run and returns the copy to the
 * caller only after OK. The constructor lays the controls out from top to bottom with one running
 * y position.
 */
#include "config/dialogs/options_form.h"
#include "uikit/dialogs/modal_run.h"

#include "uikit/dialogs/dialog_template.h"
#include "uikit/language/translate.h"
#include "uikit/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLinearGradient>
#include <QPainter>
#include <QTabBar>

namespace tzgm::config {

using uikit::Translate;

namespace {

// Position of the right-hand entry in kShortCutTexts, used when a stored type is not in the list.
constexpr int kRightHandShortcuts = 1;

// The position in this list is the number stored in ShortCutsType, so a new order would change the
// meaning of stored options. A new entry also needs the upper bound 5 in LoadOptions raised, or it
// would be shown as the right-hand choice after loading.
const char* const kShortCutTexts[] = {
    "Win,Alt,Ctrl,Shift Key On The Left Hand",
    "Win,Alt,Ctrl,Shift Key On The Right Hand",
    "F1,F2,F3,F4 Keys",
    "F9,F10,F11,F12 Keys",
    "Alt+1,Alt+2,Alt+3,Alt+4 Combo Keys",
    "Alt+F1,Alt+F2,Alt+F3,Alt+F4 Combo Keys",
};

QComboBox* DropDown(const QString& objectName, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setFont(uikit::theme::FormFont(QStringLiteral("Tahoma"), 12));
    box->setStyleSheet(
        QStringLiteral("QComboBox { background: #1C1F26; color: #E6E8EC; border: 1px solid #2A2E37;"
                       " border-radius: 6px; padding: 2px 8px; }"
                       "QComboBox:hover { background: #262A33; }"
                       "QComboBox QAbstractItemView { background: #1C1F26; color: #E6E8EC;"
                       " selection-background-color: #00C2FF; selection-color: #0E1014; }"));
    return box;
}

} // namespace

TOptionsForm::TOptionsForm(QWidget* owner) : FormDialog(owner, QSize(432, 511)) {
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(Translate(QStringLiteral("Gaming Options")));

    auto* tabs = new QTabBar(this);
    tabs->setObjectName(QStringLiteral("TabControl1"));
    tabs->addTab(Translate(QStringLiteral("Layerkey Options")));
    using T = uikit::DialogTemplate;
    // The tab stands in the title row, left of the close glyph.
    tabs->setGeometry(T::Margin, T::GlyphInset, 260, 28);
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { background: #1C1F26; color: #00C2FF;"
                                       " border-bottom: 2px solid #00C2FF; padding: 4px 12px; }"));

    const QRect content = T::ContentArea(size());
    const int x = content.left();
    const int width = content.width();
    int y = content.top() + 8;
    // heading and body both move the shared y, so the order of the calls is the layout. The first
    // heading stands at content.top() + 8, its text at + 34 (24 high plus a gap of 2), and the
    // first list at + 130 (92 high plus a gap of 4).
    auto heading = [&](const QString& name, const QString& text) {
        auto* label = FormLabel(name, text, this, 15, true);
        label->setGeometry(x, y, width, 24);
        y += 26;
    };
    auto body = [&](const QString& name, const QString& text, int height) {
        auto* label = FormLabel(name, text, this, 12);
        label->SetAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(x, y, width, height);
        y += height + 4;
    };

    heading(QStringLiteral("LabelLayerkeyOptions"), QStringLiteral("Shortcuts Options"));
    body(QStringLiteral("Label1"),
         QStringLiteral("Layerkey function is a convenient and practical feature for this gaming "
                        "mouse, which allows you quickly switching mouse button setting that "
                        "stored in the memory, we have prepared a variety of shortcuts for "
                        "switching, you can choose your own way."),
         92);
    ComboBoxShortCuts = DropDown(QStringLiteral("ComboBoxShortCuts"), this);
    for (const char* text : kShortCutTexts) {
        ComboBoxShortCuts->addItem(Translate(QString::fromLatin1(text)));
    }
    ComboBoxShortCuts->setMaxVisibleItems(6);
    ComboBoxShortCuts->setCurrentIndex(1);
    ComboBoxShortCuts->setGeometry(x, y, width, 28);
    y += 40;

    heading(QStringLiteral("Label2"), QStringLiteral("Disable Feature"));
    body(QStringLiteral("Label3"),
         QStringLiteral("You can disable the Layerkey feature,default setting is enabled."), 36);
    ComboBoxEnableLayerkey = DropDown(QStringLiteral("ComboBoxEnableLayerkey"), this);
    // The first entry means enabled, so index 0 stands for EnableFeature 1 and index 1 for 0;
    // LoadOptions and SaveOptions both turn the number round.
    ComboBoxEnableLayerkey->addItem(Translate(QStringLiteral("Yes,enable this feature.")));
    ComboBoxEnableLayerkey->addItem(Translate(QStringLiteral("No,disable this feature.")));
    ComboBoxEnableLayerkey->setGeometry(x, y, width, 28);
    y += 40;

    heading(QStringLiteral("Label4"), QStringLiteral("Group Options"));
    body(QStringLiteral("Label5"),
         QStringLiteral("You can disable/enable some groups for your favor."), 20);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(Translate(QStringLiteral("Group %1").arg(i + 1)), this);
        box->setObjectName(QStringLiteral("CheckBoxGroup%1").arg(i + 1));
        box->setFont(uikit::theme::FormFont(QStringLiteral("Tahoma"), 12));
        box->setChecked(true);
        // Two columns and two rows: i % 2 picks the column and i / 2 the row, so Group 4 (i = 3)
        // lands in the right column, 28 pixels below the first row.
        box->setGeometry(x + (i % 2) * (width / 2), y + (i / 2) * 28, width / 2 - 8, 24);
        CheckBoxGroup[i] = box;
    }
    // Group 1 shows its state only; the user cannot change it.
    CheckBoxGroup[0]->setEnabled(false);

    auto* close = AddCloseGlyph(QStringLiteral("BtnClose"));
    T::PlaceTitleGlyphs(*this, {close});

    auto* defaults =
        new StateButton(QStringLiteral("BSBTNDEFAULTS"), QStringLiteral("Defaults"), this);
    defaults->SetStyleLookup(QStringLiteral("MyStateBtnOptions"));
    connect(defaults, &QAbstractButton::clicked, this, [this] { // BSBTNDEFAULTSClick
        // Every field is 1: right-hand shortcuts, feature enabled, all four groups on. This
        // changes the form's copy and its controls; the caller sees it only if the user then
        // presses OK.
        FLayerkeyOptions = TLayerkeyOptions{1, 1, 1, 1, 1, 1};
        LoadOptions();
    });
    // Given no modal result, so that the handler ends the form itself, after SaveOptions has
    // filled the record ShowOptionsForm reads.
    auto* ok = new StateButton(QStringLiteral("bsbtnOK"), QStringLiteral("OK"), this);
    ok->SetStyleLookup(QStringLiteral("MyStateBtnOptions"));
    connect(ok, &QAbstractButton::clicked, this, [this] { // bsbtnOKClick, then modal result 1
        SaveOptions();
        done(kModalResultOK);
    });
    // Ends the form through its modal result and skips SaveOptions.
    auto* cancel = new StateButton(QStringLiteral("BitmapStateButton2"), QStringLiteral("Cancel"),
                                   this, kModalResultCancel);
    cancel->SetStyleLookup(QStringLiteral("MyStateBtnOptions"));
    T::PlaceButtons(*this, {ok, cancel}, {defaults});
    SetDefaultButton(ok);
}

void TOptionsForm::LoadOptions() {
    const auto& o = FLayerkeyOptions;
    // A type outside 0..5 is shown as the right-hand entry: a stored 7 selects index 1, and OK
    // then stores 1.
    ComboBoxShortCuts->setCurrentIndex(
        o.ShortCutsType >= 0 && o.ShortCutsType <= 5 ? o.ShortCutsType : kRightHandShortcuts);
    // Only exactly 1 counts as enabled, here and for the groups below; a stored 2 shows as
    // disabled and becomes 0 when saved.
    ComboBoxEnableLayerkey->setCurrentIndex(o.EnableFeature == 1 ? 0 : 1);
    const Integer groups[4] = {o.EnableGroup1, o.EnableGroup2, o.EnableGroup3, o.EnableGroup4};
    for (int i = 0; i < 4; ++i) {
        CheckBoxGroup[i]->setChecked(groups[i] == 1);
    }
}

// Reads Group 1 as well, although its box is disabled: it keeps the state LoadOptions or the
// constructor gave it.
void TOptionsForm::SaveOptions() {
    auto& o = FLayerkeyOptions;
    o.ShortCutsType = ComboBoxShortCuts->currentIndex();
    o.EnableFeature = ComboBoxEnableLayerkey->currentIndex() == 0 ? 1 : 0;
    // Pointers in the same order as the groups in LoadOptions, so box i writes the field it was
    // loaded from.
    Integer* groups[4] = {&o.EnableGroup1, &o.EnableGroup2, &o.EnableGroup3, &o.EnableGroup4};
    for (int i = 0; i < 4; ++i) {
        *groups[i] = CheckBoxGroup[i]->isChecked() ? 1 : 0;
    }
}

void TOptionsForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(0.48, QColor(0x02, 0x61, 0x22));
    gradient.setColorAt(1, Qt::black);
    // The gradient covers the whole form, so it has to be painted before the frame. At a height of
    // 511 its green is strongest near y = 245 and fades to black at both ends.
    painter.fillRect(rect(), gradient);
    uikit::theme::PaintDialogFrame(painter, QRectF(rect()), FooterHeight(), false);
}

int ShowOptionsForm(TLayerkeyOptions& ALayerkeyOptions, QWidget* owner) {
    TOptionsForm form(owner);
    form.FCreateByOther = true;
    form.FLayerkeyOptions = ALayerkeyOptions;
    form.LoadOptions();
    const int result = uikit::RunModal(form);
    // After Cancel or a close the caller's options stay as they were, even if Defaults was
    // pressed.
    if (result == kModalResultOK) {
        ALayerkeyOptions = form.FLayerkeyOptions;
    }
    return result;
}

} // namespace tzgm::config
