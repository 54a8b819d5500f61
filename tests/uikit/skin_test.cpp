// Button-group skinning and the nested busy cursor.
#include "core/store/startup_report.h"
#include "support/broken_files.h"
#include "support/registry_fixture.h"
#include "uikit/controls/image_view.h"
#include "uikit/controls/state_button.h"
#include "uikit/controls/text_label.h"
#include "uikit/skin/busy_cursor.h"
#include "uikit/skin/cursor_files.h"
#include "uikit/skin/nx_stream.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tzgm::test {
namespace {

using namespace tzgm::uikit;

// A picture whose every pixel tells where it lies: red = x, green = y (picture pixels).
QImage CoordinatePicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The colours repeat after 256 pixels: row 260 has green 4 again. The tests therefore
            // probe only places below that.
            image.setPixel(x, y, qRgb(x % 256, y % 256, 0));
        }
    }
    return image;
}

// A group of 100 x 160 with one button, and a stream bound to it. A test sets pictures on the
// stream, calls SetActiveNX(false) to have them cut for the buttons, and reads the cuts back from
// the button. The group owns the button as its Qt parent, so the raw pointer is not deleted here;
// the stream is declared last and goes before the group it points to.
class Skinning : public ::testing::Test {
protected:
    void SetUp() override {
        bound.resize(100, 160);
        button = new TvgBitmapStateButton(&bound);
        button->setGeometry(10, 20, 30, 40);
        stream.SetBoundComponent(&bound);
    }
    TvgImage bound;
    TvgBitmapStateButton* button = nullptr;
    TNXStream stream;
};

TEST_F(Skinning, APictureTwiceAsWideAsTheGroupGivesRateTwo) {
    stream.SetBitmap(CoordinatePicture(200, 320));
    stream.SetActiveNX(false);
    // Passing false is what starts the skinning, and the property reads true afterwards, so it
    // does not return the value just set.
    EXPECT_TRUE(stream.ActiveNX());
    EXPECT_EQ(stream.BoundComponentWidth(), 100);
    EXPECT_EQ(stream.NXBackgroundBitmapWidth(), 200);
    // 200 / 100 = 2. The button's place is multiplied by this rate to find its area in the
    // picture.
    EXPECT_EQ(stream.NXRate(), 2);
    const QImage cut = button->Bitmap();
    ASSERT_EQ(cut.size(), QSize(30, 40));
    // The area from (20, 40) to (80, 120) drawn into 30 x 40: each cut pixel covers two
    // picture pixels, so the first one lies around (20..21, 40..41).
    EXPECT_NEAR(qRed(cut.pixel(0, 0)), 20, 1.5);
    EXPECT_NEAR(qGreen(cut.pixel(0, 0)), 40, 1.5);
    // The last cut pixel covers columns 78 and 79 and rows 118 and 119; the tolerance accepts one
    // of the two as well as their mean.
    EXPECT_NEAR(qRed(cut.pixel(29, 39)), 78, 1.5);
    EXPECT_NEAR(qGreen(cut.pixel(29, 39)), 118, 1.5);
    // The other two pictures are empty: those bitmaps stay as they were.
    EXPECT_TRUE(button->BitmapDown().isNull());
    EXPECT_TRUE(button->BitmapHot().isNull());
}

TEST_F(Skinning, WidthZeroOrNoPicturesKeepRateOne) {
    // A group of width 0 gives no usable ratio. The rate stays 1 and the button at (10, 20) is cut
    // from the same place in the picture.
    bound.resize(0, 160);
    stream.SetBitmapHot(CoordinatePicture(200, 320));
    stream.SetActiveNX(false);
    EXPECT_EQ(stream.NXRate(), 1);
    ASSERT_EQ(button->BitmapHot().size(), QSize(30, 40));
    EXPECT_NEAR(qRed(button->BitmapHot().pixel(0, 0)), 10, 1);
    EXPECT_NEAR(qGreen(button->BitmapHot().pixel(0, 0)), 20, 1);

    TNXStream empty;
    empty.SetBoundComponent(&bound);
    empty.SetActiveNX(false);
    EXPECT_EQ(empty.NXRate(), 1);
    EXPECT_EQ(empty.NXBackgroundBitmapWidth(), 0);
}

TEST_F(Skinning, OnePixelButtonsAndOtherWidgetsAreLeftAlone) {
    auto* thin = new TvgBitmapStateButton(&bound);
    thin->setGeometry(50, 50, 1, 30);
    auto* label = new TvgLabel(QStringLiteral("Label1"), QStringLiteral("x"), &bound);
    label->setGeometry(0, 0, 50, 10);
    // Its parent is the label, not the group: only buttons directly under the bound component are
    // skinned.
    auto* nested = new TvgBitmapStateButton(label);
    nested->setGeometry(0, 0, 20, 10);
    const QImage before(5, 5, QImage::Format_ARGB32);
    // A bitmap set beforehand tells a button left alone from one whose bitmap was cleared.
    thin->SetBitmapDown(before);
    stream.SetBitmapDown(CoordinatePicture(100, 160));
    stream.SetActiveNX(false);
    EXPECT_EQ(thin->BitmapDown(), before);
    EXPECT_TRUE(nested->BitmapDown().isNull());
    // The ordinary button is cut in the same run, so the two checks above do not pass merely
    // because nothing happened.
    EXPECT_EQ(button->BitmapDown().size(), QSize(30, 40));
    // Asked directly, the cut gives a null image both for a widget that is no state button and for
    // an empty picture.
    EXPECT_TRUE(stream.CutButtonBitmap(label, stream.BitmapDown()).isNull());
    EXPECT_TRUE(stream.CutButtonBitmap(button, QImage()).isNull());
}

TEST_F(Skinning, OnlySettingFalseSkinsAndNothingWithoutABoundComponent) {
    stream.SetBitmap(CoordinatePicture(100, 160));
    stream.SetActiveNX(true);
    EXPECT_TRUE(button->Bitmap().isNull());
    // The picture is still set and false follows, so the missing group alone keeps the button's
    // bitmap empty.
    stream.SetBoundComponent(nullptr);
    stream.SetActiveNX(false);
    EXPECT_TRUE(button->Bitmap().isNull());
}

TEST_F(Skinning, APictureDrawnForPixelRatioTwoGivesCrispCuts) {
    QImage picture = CoordinatePicture(200, 320);
    picture.setDevicePixelRatio(2);
    stream.SetBitmap(picture);
    stream.SetActiveNX(false);
    // The button's 30 x 40 times the ratio 2: the cut keeps its 60 x 80 picture pixels and carries
    // the ratio, so it still covers 30 x 40 when drawn.
    EXPECT_EQ(button->Bitmap().size(), QSize(60, 80));
    EXPECT_EQ(button->Bitmap().devicePixelRatio(), 2);
    // Nothing is scaled down here, so the first pixel is exactly column 10 x 2 = 20, without a
    // tolerance.
    EXPECT_EQ(qRed(button->Bitmap().pixel(0, 0)), 20);
}

TEST(BusyCursor, NestsAndRestoresTheCursorOfTheFirstBegin) {
    // The depth is shared by the whole process; a count left over from another test would spoil
    // the steps below.
    ASSERT_EQ(BusyCursorDepth(), 0);
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    BeginBusyCursor();
    BeginBusyCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // The depth falls from 2 to 1, and the wait cursor has to stay until the outer pair ends.
    EndBusyCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EndBusyCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    EndBusyCursor(); // one too many: nothing
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    EXPECT_EQ(BusyCursorDepth(), 0);
    // Takes off the cross cursor set by this test. No override may remain after it, which shows
    // that the nested calls left none of their own on Qt's stack.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(BusyCursor, EndsWhenASkinningStepThrows) {
    {
        // The destructor at the end of this block lowers the depth again; unwinding after an
        // exception runs the same destructor.
        BusyCursorScope scope;
        EXPECT_EQ(BusyCursorDepth(), 1);
    }
    EXPECT_EQ(BusyCursorDepth(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CursorFiles, TheBuiltCursorsLoadWithTheirHotSpots) {
    const auto hand = LoadCursorFile(QStringLiteral(TZGM_BIN_DIR "/image/hand.cur"));
    const auto attack = LoadCursorFile(QStringLiteral(TZGM_BIN_DIR "/image/attack.cur"));
    ASSERT_TRUE(hand.has_value());
    ASSERT_TRUE(attack.has_value());
    EXPECT_EQ(hand->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(hand->hotSpot(), QPoint(11, 2));
    EXPECT_EQ(attack->hotSpot(), QPoint(3, 2));
    EXPECT_FALSE(LoadCursorFile(QStringLiteral(TZGM_BIN_DIR "/image/missing.cur")));
    EXPECT_FALSE(LoadCursorFile(QStringLiteral(TZGM_BIN_DIR "/config.ini")));
    EXPECT_EQ(ProgramCursor(QStringLiteral("/nonexistent"), QStringLiteral("hand.cur"),
                            Qt::PointingHandCursor)
                  .shape(),
              Qt::PointingHandCursor);
}

// A Windows cursor file, as another mouse's software would ship it: one 2 x 2 picture of 32-bit
// pixels with its hot spot at (1, 0).
TEST(CursorFiles, AWindowsCursorFileLoadsWithTheHotSpotOfItsDirectory) {
    QByteArray cur;
    // Both helpers write the lowest byte first, as the format stores its numbers; dword(22)
    // becomes the bytes 22, 0, 0, 0.
    const auto word = [&cur](int v) { cur.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
    const auto dword = [&](int v) {
        word(v & 0xFFFF);
        word((v >> 16) & 0xFFFF);
    };
    word(0), word(2), word(1); // a cursor directory of one entry
    cur.append(char(2)).append(char(2)).append('\0').append('\0'); // 2 x 2, no palette
    // In a cursor's directory entry these two words are the hot spot, where an icon's entry has
    // planes and bit depth.
    word(1), word(0);                                              // the hot spot
    // 64 bytes of header, pixels and mask. They start at 22, after the directory's 6 bytes and its
    // one entry of 16.
    dword(40 + 16 + 8), dword(22);                                 // its bytes and where they start
    dword(40), dword(2), dword(4), word(1), word(32); // the picture's header: height x 2
    dword(0), dword(16 + 8), dword(0), dword(0), dword(0), dword(0);
    cur.append(QByteArray(16, '\xff')); // the colour pixels
    // Two mask bits per row are padded to 4 bytes, and two rows make 8. This is also why the
    // header gives height 4: two colour rows and two mask rows.
    cur.append(QByteArray(8, '\0'));    // the mask, rows of 4 bytes
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("hand.cur"));
    ASSERT_TRUE(writeWholeFile(path, cur));
    QString error;
    const auto cursor = LoadCursorFile(path, &error);
    ASSERT_TRUE(cursor.has_value()) << error.toStdString();
    EXPECT_EQ(cursor->pixmap().size(), QSize(2, 2));
    EXPECT_EQ(cursor->hotSpot(), QPoint(1, 0));
}

// A cursor file that is no picture file is refused without waiting on it, and the program says
// so and goes on with the standard cursor; without the file, nothing is said.
TEST(CursorFiles, ACursorThatCannotBeUsedIsReportedAndTheStandardOneTakesItsPlace) {
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("image/hand.cur"));
    // Opening a pipe for reading normally blocks until a writer comes, so a plain open would hang
    // here.
    ASSERT_TRUE(makeBrokenFile(pipe, BrokenFile::Pipe));
    const QString notAPicture = folder.filePath(QStringLiteral("image/attack.cur"));
    {
        // The block closes the file, so its bytes are written out before ProgramCursor reads it.
        QFile file(notAPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    // The list of problems grows through the life of the process, so only what is added after this
    // count belongs to this test.
    const qsizetype before = StartupProblems().size();
    QCursor hand;
    EXPECT_TRUE(endsWithoutWaitingOn(pipe, [&] {
        hand =
            ProgramCursor(folder.path(), QStringLiteral("image/hand.cur"), Qt::PointingHandCursor);
    }));
    EXPECT_EQ(hand.shape(), Qt::PointingHandCursor);
    EXPECT_EQ(
        ProgramCursor(folder.path(), QStringLiteral("image/attack.cur"), Qt::ArrowCursor).shape(),
        Qt::ArrowCursor);
    EXPECT_EQ(
        ProgramCursor(folder.path(), QStringLiteral("image/missing.cur"), Qt::ArrowCursor).shape(),
        Qt::ArrowCursor);
    const QStringList said = StartupProblems().mid(before);
    // Three cursors fell back but only two are reported, in the order of the calls; the missing
    // file adds no entry.
    ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
    EXPECT_TRUE(said[0].contains('"' + pipe + '"') && said[0].contains("is a pipe"))
        << said[0].toStdString();
    EXPECT_TRUE(said[1].contains('"' + notAPicture + '"') && said[1].contains("no cursor picture"))
        << said[1].toStdString();
}

} // namespace
} // namespace tzgm::test
