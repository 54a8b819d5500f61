/*
 * Tests the language editor's command line by calling langedit::RunCommand() in this process with
 * string streams for output, and once by running the built program. Files the tests write go to a
 * temporary folder, and results are judged by exit code, messages and the bytes or tables read
 * back. In these cases 0 means done, 1 that texts are missing, and 2 that the call or its input
 * was refused.
 */
#include "langedit_commands.h"

#include "core/language/language_sources.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tzgm;

namespace {

// Joins both streams in out, errors last, so a test can look for a message without knowing which
// stream carried it.
int RunLangedit(const QStringList& arguments, QString* out = nullptr) {
    QString outText;
    QString errText;
    QTextStream outStream(&outText);
    QTextStream errStream(&errText);
    const int code = langedit::RunCommand(arguments, outStream, errStream);
    if (out != nullptr) {
        *out = outText + errText;
    }
    return code;
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kSourceFolder = QStringLiteral(TZGM_SOURCE_DIR "/resources/lang/nx");
const QString kShipped = QStringLiteral(TZGM_BIN_DIR "/nx.local");

} // namespace

TEST(LangeditCommands, BuildDumpAndBuildAgainIsByteForByte) {
    QTemporaryDir dir;
    const QString first = dir.filePath("first.local");
    const QString again = dir.filePath("again.local");
    ASSERT_EQ(RunLangedit({"--build", kSourceFolder, first}), 0);
    EXPECT_EQ(ReadAll(first), ReadAll(kShipped)) << "the build's nx.local is out of date";
    ASSERT_EQ(RunLangedit({"--dump", first, dir.filePath("dump")}), 0);
    // The source folder must keep its files exactly as a dump writes them, or this comparison
    // fails even when the texts are right.
    for (const char* name : {"languages.txt", "sources.txt", "0409.txt", "0804.txt", "0404.txt"}) {
        EXPECT_EQ(ReadAll(dir.filePath("dump/") + name), ReadAll(kSourceFolder + "/" + name))
            << name << " is not in the order a dump writes";
    }
    ASSERT_EQ(RunLangedit({"--build", dir.filePath("dump"), again}), 0);
    EXPECT_EQ(ReadAll(again), ReadAll(first));

    LanguageSet set;
    QString error;
    ASSERT_TRUE(ReadLanguageFile(first, &set, &error));
    ASSERT_EQ(set.languages.size(), 3u);
    EXPECT_EQ(set.languages[0].name(), "0409");
    EXPECT_EQ(set.languages[1].name(), "0804");
    EXPECT_EQ(set.languages[2].name(), "0404");
}

TEST(LangeditCommands, MissingListsTheTextsATableLacks) {
    QTemporaryDir dir;
    LanguageSet set;
    // Two source texts but a row for Apply alone, so Exit is what 0804 lacks; 0404 is no language
    // of this file.
    set.sources = {"Apply", "Exit"};
    LanguageTable chinese(QStringLiteral("0804"));
    chinese.setLines({QStringLiteral("Apply=应用")});
    set.languages.push_back(chinese);
    const QString file = dir.filePath("nx.local");
    ASSERT_TRUE(WriteLanguageFile(file, set, nullptr));
    QString out;
    EXPECT_EQ(RunLangedit({"--missing", file, "0804"}, &out), 1);
    EXPECT_TRUE(out.contains("0804\tExit")) << out.toStdString();
    EXPECT_FALSE(out.contains("Apply"));
    EXPECT_EQ(RunLangedit({"--missing", file, "0404"}, &out), 2);
}

TEST(LangeditCommands, BadFoldersAndUseAreRefused) {
    QTemporaryDir dir;
    QString out;
    EXPECT_EQ(RunLangedit({"--build"}, &out), 2);
    EXPECT_TRUE(out.contains("usage"));
    EXPECT_EQ(RunLangedit({"--build", dir.filePath("none"), dir.filePath("x.local")}, &out), 2);
    // A refused build must leave no output file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("x.local")));

    // A language name that would lead out of the folder, and a table line under an unknown text.
    QDir(dir.path()).mkpath("src");
    // Returns nothing because ASSERT_TRUE needs a void function; opening truncates, so a later
    // call replaces the file.
    auto write = [&](const char* name, const QByteArray& text) {
        QFile file(dir.filePath(QStringLiteral("src/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("sources.txt", "Exit\r\n");
    write("languages.txt", "../evil\n");
    EXPECT_EQ(RunLangedit({"--build", dir.filePath("src"), dir.filePath("x.local")}, &out), 2);
    EXPECT_TRUE(out.contains("cannot name a file")) << out.toStdString();
    // The language name is valid now, but Quit is not in sources.txt, so the table line has no
    // text to belong to.
    write("languages.txt", "0804\n");
    write("0804.txt", "Quit=退出\n");
    EXPECT_EQ(RunLangedit({"--build", dir.filePath("src"), dir.filePath("x.local")}, &out), 2);
    EXPECT_TRUE(out.contains("not filed under")) << out.toStdString();
    // Exit is a listed text, so the same folder builds; the line read back has lost its CRLF.
    write("0804.txt", "Exit=退出\r\n");
    EXPECT_EQ(RunLangedit({"--build", dir.filePath("src"), dir.filePath("x.local")}, &out), 0);
    LanguageSet set;
    ASSERT_TRUE(ReadLanguageFile(dir.filePath("x.local"), &set, nullptr));
    EXPECT_EQ(set.languages[0].lines(), QStringList{QStringLiteral("Exit=退出")});
}

// Every text the programs' forms show (the editor program links their form builders) and
// every source text of the shipped file has a row in Simplified and Traditional Chinese.
TEST(LangeditCommands, EveryShownTextHasAChineseRow) {
    QProcess editor;
    editor.start(QStringLiteral(TZGM_BIN_DIR "/tzgm-langedit"),
                 {"--missing", kShipped, "0804", "0404"});
    ASSERT_TRUE(editor.waitForFinished(60000));
    // Exit code 0 means nothing is missing; otherwise the printed list goes into the failure
    // message.
    EXPECT_EQ(editor.exitCode(), 0) << "texts without a row:\n"
                                    << editor.readAllStandardOutput().toStdString()
                                    << editor.readAllStandardError().toStdString();
}
