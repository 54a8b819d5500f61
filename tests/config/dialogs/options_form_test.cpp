/*
 * Drives the options dialog from inside its modal loop. ShowOptionsForm does not return until its
 * form closes, so each test first arms answerNextModal with the clicks to make, then makes the
 * call. Afterwards it checks the returned code and the caller's options record.
 */
#include "config/dialogs/options_form.h"

#include "modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>

#include <cstring>

namespace tzgm::test {
namespace {

using namespace config;

// The starting values of shortcuts, enable and group1Enabled differ from what the test expects, so
// a callback that never ran cannot pass.
struct Shown {
    int shortcuts = -1;
    int enable = -1;
    bool groups[4] = {};
    bool group1Enabled = true;
};

Shown shownBy(QDialog& form) {
    Shown s;
    s.shortcuts = child<QComboBox>(form, "ComboBoxShortCuts").currentIndex();
    s.enable = child<QComboBox>(form, "ComboBoxEnableLayerkey").currentIndex();
    for (int i = 0; i < 4; ++i) {
        s.groups[i] =
            child<QCheckBox>(form, ("CheckBoxGroup" + std::to_string(i + 1)).c_str()).isChecked();
    }
    s.group1Enabled = child<QCheckBox>(form, "CheckBoxGroup1").isEnabled();
    return s;
}

TEST(OptionsForm, OutOfRangeValuesShowAndStoreTheirFallbacks) {
    TLayerkeyOptions options{7, 2, 0, 2, 1, 1};
    Shown shown;
    answerNextModal([&](QDialog& form) {
        shown = shownBy(form);
        child<QAbstractButton>(form, "bsbtnOK").click();
    });
    EXPECT_EQ(ShowOptionsForm(options), 1);
    EXPECT_EQ(shown.shortcuts, 1);
    // The combo index is not the stored value: index 1 here goes with an EnableFeature of 0 after
    // OK.
    EXPECT_EQ(shown.enable, 1);
    EXPECT_FALSE(shown.groups[0]);
    EXPECT_FALSE(shown.groups[1]);
    EXPECT_TRUE(shown.groups[2]);
    EXPECT_FALSE(shown.group1Enabled);
    EXPECT_EQ(options.ShortCutsType, 1);
    EXPECT_EQ(options.EnableFeature, 0);
    EXPECT_EQ(options.EnableGroup1, 0);
    EXPECT_EQ(options.EnableGroup2, 0);
    EXPECT_EQ(options.EnableGroup3, 1);
}

TEST(OptionsForm, DefaultsThenOKSetsEverythingOnAndCancelChangesNothing) {
    TLayerkeyOptions options{-1, 0, 0, 0, 0, 0};
    answerNextModal([&](QDialog& form) {
        child<QAbstractButton>(form, "BSBTNDEFAULTS").click();
        child<QAbstractButton>(form, "bsbtnOK").click();
    });
    EXPECT_EQ(ShowOptionsForm(options), 1);
    const TLayerkeyOptions allOn{1, 1, 1, 1, 1, 1};
    // Comparing bytes covers the whole record, whichever fields it has.
    EXPECT_EQ(std::memcmp(&options, &allOn, sizeof options), 0);

    const TLayerkeyOptions before{3, 0, 1, 0, 1, 0};
    options = before;
    // The form is edited twice before it is cancelled, so an edit written straight into the
    // caller's record would show in the comparison below.
    answerNextModal([&](QDialog& form) {
        child<QAbstractButton>(form, "BSBTNDEFAULTS").click();
        child<QComboBox>(form, "ComboBoxShortCuts").setCurrentIndex(5);
        child<QAbstractButton>(form, "BitmapStateButton2").click();
    });
    EXPECT_EQ(ShowOptionsForm(options), 2);
    EXPECT_EQ(std::memcmp(&options, &before, sizeof options), 0);
}

} // namespace
} // namespace tzgm::test
