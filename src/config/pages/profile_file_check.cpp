#include "config/pages/profile_file_check.h"

#include "config/pages/page_menus.h"
#include "core/device/profile_encoder.h"
#include "core/records/record_access.h"
#include "core/store/nx_profile.h"
#include "platform/storage/file_reader.h"

#include <exception>
#include <string>

namespace tzgm::config {

namespace {

std::string field(const char* name, int index) {
    return std::string(name) + "[" + std::to_string(index) + "]";
}

void checkProfile(const TMouseProfileInfoLayerkeyEx& profile) {
    const TMouseSettingInfoLayerkeyEx& mouse = profile.MouseSettingInfo;
    const int buttons =
        static_cast<int>(checkedRange(mouse.ButtonCount, 0, kWindowButtonCount, "ButtonCount"));
    for (int i = 0; i < 4; ++i) {
        const TCPISTATE& stage = mouse.CPIState[i];
        checkedRange(stage.X, 0, kDpiTableRows - 1, (field("CPIState", i) + ".X").c_str());
        checkedRange(stage.Y, 0, kDpiTableRows - 1, (field("CPIState", i) + ".Y").c_str());
    }
    checkedRange(mouse.PointerAcceleration, 0, 3, "PointerAcceleration");
    checkedRange(mouse.PointerSpeed, 1, 20, "PointerSpeed");
    checkedRange(mouse.VWheelSpeed, 1, 10, "VWheelSpeed");
    for (int set = 0; set < kButtonSetCount; ++set) {
        const TMACROKEYINFOLIST& list = profile.MacroKeyInfoListSet[set];
        const int count =
            static_cast<int>(checkedRange(list.nMacroInfoCount, 0, kMacroListLimit,
                                          (field("nMacroInfoCount of set", set)).c_str()));
        for (int m = 0; m < count; ++m) {
            checkedRange(
                list.MacroInfos[m].MacroListCount, 0, kMacroEventCapacity,
                (field("MacroListCount of macro", m) + " of set " + std::to_string(set)).c_str());
        }
    }
    // The shown set: every button's menu id must name a function of the menu built from the
    // file's own macro list, and its row must exist.
    PageMenu menu = BuildButtonFunctionMenu();
    BuildMacroMenu(menu, profile.MacroKeyInfoList());
    for (int i = 0; i < buttons; ++i) {
        const TBUTTONFUNCINFO& button = profile.MouseButtonConfigInfo().ButtonFuncInfo[i];
        checkedRange(button.FunctionIndex, 0, kButtonFunctionRows - 1,
                     field("FunctionIndex of button", i).c_str());
        if (button.MenuID == 0) {
            continue;
        }
        const PageMenuEntry* entry = MenuEntryOfID(menu, button.MenuID);
        if (entry == nullptr || !entry->SubItems.empty()) {
            throw RangeError(field("MenuID of button", i) + " is " + std::to_string(button.MenuID) +
                             ", which names no menu entry");
        }
    }
    // What Apply would send: a profile the encoders refuse never reaches the window.
    (void)EncodeProfileBlocks(profile);
}

} // namespace

std::optional<QString> FindUnusableProfileField(const TMouseProfileInfoLayerkeyEx& Profile) {
    try {
        checkProfile(Profile);
    } catch (const RangeError& error) {
        return QString::fromStdString(error.what());
    } catch (const std::exception& error) {
        // Whatever else the encoders refuse, the profile cannot reach the mouse.
        return QStringLiteral("the profile cannot be encoded: %1")
            .arg(QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

ProfileFileRead ReadProfileFile(const QString& Path) {
    ProfileFileRead result;
    // Read once through the one file reader, so that a pipe or a device is refused at once and
    // a file swapped after a check is never read.
    platform::FileReadResult read = platform::readFile(
        Path, static_cast<qint64>(sizeof(TMouseProfileInfoLayerkeyEx)), TnxProfile::kMaxFileSize);
    if (!read.ok()) {
        result.Error = read.message;
        return result;
    }
    result.Bytes = std::move(read.data);
    result.Ok = true;
    return result;
}

} // namespace tzgm::config
