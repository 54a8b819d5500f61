#pragma once
// The Windows-version classifier of the driver installation, kept as pure logic over the
// facts Windows reports: there is no Windows to ask on this platform, but the rules that pick
// the driver package folder and its parameters depend on it.
#include <cstdint>
#include <string>

namespace tzgm {

enum class WindowsPlatform { Win9x, NT, Other };

// What GetVersionEx, GetSystemMetrics and GetNativeSystemInfo tell about the running system.
struct WindowsVersionFacts {
    WindowsPlatform platform = WindowsPlatform::Other;
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::string servicePack;              // the CSD version text
    std::uint8_t productType = 0;         // 1: workstation
    std::uint16_t nativeArchitecture = 0; // 0: x86, 6: Itanium, 9: x64
    int serverR2Metric = 0;               // GetSystemMetrics(SM_SERVERR2)
};

enum WindowsVersion : std::uint8_t {
    WindowsUnknown = 0,
    Windows95 = 1,
    Windows95OSR2 = 2,
    Windows98 = 3,
    Windows98SE = 4,
    WindowsME = 5,
    WindowsNT31 = 6,
    WindowsNT35 = 7,
    WindowsNT351 = 8,
    WindowsNT4 = 9,
    Windows2000 = 10,
    WindowsXP = 11,
    WindowsServer2003 = 12,
    WindowsXP64 = 13,
    WindowsServer2003R2 = 14,
    WindowsVista = 15,
    WindowsServer2008 = 16,
    Windows7 = 17,
    WindowsServer2008R2 = 18,
};

std::uint8_t GetWindowsVersion(const WindowsVersionFacts& facts);

// True only for a 32-bit process under the 64-bit emulation on an x64 or Itanium processor.
bool IsWindows64Bit(bool runsUnderWow64, std::uint16_t nativeArchitecture);

} // namespace tzgm
