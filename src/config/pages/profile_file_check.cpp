/*
 * Decides whether a profile record can be shown and encoded, and words the refusal when it cannot.
 * The checks go from mouse settings to macros to buttons and end with a trial encoding; the first
 * failure throws Unusable, which FindUnusableProfileField turns into a returned problem. The order
 * matters, because the button and macro counts are checked before later loops use them as limits.
 * ReadProfileFile looks only at the kind and size of a file, so its caller must still run the
 * field check on the bytes. A problem keeps its English text and its values apart until it is
 * shown.
 */
#include "config/pages/profile_file_check.h"

#include "config/pages/config_pages.h"
#include "config/pages/page_menus.h"
#include "core/device/profile_encoder.h"
#include "core/records/record_access.h"
#include "core/store/nx_profile.h"
#include "platform/storage/file_reader.h"
#include "uikit/language/translate.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <exception>

namespace tzgm::config {

namespace {

// One pass: a value that itself holds "%1" (a file name, a system text) stays as it is.
QString filled(const QString& text, const QStringList& args) {
    // Places have one digit, %1 to %9, so "%10" is read as %1 followed by a 0. A place without a
    // value stays as written. With the values "%2" and "5", "%1 of %2" becomes "%2 of 5"; chained
    // arg() calls would give "5 of 5".
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The last character has no follower and gets -1, so a closing percent sign is copied as
        // it is.
        const qsizetype n = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == u'%' && n >= 1 && n <= args.size()) {
            result += args[n - 1];
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// The macro manager's repeat box: 0 to 10.
constexpr int kMacroRepeatLimit = 10;

// Thrown by the checks below: the first problem ends the check.
struct Unusable {
    ProfileProblem Problem;
};

// Turns the numbers into text in the order given, so the first fills %1, and throws.
template <typename... Values> [[noreturn]] void refuse(const char* text, Values... values) {
    ProfileProblem problem{QString::fromUtf8(text), {}};
    (problem.Args.append(QString::number(values)), ...);
    throw Unusable{std::move(problem)};
}

// Both limits are allowed values. The text gets the value as %1 and the limits as %2 and %3:
// brightness 9 against 0 to 3 reads "The brightness level is 9; this mouse offers 0 to 3."
void checkRange(std::int64_t value, std::int64_t lo, std::int64_t hi, const char* text) {
    if (value < lo || value > hi) {
        refuse(text, value, lo, hi);
    }
}

void checkDPIStages(const TMouseSettingInfoLayerkeyEx& mouse) {
    // Every stage is checked, also one that is switched off.
    for (int i = 0; i < kDPIStages; ++i) {
        const TCPISTATE& stage = mouse.CPIState[i];
        for (const auto& [value, axis] : {std::pair{stage.X, "X"}, std::pair{stage.Y, "Y"}}) {
            // The value is a row number counted from 0, so kDpiTableRows itself is already one too
            // many.
            if (value >= kDpiTableRows) {
                // Thrown directly because the axis is a letter and refuse() takes only numbers.
                throw Unusable{
                    {QStringLiteral("DPI stage %1 (%2) is %3; this mouse offers 0 to %4."),
                     {QString::number(i + 1), QString::fromLatin1(axis), QString::number(value),
                      QString::number(kDpiTableRows - 1)}}};
            }
        }
        // One pair of tracks shows both: X and Y apart would show X and send Y.
        if (stage.X != stage.Y) {
            refuse("DPI stage %1 has X %2 and Y %3; this window sets X and Y to one value.", i + 1,
                   stage.X, stage.Y);
        }
        if (stage.Enabled > 1) {
            refuse("DPI stage %1 has the on/off value %2; only 0 (off) and 1 (on) are known.",
                   i + 1, stage.Enabled);
        }
    }
}

void checkMouseSettings(const TMouseSettingInfoLayerkeyEx& mouse) {
    // This must pass before checkButtons, which uses the count as its loop limit. A count of 0 is
    // accepted.
    if (mouse.ButtonCount < 0 || mouse.ButtonCount > kWindowButtonCount) {
        refuse("The profile has %1 buttons; this mouse has at most %2.", mouse.ButtonCount,
               kWindowButtonCount);
    }
    checkDPIStages(mouse);
    if (std::find(kReportRates.begin(), kReportRates.end(), mouse.ReportRate) ==
        kReportRates.end()) {
        // The message spells the rates out, so a change to kReportRates needs a change here and in
        // the translations.
        refuse("The report rate is %1 Hz; this mouse offers 125, 250, 333, 500 or 1000 Hz.",
               mouse.ReportRate);
    }
    checkRange(mouse.LEDConfig.BRIGHT_LEVEL, 0, 3,
               "The brightness level is %1; this mouse offers %2 to %3.");
    checkRange(mouse.LEDConfig.BREATH_SPEED, 0, 3,
               "The breathing speed is %1; this mouse offers %2 to %3.");
    checkRange(mouse.PointerAcceleration, 0, 3,
               "The pointer acceleration is %1; this window offers %2 to %3.");
    // Pointer speed and scroll speed start at 1, so a stored 0 is refused, unlike in the three
    // fields above.
    checkRange(mouse.PointerSpeed, 1, 20, "The pointer speed is %1; this window offers %2 to %3.");
    checkRange(mouse.VWheelSpeed, 1, 10, "The scroll speed is %1; this window offers %2 to %3.");
}

void checkMacros(const TMouseProfileInfoLayerkeyEx& profile) {
    // All button sets are checked, not only the shown one, since the user can switch to the others
    // later.
    for (int set = 0; set < kButtonSetCount; ++set) {
        const TMACROKEYINFOLIST& list = profile.MacroKeyInfoListSet[set];
        // Checked before the loop below, which uses the count to index MacroInfos.
        if (list.nMacroInfoCount > kMacroListLimit) {
            refuse("Group No.%1 holds %2 macros; at most %3 can be kept.", set,
                   list.nMacroInfoCount, kMacroListLimit);
        }
        for (int m = 0; m < list.nMacroInfoCount; ++m) {
            const TMACROKEYINFO& macro = list.MacroInfos[m];
            if (macro.MacroListCount < 0 || macro.MacroListCount > kMacroEventCapacity) {
                // Macros are counted from 1 in the messages but groups from 0, so the first macro
                // of the first set is "Macro 1 of group No.0".
                refuse("Macro %1 of group No.%2 has %3 steps; a macro holds 0 to %4 steps.", m + 1,
                       set, macro.MacroListCount, kMacroEventCapacity);
            }
            // More than the macro manager's repeat box offers would show its end and send more.
            if (macro.nLoopCount > kMacroRepeatLimit) {
                refuse("Macro %1 of group No.%2 repeats %3 times; the macro manager offers 0 to "
                       "%4.",
                       m + 1, set, macro.nLoopCount, kMacroRepeatLimit);
            }
        }
    }
}

void checkButtons(const TMouseProfileInfoLayerkeyEx& profile) {
    const int buttons = profile.MouseSettingInfo.ButtonCount;
    // The shown set: every button's menu id must name a function of the menu built from the
    // file's own macro list, and its row must exist.
    PageMenu menu = BuildButtonFunctionMenu();
    // Needs checkMacros to have passed: a macro count outside the record would raise RangeError
    // here, which FindUnusableProfileField does not catch.
    BuildMacroMenu(menu, profile.MacroKeyInfoList());
    for (int i = 0; i < buttons; ++i) {
        const TBUTTONFUNCINFO& button = profile.MouseButtonConfigInfo().ButtonFuncInfo[i];
        if (button.FunctionIndex >= kButtonFunctionRows) { // a Word: never negative
            refuse("Button %1 has the function number %2, which this window does not know.", i + 1,
                   button.FunctionIndex);
        }
        // Menu positions start at 1, so id 0 names no entry; such a button is accepted without a
        // menu function.
        if (button.MenuID == 0) {
            continue;
        }
        const PageMenuEntry* entry = MenuEntryOfID(menu, button.MenuID);
        // Only an entry without sub-entries counts as a function. With two macros in the list
        // their ids are 1102 and 1103, so 1104 finds nothing and is refused; 11 finds "Macro
        // Keys..." but is refused because it only opens a submenu.
        if (entry == nullptr || !entry->SubItems.empty()) {
            refuse("Button %1 is given a function (menu entry %2) that this window does not "
                   "offer.",
                   i + 1, button.MenuID);
        }
    }
    // UsedMacroList is called only to see whether it throws. Doing this before the trial encoding
    // gives too many macros their own message instead of the general one.
    for (int set = 0; set < kEncodedSetCount; ++set) {
        try {
            (void)UsedMacroList(profile, set);
        } catch (const RangeError&) {
            throw Unusable{
                {QStringLiteral("You can assign macro function to buttons shall not exceed 5!"),
                 {}}};
        }
    }
}

void checkProfile(const TMouseProfileInfoLayerkeyEx& profile) {
    checkMouseSettings(profile.MouseSettingInfo);
    checkMacros(profile);
    checkButtons(profile);
    // What Apply would send: a profile the encoders refuse never reaches the window.
    try {
        (void)EncodeProfileBlocks(profile);
    } catch (const std::exception& error) {
        // The encoded blocks are thrown away; only the failure counts. The encoder's own words
        // fill %1 and stay untranslated.
        throw Unusable{{QStringLiteral("The profile holds a value the mouse cannot take (%1)."),
                        {QString::fromUtf8(error.what())}}};
    }
}

// Meant for a failed read only. The kinds of failure with a clear cause return their own text; the
// rest leave the switch and are told apart by the system error.
ProfileProblem readProblem(const platform::FileReadResult& read) {
    using platform::FileReadError;
    switch (read.error) {
    case FileReadError::Missing:
        return {QStringLiteral("The file does not exist; check the name and the folder."), {}};
    case FileReadError::NotRegularFile:
        if (read.kind == QLatin1String("a folder")) {
            return {QStringLiteral("This is a folder, not a file; choose a file."), {}};
        }
        return {QStringLiteral("This is not a file (a pipe, a socket or a device); choose a "
                               "file."),
                {}};
    case FileReadError::TooShort:
        return {QStringLiteral("The file is too short (%1 bytes; a profile has %2 bytes); it is "
                               "damaged or not a profile."),
                {QString::number(read.size), QString::number(sizeof(TMouseProfileInfoLayerkeyEx))}};
    case FileReadError::TooLarge:
        return {QStringLiteral("The file is too large (%1 bytes; at most %2 bytes); it is not a "
                               "profile."),
                {QString::number(read.size), QString::number(TnxProfile::kMaxFileSize)}};
    case FileReadError::Unreadable:
    case FileReadError::None:
        break;
    }
    // No system error here means that no system call gave a reason, so the text speaks of a
    // changed file and suggests another try.
    if (read.systemError == 0) {
        return {QStringLiteral("The file changed while it was read; try again."), {}};
    }
    // strerror answers in the encoding of the locale, hence fromLocal8Bit.
    return {QStringLiteral("The file cannot be read: %1."),
            {QString::fromLocal8Bit(std::strerror(read.systemError))}};
}

} // namespace

QString ProfileProblem::Translated() const {
    // Translated before the values go in, because the translation is looked up by the fixed text
    // with its places.
    return filled(uikit::Translate(Text), Args);
}

QString ProfileProblem::English() const {
    return filled(Text, Args);
}

std::optional<ProfileProblem> FindUnusableProfileField(const TMouseProfileInfoLayerkeyEx& Profile) {
    try {
        // Only Unusable becomes a result; any other exception goes on to the caller.
        checkProfile(Profile);
    } catch (const Unusable& unusable) {
        return unusable.Problem;
    }
    return std::nullopt;
}

ProfileFileRead ReadProfileFile(const QString& Path) {
    // The lower size limit is one whole record, so a caller may copy a record out of Bytes when Ok
    // is set. A longer file is accepted up to the upper limit, and its further bytes stay in
    // Bytes.
    ProfileFileRead result;
    // Read once through the one file reader, so that a pipe or a device is refused at once and
    // a file swapped after a check is never read.
    platform::FileReadResult read = platform::readFile(
        Path, static_cast<qint64>(sizeof(TMouseProfileInfoLayerkeyEx)), TnxProfile::kMaxFileSize);
    if (!read.ok()) {
        result.Problem = readProblem(read);
        return result;
    }
    result.Bytes = std::move(read.data);
    result.Ok = true;
    return result;
}

QString ProfileLoadRefusedText(const QString& Path, const ProfileProblem& Problem) {
    const QString name = QFileInfo(Path).fileName();
    // A path ending in a slash has no file name, so the whole path is shown instead. The problem
    // is joined on after arg() has run, so a "%1" inside it is left alone.
    return uikit::Translate(QStringLiteral("The profile file \"%1\" cannot be loaded:"))
               .arg(name.isEmpty() ? Path : name) +
           u'\n' + Problem.Translated();
}

QString ProfileSaveFailedText(const QString& Path, const QString& Reason) {
    return uikit::Translate(QStringLiteral("The profile could not be saved to the file \"%1\":"))
               .arg(QDir::toNativeSeparators(Path)) +
           u'\n' + Reason;
}

} // namespace tzgm::config
