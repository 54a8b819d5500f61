/*
 * Turns reported version facts into one WindowsVersion code without asking the system anything.
 * The platform picks one of two rule sets: the 9x rules go by minor version and service pack
 * letter, the NT rules by major, then minor version, then product type and similar facts.
 * Combinations without a rule give WindowsUnknown.
 */
#include "core/driver/nx_system_info.h"

#include <string_view>

namespace tzgm {
namespace {

constexpr std::uint8_t workstation = 1;

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    // Blank or empty text must leave here, because substr throws when its start is npos. For " A "
    // both first and last are 1, so the length is 1 - 1 + 1 = 1.
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::uint8_t classify9x(const WindowsVersionFacts& facts) {
    // Windows pads the letter with blanks (" A "), so every comparison trims it.
    const std::string_view sp = trimmed(facts.servicePack);
    // The limits rise, so their order matters: 0 to 9 is a Windows 95, 10 to 89 a Windows 98,
    // exactly 90 ME. The major version is not consulted.
    if (facts.minorVersion < 10) {
        return (sp == "B" || sp == "C") ? Windows95OSR2 : Windows95;
    }
    if (facts.minorVersion < 90) {
        return (sp == "A" || sp == "B") ? Windows98SE : Windows98;
    }
    return facts.minorVersion == 90 ? WindowsME : WindowsUnknown;
}

std::uint8_t classifyNT(const WindowsVersionFacts& facts) {
    const bool isWorkstation = facts.productType == workstation;
    const std::uint32_t minor = facts.minorVersion;
    switch (facts.majorVersion) {
    case 3:
        // NT 3.1 reports its minor version as 10, 3.5 as 50, 3.51 as 51.
        return minor == 10   ? WindowsNT31
               : minor == 50 ? WindowsNT35
               : minor == 51 ? WindowsNT351
                             : WindowsUnknown;
    case 4:
        return WindowsNT4;
    case 5:
        if (minor == 0) {
            return Windows2000;
        }
        if (minor == 1) {
            return WindowsXP;
        }
        if (minor == 2) {
            // Tested before the product type, so a nonzero metric wins even on a workstation.
            if (facts.serverR2Metric != 0) {
                return WindowsServer2003R2;
            }
            return (facts.nativeArchitecture != 0 && isWorkstation) ? WindowsXP64
                                                                    : WindowsServer2003;
        }
        return WindowsUnknown;
    case 6:
        if (minor == 0) {
            return isWorkstation ? WindowsVista : WindowsServer2008;
        }
        if (minor == 1) {
            return isWorkstation ? Windows7 : WindowsServer2008R2;
        }
        return WindowsUnknown;
    default:
        return WindowsUnknown;
    }
}

} // namespace

std::uint8_t GetWindowsVersion(const WindowsVersionFacts& facts) {
    switch (facts.platform) {
    case WindowsPlatform::Win9x:
        return classify9x(facts);
    case WindowsPlatform::NT:
        return classifyNT(facts);
    case WindowsPlatform::Other:
        break;
    }
    return WindowsUnknown;
}

bool IsWindows64Bit(bool runsUnderWow64, std::uint16_t nativeArchitecture) {
    constexpr std::uint16_t itanium = 6;
    constexpr std::uint16_t x64 = 9;
    // Both conditions must hold: (true, 9) gives true, (true, 0) and (false, 9) give false.
    return runsUnderWow64 && (nativeArchitecture == x64 || nativeArchitecture == itanium);
}

} // namespace tzgm
