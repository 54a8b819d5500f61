// The monitor's about box: its update address row is shown only when the installation sets an
// address, so the box never shows one that is not there.
#include "monitor/about_box.h"
#include "support/named_control.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace {

TEST(AboutBox, ShowsTheUpdateAddressRowOnlyWhenOneIsSet) {
    for (const QString& address : {QString(), QStringLiteral("https://maker.test/update")}) {
        QWidget form;
        form.resize(504, 335);
        int opened = 0;
        tzgm::monitor::BuildAboutBoxInto(
            form, address, [] {}, [&] { ++opened; });
        form.show();
        auto* website = tzgm::test::namedControl<QLabel>(form, "LabelWebsite");
        for (const char* row : {"Label8", "LabelWebsite", "BtnGoWeb"}) {
            EXPECT_EQ(tzgm::test::namedControl<QWidget>(form, row)->isVisible(), !address.isEmpty())
                << row << " with " << address.toStdString();
        }
        EXPECT_EQ(website->text(), address);
        EXPECT_TRUE(tzgm::test::namedControl<QWidget>(form, "Label6")->isVisible());
        if (!address.isEmpty()) {
            tzgm::test::namedControl<QAbstractButton>(form, "BtnGoWeb")->click();
            EXPECT_EQ(opened, 1);
        }
    }
}

} // namespace
