// The screenshot tool renders the kit's pieces into readable pictures of the right sizes.
#include "support/child_process.h"
#include "support/scoped_environment.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tzgm::test {
namespace {

TEST(Screenshots, TheToolWritesEveryPictureOfTheKit) {
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    ScopedEnvironmentVariable platform("QT_QPA_PLATFORM", QByteArray("offscreen"));
    // Font libraries keep caches for the life of a process; that is no leak of ours.
    ScopedEnvironmentVariable asan("ASAN_OPTIONS", QByteArray("detect_leaks=0"));
    QString output;
    const int code =
        runProgram(QStringLiteral(TZGM_BIN_DIR "/tzgm-screenshots"), {out.path()}, 120000, &output);
    ASSERT_EQ(code, 0) << output.toStdString();

    struct Picture {
        const char* name;
        QSize atLeast;
    };
    for (Picture p :
         {Picture{"kit-menu-en", {300, 300}}, Picture{"kit-menu-zh", {300, 300}},
          Picture{"kit-menu-assignment-look", {300, 300}}, Picture{"kit-dialog-en", {430, 232}},
          Picture{"kit-dialog-zh", {430, 232}}, Picture{"kit-button-group-normal", {472, 232}},
          Picture{"kit-button-group-hot", {472, 232}}, Picture{"kit-button-group-down", {472, 232}},
          Picture{"kit-state-buttons", {400, 100}}}) {
        const QImage image(QDir(out.path()).filePath(QString::fromLatin1(p.name) + ".png"));
        ASSERT_FALSE(image.isNull()) << p.name;
        EXPECT_GE(image.width(), p.atLeast.width()) << p.name;
        EXPECT_GE(image.height(), p.atLeast.height()) << p.name;
    }
}

} // namespace
} // namespace tzgm::test
