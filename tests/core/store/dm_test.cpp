/*
 * Exercises the TDM object against a temporary registry, from start-up through editing, loading,
 * saving and restoring. Constructing a TDM reads the settings and then the five profiles,
 * substituting defaults where a value is missing or unusable. Data then exists at three levels:
 * the registry or a file, the per-profile stores in FProfileGroup, and the FCurrent working copies
 * that are edited. An edit has to be folded back into its store before a save can pick it up.
 * Patterned blocks with different seeds show which level the bytes came from.
 */
#include "core/records/profile_defaults.h"
#include "core/records/range_error.h"
#include "core/records/wide_text.h"
#include "core/store/dm.h"
#include "core/store/startup_report.h"
#include "support/registry_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>

using namespace tzgm;
using platform::REG_BINARY;
using platform::REG_DWORD;
using platform::REG_SZ;
using tzgm::test::readWholeFile;
using tzgm::test::ScopedEnvironmentVariable;
using tzgm::test::TemporaryRegistry;
using tzgm::test::writeWholeFile;

namespace {

// Yields bytes from 1 to 253, so a zero in a result means the byte was lost or cleared. With seed
// 1 the first bytes are 102 and 115. The seed shifts the start of the 253-byte cycle, which keeps
// blocks of different seeds apart.
QByteArray pattern(qsizetype size, int seed) {
    QByteArray data(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        data[i] = static_cast<char>((i * 13 + seed * 101) % 253 + 1);
    }
    return data;
}

// A profile whose every byte, gaps and unused areas included, is set.
QByteArray profileBlock(int seed) {
    return pattern(static_cast<qsizetype>(kProfileSize), seed);
}

// A settings block whose every byte is set, yet whose profiles come from the registry.
QByteArray settingsBlock(int seed, Word currentProfile = 0) {
    QByteArray block = pattern(static_cast<qsizetype>(kSettingsSize), seed);
    auto* s = reinterpret_cast<TALLPROFILESETTINGINFO*>(block.data());
    for (TGAMESETINFO& game : s->Allgameset) {
        // Zero selects the registry; the pattern would leave a nonzero kind, and the stored
        // profiles would then be passed over.
        game.StorageKind = 0;
    }
    // Also replaces a patterned value, which would otherwise be an index outside the five profiles
    // in nearly every case.
    s->CurrentProfileIndex = currentProfile;
    return block;
}

QByteArray defaultProfileBlock() {
    QByteArray block;
    WriteDefaultProfile(block, kSensorTypeIndexed);
    return block;
}

template <typename Record> QByteArray bytesOf(const Record& record) {
    // Takes the whole object including padding, so comparisons cover bytes that belong to no
    // field.
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

class DmTest : public ::testing::Test {
protected:
    // Construction is the start-up itself, so a test must put its registry values in place before
    // calling this.
    std::unique_ptr<TDM> start() { return std::make_unique<TDM>(); }
    void put(const QString& name, const QByteArray& data, std::uint32_t type = REG_BINARY) {
        registry.put(kRegistryKeyPath, name, type, data);
    }
    std::optional<platform::RegistryValue> stored(const QString& name) {
        return registry.get(kRegistryKeyPath, name);
    }

    // Declared as a member, so the temporary registry exists before the test body runs and
    // outlasts the TDM objects created there.
    TemporaryRegistry registry;
    // Traditional Chinese: the default settings then carry language 2, telling them from zeros.
    ScopedEnvironmentVariable locale{"LC_ALL", QByteArray("zh_TW.UTF-8")};
};

} // namespace

TEST_F(DmTest, FirstStartSavesDefaultSettingsAndKeepsDefaultProfilesInMemory) {
    const auto dm = start();
    EXPECT_TRUE(registry.keyExists(kRegistryKeyPath));
    const auto settings = stored(kSettingsValueName);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->type, REG_BINARY);
    QByteArray expected;
    WriteDefaultSettings(expected, "0404");
    EXPECT_EQ(settings->data, expected);
    EXPECT_EQ(bytesOf(dm->FAllProfileSettingInfo), expected);
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentLanguage, 2);

    for (int i = 0; i < kProfileCount; ++i) {
        // Settings are saved at the first start, but default profiles stay in memory until a save
        // is asked for.
        EXPECT_FALSE(stored(ProfileValueName(i))) << "defaults reach the registry on Apply";
        EXPECT_EQ(dm->FProfileGroup[i]->Stream(), defaultProfileBlock()) << i;
    }
    EXPECT_EQ(dm->FSensorType, 81);
    EXPECT_EQ(dm->FProfileIndex, 0);
    EXPECT_EQ(dm->FButtonConfigIndex, 0);
    EXPECT_EQ(bytesOf(dm->FCurrentProfileInfo), defaultProfileBlock());
    // The mouse, button and macro working copies are separate from FCurrentProfileInfo; right
    // after a start they must hold the same bytes as the parts they were taken from.
    EXPECT_EQ(bytesOf(dm->FCurrentMouseSettingInfo),
              bytesOf(dm->FCurrentProfileInfo.MouseSettingInfo));
    EXPECT_EQ(bytesOf(dm->FCurrentButtonConfigInfo),
              bytesOf(dm->FCurrentProfileInfo.MouseButtonConfigInfo()));
    EXPECT_TRUE(dm->StartupErrors().empty());

    EXPECT_TRUE(dm->SaveBackAllProfileInfo());
    // The value name is spelled out here instead of coming from ProfileValueName, so a change in
    // how names are built fails even if reading and writing still agree with each other.
    EXPECT_EQ(stored("MYPROFILE4.GPX")->data, defaultProfileBlock());
}

TEST_F(DmTest, EveryByteOfProfilesAndSettingsSurvivesSaveAndStart) {
    {
        // The inner scope destroys the first TDM before the second one starts, leaving the
        // registry as the only way for the data to get across.
        const auto dm = start();
        for (int i = 0; i < kProfileCount; ++i) {
            QByteArray block = profileBlock(i + 1);
            ASSERT_TRUE(dm->SaveBackToProfileInfo(
                *reinterpret_cast<const TMouseProfileInfoLayerkeyEx*>(block.constData()), i));
        }
        const QByteArray settings = settingsBlock(9);
        // The settings record is overwritten directly because it has no working copy: what lies in
        // this field is what the save writes.
        std::memcpy(&dm->FAllProfileSettingInfo, settings.constData(), kSettingsSize);
        // Profiles and settings are saved by separate calls, and leaving one out would lose that
        // half at the next start.
        EXPECT_TRUE(dm->SaveBackAllProfileInfo());
        EXPECT_TRUE(dm->SaveBackToAllProfileSettingInfo());
    }
    const auto dm = start();
    EXPECT_EQ(stored(kSettingsValueName)->data, settingsBlock(9));
    EXPECT_EQ(bytesOf(dm->FAllProfileSettingInfo), settingsBlock(9));
    auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    for (int i = 0; i < kProfileCount; ++i) {
        EXPECT_EQ(stored(ProfileValueName(i))->data, profileBlock(i + 1)) << i;
        ASSERT_TRUE(dm->ReadProfileInfo(*profile, i));
        EXPECT_EQ(bytesOf(*profile), profileBlock(i + 1)) << i;
    }
    // The settings block stores current profile 0, whose block was made with seed 1.
    EXPECT_EQ(bytesOf(dm->FCurrentProfileInfo), profileBlock(1));
    EXPECT_TRUE(dm->StartupErrors().empty());
}

TEST_F(DmTest, StartProfileComesFromTheSettings) {
    // Indexes 3 and 4 are taken as stored, while 5 and 9 lie past the last profile and fall back
    // to 0 instead of failing the start.
    const std::pair<Word, int> cases[] = {{3, 3}, {4, 4}, {5, 0}, {9, 0}};
    for (const auto& [storedIndex, profile] : cases) {
        SCOPED_TRACE(storedIndex);
        put(kSettingsValueName, settingsBlock(1, storedIndex));
        for (int i = 0; i < kProfileCount; ++i) {
            put(ProfileValueName(i), profileBlock(i + 1));
        }
        const auto dm = start();
        EXPECT_EQ(dm->FProfileIndex, profile);
        EXPECT_EQ(bytesOf(dm->FCurrentProfileInfo), profileBlock(profile + 1));
        EXPECT_EQ(dm->FButtonConfigIndex, 0);
    }
}

TEST_F(DmTest, SwitchingProfilesAndButtonSets) {
    for (int i = 0; i < kProfileCount; ++i) {
        put(ProfileValueName(i), profileBlock(i + 1));
    }
    const auto dm = start();
    // The profile is valid and only the button set is not, yet the profile must not change either:
    // both indexes have to be accepted before anything is switched.
    EXPECT_FALSE(dm->SwitchToProfile(2, 5));
    EXPECT_FALSE(dm->SwitchToProfile(-1, 0));
    EXPECT_EQ(dm->FProfileIndex, 0);
    EXPECT_EQ(bytesOf(dm->FCurrentProfileInfo), profileBlock(1));

    ASSERT_TRUE(dm->SwitchToProfile(2, 1));
    EXPECT_EQ(dm->FProfileIndex, 2);
    EXPECT_EQ(dm->FButtonConfigIndex, 1);
    EXPECT_EQ(bytesOf(dm->FCurrentProfileInfo), profileBlock(3));

    ASSERT_TRUE(dm->SwitchToButtonConfigset(PROFILE_STATE_WIN));
    // Switching the set replaces the button copy and the macro copy together. If one lagged
    // behind, folding back would write it into the wrong set.
    EXPECT_EQ(bytesOf(dm->FCurrentButtonConfigInfo),
              bytesOf(dm->FCurrentProfileInfo.MouseButtonConfigInfoWin()));
    EXPECT_EQ(bytesOf(dm->FCurrentButtonMacroSetInfo),
              bytesOf(dm->FCurrentProfileInfo.MacroKeyInfoListWin()));
    EXPECT_FALSE(dm->SwitchToButtonConfigset(5));
    EXPECT_EQ(dm->FButtonConfigIndex, PROFILE_STATE_WIN);
}

TEST_F(DmTest, EditsReachTheStoreOnlyWhenFoldedBack) {
    const auto dm = start();
    // The active set decides where the button and macro edits land when they are folded back, here
    // element 2 of both arrays.
    ASSERT_TRUE(dm->SwitchToButtonConfigset(2));
    dm->FCurrentButtonConfigInfo.ButtonFuncInfo[3].FunctionCode = 17;
    dm->FCurrentButtonMacroSetInfo.nMacroInfoCount = 1;
    dm->FCurrentMouseSettingInfo.ReportRate = 1000;

    const QString unfolded = registry.filePath("unfolded.gpx");
    // Saving to a file writes the store and does not fold the working copies back first, so
    // callers who want the edits must do that themselves.
    ASSERT_TRUE(dm->SaveCurrentProfileInfoToFile(unfolded));
    EXPECT_EQ(readWholeFile(unfolded), defaultProfileBlock())
        << "the file has the store, not the edit";

    dm->SaveBackToCurrentProfileInfo();
    auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    ASSERT_TRUE(dm->ReadProfileInfo(*profile, 0));
    EXPECT_EQ(profile->MouseButtonConfigInfoSet[2].ButtonFuncInfo[3].FunctionCode, 17);
    EXPECT_EQ(profile->MacroKeyInfoListSet[2].nMacroInfoCount, 1);
    EXPECT_EQ(profile->MouseSettingInfo.ReportRate, 1000);
    // Set 1 keeps the default code 5 for button 3, showing that the fold-back touched only the
    // active set.
    EXPECT_EQ(profile->MouseButtonConfigInfoSet[1].ButtonFuncInfo[3].FunctionCode, 5);
    EXPECT_FALSE(stored(ProfileValueName(0))) << "folding back saves nothing";
    for (int i = 1; i < kProfileCount; ++i) {
        // All five started from the same defaults.
        EXPECT_EQ(dm->FProfileGroup[i]->Stream(), defaultProfileBlock()) << "profile " << i;
    }

    dm->FCurrentMouseSettingInfo.ReportRate = 125;
    // Even switching to the profile already active rereads the store. The 1000 folded in earlier
    // returns and the 125 is lost.
    ASSERT_TRUE(dm->SwitchToProfile(0, 0));
    EXPECT_EQ(dm->FCurrentMouseSettingInfo.ReportRate, 1000) << "an unfolded edit is dropped";
    ASSERT_TRUE(dm->ReadCurrentProfileInfo());
    EXPECT_EQ(dm->FButtonConfigIndex, 0);
}

TEST_F(DmTest, LoadingAProfileFile) {
    const auto dm = start();
    // Leaves button set 3 active and an unfolded edit in place, so the reset after a failed load
    // can be seen.
    ASSERT_TRUE(dm->SwitchToProfile(1, 3));
    dm->FCurrentMouseSettingInfo.PointerSpeed = 99;

    // A failed file load still rereads the working copies from the unchanged store: the set goes
    // from 3 to 0 and the pointer speed from 99 back to the default 10.
    EXPECT_FALSE(dm->LoadCurrentProfileInfoFromFile(registry.filePath("missing.gpx")));
    EXPECT_EQ(dm->FButtonConfigIndex, 0) << "the working copies are reset even so";
    EXPECT_EQ(dm->FCurrentMouseSettingInfo.PointerSpeed, 10);
    EXPECT_EQ(dm->FProfileGroup[1]->Stream(), defaultProfileBlock());

    const QString shortFile = registry.filePath("short.gpx");
    ASSERT_TRUE(writeWholeFile(shortFile, profileBlock(5).left(1000)));
    // A file shorter than a profile record is refused as a whole; the 1000 bytes that are there
    // must not be merged into the store.
    EXPECT_FALSE(dm->LoadCurrentProfileInfoFromFile(shortFile));
    EXPECT_TRUE(dm->CurrentStoreError().contains("short.gpx"));
    EXPECT_EQ(dm->FProfileGroup[1]->Stream(), defaultProfileBlock());

    const QString longFile = registry.filePath("long.gpx");
    // The extra 1000 bytes do not fit the typed record, so the working copy sees just the leading
    // part while the store carries the tail through to the next save.
    const QByteArray longBlock = profileBlock(6) + pattern(1000, 7);
    ASSERT_TRUE(writeWholeFile(longFile, longBlock));
    ASSERT_TRUE(dm->LoadCurrentProfileInfoFromFile(longFile));
    EXPECT_EQ(bytesOf(dm->FCurrentProfileInfo), profileBlock(6));
    // Loading from a file changes memory alone; the registry follows at the explicit save.
    EXPECT_FALSE(stored(ProfileValueName(1)));
    ASSERT_TRUE(dm->SaveBackAllProfileInfo());
    EXPECT_EQ(stored(ProfileValueName(1))->data, longBlock) << "the store keeps every byte";
}

TEST_F(DmTest, ProfilesFromFilesAtStart) {
    const QString good = registry.filePath("good.gpx");
    ASSERT_TRUE(writeWholeFile(good, profileBlock(4)));
    QByteArray settings = settingsBlock(2);
    auto* s = reinterpret_cast<TALLPROFILESETTINGINFO*>(settings.data());
    // Kind 1 takes the profile from FilePath. Profile 1 also gets a registry value with another
    // seed below, so the test can tell that the file wins.
    s->Allgameset[1].StorageKind = 1;
    // The rest of the field keeps its pattern, so the path is read correctly only if reading stops
    // at the terminator.
    setWideText(s->Allgameset[1].FilePath, good);
    s->Allgameset[2].StorageKind = 1;
    setWideText(s->Allgameset[2].FilePath, registry.filePath("missing.gpx"));
    s->Allgameset[3].StorageKind = 7;
    put(kSettingsValueName, settings);
    put(ProfileValueName(1), profileBlock(8));

    const auto dm = start();
    EXPECT_EQ(dm->FProfileGroup[1]->Stream(), profileBlock(4));
    EXPECT_EQ(dm->FProfileGroup[2]->Stream(), defaultProfileBlock());
    // A kind that is neither 0 nor 1 gives a zero-filled profile, not the defaults.
    EXPECT_EQ(dm->FProfileGroup[3]->Stream(), QByteArray(static_cast<qsizetype>(kProfileSize), 0));
    // Profiles 0 and 4 have no registry value either, yet a single error is listed: an absent
    // value is normal, an absent file that the settings name is not.
    ASSERT_EQ(dm->StartupErrors().size(), 1u) << "the missing file is named for the user";
    EXPECT_NE(dm->StartupErrors()[0].find("missing.gpx"), std::string::npos);
}

TEST_F(DmTest, ReloadingMissingSettingsRestoresOnlyTheListedFields) {
    put(kSettingsValueName, settingsBlock(3));
    const auto dm = start();
    EXPECT_TRUE(dm->LoadProfileSettingInfoFromRegistry());
    EXPECT_EQ(bytesOf(dm->FAllProfileSettingInfo), settingsBlock(3));

    {
        // The key sits in its own scope so that it is closed again before the settings are
        // reloaded.
        platform::SqliteRegistryKey key;
        ASSERT_EQ(key.open(platform::HKEY_CURRENT_USER, kRegistryKeyPath,
                           platform::RegistryKey::Access::Write),
                  platform::RegistryStatus::Ok);
        ASSERT_EQ(key.deleteValue(kSettingsValueName), platform::RegistryStatus::Ok);
    }
    const int profileBefore = dm->FProfileIndex;
    EXPECT_FALSE(dm->LoadProfileSettingInfoFromRegistry());
    // The expected block starts from the settings already in memory, and the defaults are laid
    // over them. Fields outside the default list therefore keep their patterned bytes, unlike at a
    // first start, where there is nothing to keep.
    QByteArray expected = settingsBlock(3);
    WriteDefaultSettings(expected, "0404");
    EXPECT_EQ(bytesOf(dm->FAllProfileSettingInfo), expected);
    EXPECT_EQ(stored(kSettingsValueName)->data, expected);
    // Reloading resets the profile index inside the settings record but does not switch the active
    // profile.
    EXPECT_EQ(dm->FProfileIndex, profileBefore);
}

TEST_F(DmTest, UnusableStoredValuesCountAsMissingAndStartUpCompletes) {
    put(kSettingsValueName, QByteArray(4, '\x03'), REG_DWORD);
    put(ProfileValueName(1), profileBlock(2).left(1000));
    // The length is given explicitly because the constructor would otherwise stop at the first
    // zero and drop the terminator from the stored string.
    put(ProfileValueName(2), QByteArray("x\0", 2), REG_SZ);
    put(ProfileValueName(3), profileBlock(4));
    const QByteArray longer = profileBlock(5) + pattern(67116, 1);
    put(ProfileValueName(4), longer);

    const auto dm = start();
    EXPECT_EQ(dm->StartupErrors().size(), 2u);
    EXPECT_EQ(stored(kSettingsValueName)->type, REG_BINARY)
        << "defaults saved as for a missing one";
    EXPECT_EQ(dm->FAllProfileSettingInfo.LayerkeyOptions.ShortCutsType, 1);
    EXPECT_EQ(dm->FProfileGroup[0]->Stream(), defaultProfileBlock());
    EXPECT_EQ(dm->FProfileGroup[1]->Stream(), defaultProfileBlock()) << "a short value is missing";
    EXPECT_EQ(dm->FProfileGroup[2]->Stream(), defaultProfileBlock());
    EXPECT_EQ(dm->FProfileGroup[3]->Stream(), profileBlock(4));
    // A value longer than the record is usable, and its 67116 extra bytes stay in the store.
    EXPECT_EQ(dm->FProfileGroup[4]->Stream(), longer);
    EXPECT_EQ(dm->FProfileIndex, 0);
    EXPECT_EQ(bytesOf(dm->FCurrentProfileInfo), defaultProfileBlock());

    // Saving replaces the unusable values with the defaults now in memory, while the good profile
    // and the overlong one go back unchanged.
    ASSERT_TRUE(dm->SaveBackAllProfileInfo());
    EXPECT_EQ(stored(ProfileValueName(3))->data, profileBlock(4));
    EXPECT_EQ(stored(ProfileValueName(4))->data, longer);
    EXPECT_EQ(stored(ProfileValueName(2))->data, defaultProfileBlock());
}

// A settings block that is there but cannot be used is replaced by the defaults, and said the
// same way whatever is wrong with it: on standard error and among the errors the window shows,
// naming the value (or the registry file) and the reason.
TEST(DmStartTest, ASettingsBlockThatCannotBeUsedIsReportedByNameAndReason) {
    // damage prepares the registry before the start, and named lists the text fragments that the
    // error has to contain. Both receive the registry because each case gets a fresh one with its
    // own path.
    struct Case {
        const char* what;
        std::function<void(TemporaryRegistry&)> damage;
        std::function<QStringList(TemporaryRegistry&)> named;
    };
    const QStringList value{kSettingsValueName};
    const Case cases[] = {
        {"shortened",
         [](TemporaryRegistry& r) {
             r.put(kRegistryKeyPath, kSettingsValueName, REG_BINARY, QByteArray(100, '\x01'));
         },
         [&](TemporaryRegistry&) {
             return value + QStringList{"too short", "100 bytes"};
         }},
        {"of another type",
         [](TemporaryRegistry& r) {
             r.put(kRegistryKeyPath, kSettingsValueName, REG_DWORD, QByteArray(4, '\x01'));
         },
         [&](TemporaryRegistry&) { return value + QStringList{"another type"}; }},
        {"in a damaged registry",
         [](TemporaryRegistry& r) {
             // The folder may not exist yet, as no registry has been opened. An ASSERT returns
             // from the enclosing function, so a failure here leaves just the lambda and the loop
             // goes on.
             ASSERT_TRUE(QDir().mkpath(QFileInfo(r.databasePath()).path()));
             ASSERT_TRUE(writeWholeFile(r.databasePath(), QByteArray(4096, 'x')));
         },
         [](TemporaryRegistry& r) {
             return QStringList{'"' + r.databasePath() + '"', "not a database",
                                "move the file away"};
         }},
    };
    const ScopedEnvironmentVariable locale{"LC_ALL", QByteArray("en_US.UTF-8")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryRegistry registry;
        c.damage(registry);
        // The list of problems may already hold entries from earlier starts, so its length is
        // noted first and only entries added after that are searched.
        const qsizetype before = StartupProblems().size();
        testing::internal::CaptureStderr();
        const auto dm = std::make_unique<TDM>();
        const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
        // Must stop the test here, since calling front on an empty list is undefined.
        ASSERT_FALSE(dm->StartupErrors().empty());
        const QString kept = QString::fromStdString(dm->StartupErrors().front());
        for (const QString& part : c.named(registry)) {
            EXPECT_TRUE(kept.contains(part)) << kept.toStdString();
        }
        // One message must appear in three places: the object's own errors, standard error and the
        // shared list of start-up problems.
        EXPECT_TRUE(said.contains(kept)) << said.toStdString();
        EXPECT_TRUE(StartupProblems().mid(before).contains(kept));
        EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentLanguage, 0) << "the defaults stand in";
    }
}

TEST_F(DmTest, LaterRegistryLoadsFailOnAWrongTypeSayWhyAndChangeNothing) {
    const auto dm = start();
    put(ProfileValueName(0), QByteArray(4, '\x01'), REG_DWORD);
    put(kSettingsValueName, QByteArray(4, '\x01'), REG_DWORD);
    ASSERT_TRUE(dm->SwitchToButtonConfigset(2));
    // Unlike a failed load from a file, a failed registry load leaves the working copies and the
    // active button set alone, which is why set 2 is selected first and checked afterwards.
    EXPECT_FALSE(dm->LoadCurrentProfileInfoFromRegistry());
    EXPECT_TRUE(dm->CurrentStoreError().contains(ProfileValueName(0)));
    EXPECT_FALSE(dm->LoadProfileInfoFromRegistry(0));
    EXPECT_TRUE(dm->ProfileStore(0).LastLoadUnusable());
    const TALLPROFILESETTINGINFO settingsBefore = dm->FAllProfileSettingInfo;
    // A value of the wrong type differs from a missing one. A missing value is replaced by saved
    // defaults on reload, while this one is reported and left as it is, in memory and in the
    // registry.
    EXPECT_FALSE(dm->LoadProfileSettingInfoFromRegistry());
    EXPECT_TRUE(dm->nxProfileInfo.LastError().contains(kSettingsValueName));
    EXPECT_EQ(std::memcmp(&settingsBefore, &dm->FAllProfileSettingInfo, sizeof settingsBefore), 0);
    EXPECT_EQ(dm->FProfileGroup[0]->Stream(), defaultProfileBlock());
    EXPECT_EQ(dm->FButtonConfigIndex, 2);
    EXPECT_EQ(stored(kSettingsValueName)->type, REG_DWORD) << "nothing overwritten";

    put(ProfileValueName(0), profileBlock(3));
    // A successful load of the current profile refreshes the working copies and returns to button
    // set 0.
    EXPECT_TRUE(dm->LoadCurrentProfileInfoFromRegistry());
    EXPECT_EQ(bytesOf(dm->FCurrentProfileInfo), profileBlock(3));
    EXPECT_EQ(dm->FButtonConfigIndex, 0);
    put(ProfileValueName(4), profileBlock(7));
    // Loading by index fills that profile's store only, so the working copies still show profile
    // 0.
    EXPECT_TRUE(dm->LoadProfileInfoFromRegistry(4));
    EXPECT_EQ(dm->FProfileGroup[4]->Stream(), profileBlock(7));
    EXPECT_EQ(bytesOf(dm->FCurrentProfileInfo), profileBlock(3)) << "working copies untouched";
}

TEST_F(DmTest, FailedSavesAreReported) {
    const auto dm = start();
    // Saves succeed before the folder is broken, so the failures below come from the changed
    // location and not from the object's state.
    EXPECT_TRUE(dm->SaveProfileInfoToRegistry(0));
    EXPECT_TRUE(dm->SaveCurrentProfileInfoToRegistry());

    // From here on the registry's folder is a plain file: nothing can be written.
    QTemporaryDir broken;
    ASSERT_TRUE(broken.isValid());
    ASSERT_TRUE(writeWholeFile(broken.filePath("tzgm"), "not a folder"));
    // Takes effect on a TDM that is already running, so the saves must look up the registry
    // location anew. Declared after the folder, it is undone before the folder is removed.
    ScopedEnvironmentVariable config("XDG_CONFIG_HOME", broken.path().toLocal8Bit());
    EXPECT_FALSE(dm->SaveBackAllProfileInfo());
    EXPECT_FALSE(dm->SaveBackToAllProfileSettingInfo());
    EXPECT_FALSE(dm->SaveCurrentProfileInfoToRegistry());
    EXPECT_FALSE(dm->SaveProfileInfoToRegistry(3));
    // The folders a and b do not exist, and saving to a file does not create them.
    EXPECT_FALSE(dm->SaveCurrentProfileInfoToFile(broken.filePath("a/b/p.gpx")));
}

TEST_F(DmTest, IndexesOutsideTheProfilesChangeNothing) {
    const auto dm = start();
    auto profile = std::make_unique<TMouseProfileInfoLayerkeyEx>();
    // The fill value reveals a partial write: a refused read must leave the caller's record
    // exactly as it was.
    std::memset(profile.get(), 0x11, kProfileSize);
    for (const int index : {-1, 5}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(dm->ReadProfileInfo(*profile, index));
        EXPECT_EQ(bytesOf(*profile), QByteArray(static_cast<qsizetype>(kProfileSize), 0x11));
        // Methods that are given an index answer a bad one with false, whereas those that rely on
        // the current index raise RangeError, as the second half shows.
        EXPECT_FALSE(dm->SaveBackToProfileInfo(*profile, index));
        EXPECT_FALSE(dm->SaveProfileInfoToRegistry(index));
        EXPECT_FALSE(dm->LoadProfileInfoFromRegistry(index));
        EXPECT_FALSE(dm->RestoreProfileInfoToDefault(index));
    }
    // Both arguments may go up to 4, and a negative second one is refused even beside a valid
    // first.
    EXPECT_TRUE(TDM::IsInRange(4, 4));
    EXPECT_FALSE(TDM::IsInRange(4, -1));

    // The current indexes are open fields; one set out of range must not reach outside.
    const QByteArray before = dm->FProfileGroup[0]->Stream();
    dm->FButtonConfigIndex = 5;
    EXPECT_THROW(dm->SaveBackToCurrentProfileInfo(), RangeError);
    EXPECT_EQ(dm->FProfileGroup[0]->Stream(), before);
    // Puts the button set back in range, so the errors in the loop below can come only from the
    // profile index.
    dm->FButtonConfigIndex = 0;
    for (const int index : {-1, 5}) {
        SCOPED_TRACE(index);
        dm->FProfileIndex = index;
        EXPECT_THROW(dm->SaveBackToCurrentProfileInfo(), RangeError);
        EXPECT_THROW(dm->ReadCurrentProfileInfo(), RangeError);
        EXPECT_THROW(dm->SaveCurrentProfileInfoToRegistry(), RangeError);
        EXPECT_THROW(dm->RestoreCurrentProfileInfoToDefault(), RangeError);
    }
}

TEST_F(DmTest, RestoringDefaults) {
    put(ProfileValueName(0), profileBlock(1));
    put(ProfileValueName(2), profileBlock(3));
    const auto dm = start();
    // A set other than 0 is chosen so that the return to set 0 after restoring can be observed.
    ASSERT_TRUE(dm->SwitchToButtonConfigset(3));
    // Restoring rewrites the store and refreshes the working copies, but the registry keeps the
    // old profile until a save, so a restart before then brings it back.
    dm->RestoreCurrentProfileInfoToDefault();
    EXPECT_EQ(dm->FProfileGroup[0]->Stream(), defaultProfileBlock());
    EXPECT_EQ(bytesOf(dm->FCurrentProfileInfo), defaultProfileBlock());
    EXPECT_EQ(dm->FButtonConfigIndex, 0);
    EXPECT_EQ(stored(ProfileValueName(0))->data, profileBlock(1)) << "nothing is saved";

    // Restoring by index resets the store of a profile that is not the active one and returns true
    // for a valid index.
    EXPECT_TRUE(dm->RestoreProfileInfoToDefault(2));
    EXPECT_EQ(dm->FProfileGroup[2]->Stream(), defaultProfileBlock());
}
