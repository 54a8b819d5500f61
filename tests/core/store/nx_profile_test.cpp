/*
 * Checks how TnxProfile moves a block of bytes between memory, a registry value and a file. The
 * fixture points a new store at one registry key and value name inside a temporary registry. A
 * typical test fills the block with a numeric pattern, saves or loads it, and then compares the
 * block, the stored value or file, and the error text. Failing loads get the closest look: the
 * block held before the call must still be there afterwards, so stored data and held data use
 * different seeds where a mix-up could hide.
 */
#include "core/records/range_error.h"
#include "core/store/nx_profile.h"
#include "platform/storage/registry_sqlite.h"
#include "support/registry_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <vector>

using namespace tzgm;
using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;
using platform::REG_BINARY;
using platform::REG_DWORD;
using tzgm::test::readWholeFile;
using tzgm::test::TemporaryRegistry;
using tzgm::test::writeWholeFile;

namespace {

const QString kKey = QStringLiteral("software\\tzQDZORivuz");
const QString kName = QStringLiteral("MyProfile0.GPX");

// Byte i is (i * 31 + seed * 7) % 251, so seed 1 starts 7, 38, 69. The cycle of 251 bytes does not
// line up with 4096-byte pages, so a shifted or swapped page shows up in a comparison. The seeds
// used here, 1 to 9, give blocks that differ at every position.
QByteArray pattern(int size, int seed = 1) {
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i) {
        data[i] = static_cast<char>((i * 31 + seed * 7) % 251);
    }
    return data;
}

// Goes through Write, which lays the data over the front of the block and never shortens it. A
// fill shorter than the current block therefore leaves the old tail in place.
void fill(TnxProfile& store, const QByteArray& data) {
    store.Write(data.constData(), static_cast<int>(data.size()));
}

// Overwrites the database from its 11th page on, where a large value's overflow pages lie, as
// a damaged disk would: the keys still open, but the value cannot be read back.
void damageTail(const QString& database) {
    platform::releaseRegistryConnection(); // the damage is found by the next start
    QFile file(database);
    // A failed ASSERT in this helper returns from the helper only; the calling test is marked as
    // failed but runs on.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The write below covers bytes 40960 to 81919. The size check makes sure they already belong
    // to the database, so that existing pages are overwritten and the file is not merely extended.
    ASSERT_GT(file.size(), 20 * 4096);
    ASSERT_TRUE(file.seek(10 * 4096));
    ASSERT_EQ(file.write(QByteArray(10 * 4096, '\xff')), 10 * 4096);
}

class NxProfileTest : public ::testing::Test {
protected:
    // Only names the target. Nothing is stored yet, so a test that needs a value puts it there
    // itself, and one that does not can check how a missing key is handled.
    NxProfileTest() {
        store.SetRootKey(HKEY_CURRENT_USER);
        store.SetKeyPath(kKey);
        store.SetFileName(kName);
    }
    // Declared before the store, so the temporary registry is in place before the store is built
    // and is removed after it is gone.
    TemporaryRegistry registry;
    TnxProfile store;
};

} // namespace

TEST_F(NxProfileTest, RegistryRoundTripKeepsEveryByteAndLeavesSizeAlone) {
    const QByteArray block = pattern(40000);
    fill(store, block);
    ASSERT_TRUE(store.SaveStreamToRegistry());
    const auto stored = registry.get(kKey, kName);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, REG_BINARY);
    EXPECT_EQ(stored->data, block);

    TnxProfile other;
    other.SetRootKey(HKEY_CURRENT_USER);
    other.SetKeyPath(kKey);
    // The value was saved as MyProfile0.GPX; finding it under this spelling shows that value names
    // are matched without regard to case.
    other.SetFileName("myprofile0.gpx");
    // The block starts far longer than the stored 40000 bytes. After the load Stream() has 40000
    // bytes while Size() still reports 332884, so the two must not be used for each other.
    fill(other, QByteArray(332884, '\0'));
    ASSERT_TRUE(other.LoadStreamFromRegistry());
    EXPECT_EQ(other.Stream(), block);
    EXPECT_EQ(other.Size(), 332884) << "a load does not change Size";
}

TEST_F(NxProfileTest, ShorterStoredValueShrinksTheBlockAndReadCopiesOnlyIt) {
    registry.put(kKey, kName, REG_BINARY, pattern(1000));
    fill(store, QByteArray(332884, '\0'));
    ASSERT_TRUE(store.LoadStreamFromRegistry());
    EXPECT_EQ(store.Stream().size(), 1000);
    // The filler marks bytes that Read must not touch. Read is asked for 332884 bytes but has only
    // 1000, so buffer[1000], the first byte past the copy, must still hold 'z'.
    std::vector<char> buffer(332884, 'z');
    EXPECT_EQ(store.Read(buffer.data(), 332884), 1000);
    EXPECT_EQ(QByteArray(buffer.data(), 1000), pattern(1000));
    EXPECT_EQ(buffer[1000], 'z');
    EXPECT_EQ(buffer.back(), 'z');
}

TEST_F(NxProfileTest, WriteGrowsButNeverShrinks) {
    const QByteArray big = pattern(40000, 1);
    fill(store, big);
    // Another seed makes the new front differ from the old one, so the two checks below can tell
    // the 31200 overwritten bytes from the 8800 that must survive.
    const QByteArray head = pattern(31200, 2);
    EXPECT_EQ(store.Write(head.constData(), 31200), 31200);
    EXPECT_EQ(store.Size(), 40000);
    EXPECT_EQ(store.Stream().left(31200), head);
    EXPECT_EQ(store.Stream().mid(31200), big.mid(31200));
    // A save stores the whole block, the surviving tail included, and not just the bytes of the
    // latest Write.
    ASSERT_TRUE(store.SaveStreamToRegistry());
    EXPECT_EQ(registry.get(kKey, kName)->data.size(), 40000);

    // Unlike Write, SetSize does cut the block.
    store.SetSize(10);
    EXPECT_EQ(store.Size(), 10);
    EXPECT_EQ(store.Stream(), head.left(10));
    // Growing from 10 to 12 must append two zero bytes; the bytes cut off a moment ago must not
    // come back.
    store.SetSize(12);
    EXPECT_EQ(store.Stream().right(2), QByteArray(2, '\0'));
    EXPECT_THROW(store.SetSize(-1), RangeError);
}

TEST_F(NxProfileTest, RegistryTargetChecksFailWithoutWriting) {
    struct Case {
        const char* what;
        HKEY root;
        QString key;
        QString name;
    };
    const Case cases[] = {
        {"root 0", 0, kKey, kName},
        {"unknown root", 0x80000003, kKey, kName},
        {"machine root", HKEY_LOCAL_MACHINE, kKey, kName},
        {"no key", HKEY_CURRENT_USER, "", kName},
        {"no name", HKEY_CURRENT_USER, kKey, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case keeps a root, key or name from carrying over into the next
        // one.
        TnxProfile s;
        s.SetRootKey(c.root);
        s.SetKeyPath(c.key);
        s.SetFileName(c.name);
        fill(s, pattern(100));
        EXPECT_FALSE(s.SaveStreamToRegistry());
        EXPECT_FALSE(s.LoadStreamFromRegistry());
        EXPECT_EQ(s.Stream(), pattern(100));
    }
    // Not even the database file may appear: the target has to be refused before the registry is
    // opened for it.
    EXPECT_FALSE(QFileInfo::exists(registry.databasePath()));
}

TEST_F(NxProfileTest, LoadingFromAMissingKeyCreatesItAndFails) {
    fill(store, pattern(10));
    EXPECT_FALSE(store.LoadStreamFromRegistry());
    // The failed load still has a side effect, because the key exists afterwards although no value
    // was found in it.
    EXPECT_TRUE(registry.keyExists(kKey));
    EXPECT_EQ(store.Stream(), pattern(10));
}

TEST_F(NxProfileTest, UnusableStoredValueFailsNamedAndLeavesTheBlock) {
    struct Case {
        const char* what;
        std::function<void()> store;
        platform::RegistryStatus status;
    };
    // The damaged case has to come last. It ruins the shared database file, and a later case could
    // no longer store its value there.
    const Case cases[] = {
        {"wrong type", [&] { registry.put(kKey, kName, REG_DWORD, QByteArray(4, '\x01')); },
         platform::RegistryStatus::WrongType},
        {"damaged database",
         [&] {
             // At 332884 bytes the value needs more than 80 pages of 4096 bytes, so it reaches
             // well into the range that damageTail overwrites.
             registry.put(kKey, kName, REG_BINARY, pattern(332884, 2));
             damageTail(registry.databasePath());
         },
         platform::RegistryStatus::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.store();
        // The block held here uses seed 1 and the damaged value seed 2, so even a partly copied
        // value would show in the last check.
        fill(store, pattern(332884));
        EXPECT_FALSE(store.LoadStreamFromRegistry());
        // The two flags tell a value that is there but cannot be used from one that is not there.
        // Both cases here are of the first kind.
        EXPECT_TRUE(store.LastLoadUnusable());
        EXPECT_FALSE(store.LastLoadFoundNoValue());
        EXPECT_TRUE(store.LastError().contains(kName)) << store.LastError().toStdString();
        EXPECT_TRUE(
            store.LastError().contains(QString::fromLatin1(platform::registryStatusText(c.status))))
            << store.LastError().toStdString();
        EXPECT_EQ(store.Stream(), pattern(332884));
    }
}

TEST_F(NxProfileTest, StoredBlockBelowTheMinimumCountsAsMissing) {
    store.SetMinimumBlockSize(332884);
    fill(store, pattern(332884, 1));
    // One byte below the minimum is enough for the load to be refused, and the block with seed 1
    // must stay.
    registry.put(kKey, kName, REG_BINARY, pattern(332883, 2));
    EXPECT_FALSE(store.LoadStreamFromRegistry());
    EXPECT_EQ(store.Stream(), pattern(332884, 1));

    // The minimum is no upper limit: the block grows from 332884 to 400000 bytes to take the
    // longer value.
    registry.put(kKey, kName, REG_BINARY, pattern(400000, 3));
    EXPECT_TRUE(store.LoadStreamFromRegistry()) << "a longer block is kept whole";
    EXPECT_EQ(store.Stream(), pattern(400000, 3));
}

TEST_F(NxProfileTest, BeforeEventsVetoAndAfterEventsSeeTheBlock) {
    const QString file = registry.filePath("p.gpx");
    registry.put(kKey, "p.gpx", REG_BINARY, pattern(50, 9)); // the name PreSave gives
    // Ten bytes longer than the block in memory, so a load from the file visibly replaces the
    // block.
    ASSERT_TRUE(writeWholeFile(file, pattern(60, 9)));
    using Slot = TnxProfile::TnxProfileEvent TnxProfile::*;
    using AfterSlot = TnxProfile::TnxProfileEvent2 TnxProfile::*;
    // Pointers to members let one loop body set the before and after handlers of whichever
    // operation the case names.
    struct Case {
        const char* what;
        Slot before;
        AfterSlot after;
        std::function<bool(TnxProfile&)> run;
    };
    // The cases share one file, so their order matters. "load file" finds the 60 bytes written
    // above, "save file" replaces them with the store's 50, and "load file by name" then reads
    // those 50.
    const Case cases[] = {
        {"load registry", &TnxProfile::OnBeforeLoadFromRegistry,
         &TnxProfile::OnAfterLoadFromRegistry,
         [](TnxProfile& s) { return s.LoadStreamFromRegistry(); }},
        {"save registry", &TnxProfile::OnBeforeSaveToRegistry, &TnxProfile::OnAfterSaveToRegistry,
         [](TnxProfile& s) { return s.SaveStreamToRegistry(); }},
        {"load file", &TnxProfile::OnBeforeLoadFromFile, &TnxProfile::OnAfterLoadFromFile,
         [&](TnxProfile& s) { return s.LoadStreamFromFile(file); }},
        {"save file", &TnxProfile::OnBeforeSaveToFile, &TnxProfile::OnAfterSaveToFile,
         [&](TnxProfile& s) { return s.SaveStreamToFile(file); }},
        {"load file by name", &TnxProfile::OnBeforeLoadFromFile, &TnxProfile::OnAfterLoadFromFile,
         [&](TnxProfile& s) { return s.LoadStreamFromFile(); }},
        {"save file by name", &TnxProfile::OnBeforeSaveToFile, &TnxProfile::OnAfterSaveToFile,
         [&](TnxProfile& s) { return s.SaveStreamToFile(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TnxProfile s;
        s.SetRootKey(HKEY_CURRENT_USER);
        s.SetKeyPath(kKey);
        s.SetFileName(kName);
        // Sets the folder and replaces kName with p.gpx, which the two cases by name depend on. It
        // must follow SetFileName, or kName would take the place of p.gpx again.
        ASSERT_TRUE(s.PreSaveStreamToFile(file));
        fill(s, pattern(50, 9));
        int afterCalls = 0;
        // Clearing go cancels the operation: the call returns false, the block stays and the after
        // handler is not called.
        s.*c.before = [](QByteArray&, bool& go) { go = false; };
        s.*c.after = [&](QByteArray&) { ++afterCalls; };
        EXPECT_FALSE(c.run(s));
        EXPECT_EQ(s.Stream(), pattern(50, 9));
        EXPECT_EQ(afterCalls, 0);

        QByteArray seenBefore;
        // go arrives as true, so a handler that leaves it alone lets the operation proceed. The
        // block seen here is still the one from before the operation.
        s.*c.before = [&](QByteArray& block, bool& go) {
            seenBefore = block;
            EXPECT_TRUE(go);
        };
        QByteArray seenAfter;
        s.*c.after = [&](QByteArray& block) { seenAfter = block; };
        EXPECT_TRUE(c.run(s));
        EXPECT_EQ(seenBefore, pattern(50, 9));
        // After a load this must be the new content, for "load file" the 60 bytes, which shows
        // that the event comes after the block was replaced.
        EXPECT_EQ(seenAfter, s.Stream());
    }
}

TEST_F(NxProfileTest, FileRoundTripAndFolderRules) {
    const QByteArray block = pattern(332884);
    fill(store, block);
    // The folder "new" does not exist yet; the save creates it.
    const QString oneLevel = registry.filePath("new/p.gpx");
    ASSERT_TRUE(store.SaveStreamToFile(oneLevel));
    EXPECT_EQ(readWholeFile(oneLevel), block);

    EXPECT_FALSE(store.SaveStreamToFile(registry.filePath("a/b/p.gpx"))) << "one level only";
    // With both "a" and "b" missing the save is refused as a whole, so "a" must not be left behind
    // half way.
    EXPECT_FALSE(QFileInfo::exists(registry.filePath("a")));
    EXPECT_FALSE(store.SaveStreamToFile("bare.gpx"));

    TnxProfile other;
    fill(other, pattern(10));
    ASSERT_TRUE(other.LoadStreamFromFile(oneLevel));
    EXPECT_EQ(other.Stream(), block);
}

TEST_F(NxProfileTest, FilePathAndPreSave) {
    const QString folder = registry.filePath("folder");
    store.SetFilePath(folder);
    EXPECT_TRUE(store.FilePath().isEmpty()) << "a missing folder is ignored";
    fill(store, pattern(20));
    EXPECT_FALSE(store.SaveStreamToFile()) << "no FilePath";
    EXPECT_FALSE(store.LoadStreamFromFile());

    ASSERT_TRUE(QDir().mkdir(folder));
    store.SetFilePath(folder);
    // The setter adds the closing slash, so a file name can be appended to FilePath() directly.
    EXPECT_EQ(store.FilePath(), folder + "/");
    store.SetFileName("x.gpx");
    ASSERT_TRUE(store.SaveStreamToFile());
    EXPECT_EQ(readWholeFile(folder + "/x.gpx"), pattern(20));

    EXPECT_FALSE(store.PreSaveStreamToFile("bare.gpx"));
    EXPECT_FALSE(store.PreSaveStreamToFile(registry.filePath("c/d/y.gpx")));
    // PreSaveStreamToFile creates the one missing folder and splits the path into FilePath and
    // FileName, but it writes no file. That is why the load below still fails until a save has
    // run.
    ASSERT_TRUE(store.PreSaveStreamToFile(registry.filePath("made/y.gpx")));
    EXPECT_TRUE(QFileInfo(registry.filePath("made")).isDir());
    EXPECT_EQ(store.FilePath(), registry.filePath("made") + "/");
    EXPECT_EQ(store.FileName(), "y.gpx");
    EXPECT_FALSE(store.LoadStreamFromFile()) << "the file does not exist yet";
    ASSERT_TRUE(store.SaveStreamToFile());
    TnxProfile other;
    // Pointing a second store at an existing file must leave its content alone, as the load of the
    // 20 bytes then proves.
    ASSERT_TRUE(other.PreSaveStreamToFile(registry.filePath("made/y.gpx")));
    ASSERT_TRUE(other.LoadStreamFromFile());
    EXPECT_EQ(other.Stream(), pattern(20));
}

TEST_F(NxProfileTest, OnlyARegularFileOfAcceptedSizeIsLoaded) {
    store.SetMinimumBlockSize(332884);
    const QString fifo = registry.filePath("fifo");
    // A plain open of a pipe for reading waits until someone writes. Nobody does here, so a load
    // that waited for data would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    int beforeCalls = 0;
    // This handler leaves go untouched, so it only counts and the load carries on to its own
    // checks.
    store.OnBeforeLoadFromFile = [&](QByteArray&, bool&) { ++beforeCalls; };
    struct Case {
        const char* what;
        QString path;
        int size; // -1: do not create
        bool loads;
        bool exists; // the before event fires only for something that exists and is no folder
        const char* reason; // what LastError says when the load fails
    };
    // Accepted sizes run from the minimum of 332884 up to 1048576 bytes, both included; the cases
    // sit on each limit and one byte beyond it. The devices and the pipe show that the kind of
    // file is checked as well as its length.
    const Case cases[] = {
        {"missing", registry.filePath("missing.gpx"), -1, false, false, "does not exist"},
        {"shorter", registry.filePath("short.gpx"), 332883, false, true, "is too short"},
        {"exact", registry.filePath("exact.gpx"), 332884, true, true, ""},
        {"longer", registry.filePath("long.gpx"), 400000, true, true, ""},
        {"1 MiB", registry.filePath("mib.gpx"), 1 << 20, true, true, ""},
        {"above 1 MiB", registry.filePath("big.gpx"), (1 << 20) + 1, false, true, "is too large"},
        {"folder", registry.filePath("."), -1, false, false, "is a folder"},
        {"null device", "/dev/null", -1, false, true, "is a device"},
        {"zero device", "/dev/zero", -1, false, true, "is a device"},
        {"fifo", fifo, -1, false, true, "is a pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.size >= 0) {
            ASSERT_TRUE(writeWholeFile(c.path, pattern(c.size, 4)));
        }
        fill(store, pattern(332884, 5));
        // After a longer file was loaded, fill replaces only the front of the block. Cutting it
        // back to 332884 bytes gives each case the same start.
        store.SetSize(332884);
        beforeCalls = 0;
        EXPECT_EQ(store.LoadStreamFromFile(c.path), c.loads);
        EXPECT_EQ(store.Stream(), c.loads ? pattern(c.size, 4) : pattern(332884, 5));
        EXPECT_EQ(beforeCalls, c.exists ? 1 : 0);
        if (c.loads) {
            // A success must clear the error text; "exact" runs right after "shorter" has failed
            // and set one.
            EXPECT_TRUE(store.LastError().isEmpty());
        } else {
            EXPECT_TRUE(store.LastError().contains(c.path)) << store.LastError().toStdString();
            EXPECT_TRUE(store.LastError().contains(c.reason)) << store.LastError().toStdString();
        }
    }
}

TEST_F(NxProfileTest, FailedFileSaveKeepsTheOldFile) {
    const QString path = registry.filePath("keep.gpx");
    ASSERT_TRUE(writeWholeFile(path, pattern(332884, 1)));
    fill(store, pattern(332884, 2));

    // The file system refuses to grow any file beyond 1000 bytes while the limit holds.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that the store can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and the signal handler are restored,
    // because they apply to the whole process and would disturb whatever else writes a file.
    const bool saved_ok = store.SaveStreamToFile(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    // The system's own reason follows the path, for the program to show.
    const QString prefix = QStringLiteral("The file \"%1\" cannot be saved: ").arg(path);
    EXPECT_TRUE(store.LastError().startsWith(prefix)) << store.LastError().toStdString();
    EXPECT_GT(store.LastError().size(), prefix.size() + 1);
    EXPECT_EQ(readWholeFile(path), pattern(332884, 1));
    // Hidden files are counted too, since a temporary file may have a name starting with a dot.
    // The one file expected is keep.gpx.
    EXPECT_EQ(QDir(registry.filePath(".")).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file is left behind";

    // The same store can save again once the limit is gone, and the success clears the earlier
    // error.
    ASSERT_TRUE(store.SaveStreamToFile(path));
    EXPECT_TRUE(store.LastError().isEmpty());
    EXPECT_EQ(readWholeFile(path), pattern(332884, 2));
}

TEST_F(NxProfileTest, RestoreToDefaultCallsTheHandlerOnly) {
    fill(store, pattern(30));
    store.RestoreToDefault();
    EXPECT_EQ(store.Stream(), pattern(30));
    // The handler receives the block by reference, so its assignment replaces all 30 bytes.
    // Without a handler the call above changed nothing.
    store.OnRestoreToDefault = [](QByteArray& block) { block = "defaults"; };
    store.RestoreToDefault();
    EXPECT_EQ(store.Stream(), "defaults");
}
