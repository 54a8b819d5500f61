#pragma once
// Vocabulary shared by the profile defaults, the device encoders and both programs' windows.
#include "core/records/record_access.h"

#include <array>

namespace tzgm {

struct TButtonFunctionRow {
    Integer Index;
    Integer FunctionCode;
    Integer MenuID;
};

struct TDPIRow {
    Integer DisplayDPI;
    Integer DeviceDPI; // read by neither program
    Integer StageCode;
};

extern const std::array<TButtonFunctionRow, kButtonFunctionRows> ButtonFunctionTable;
extern const std::array<TDPIRow, kDpiTableRows> DPITable;

// Rows of ButtonFunctionTable that the code names.
inline constexpr int kRowClick = 0;
inline constexpr int kRowRightClick = 1;
inline constexpr int kRowMiddle = 2;
inline constexpr int kRowBackward = 3;
inline constexpr int kRowForward = 4;
inline constexpr int kRowSingleKey = 5;
inline constexpr int kRowComboKey = 6;
inline constexpr int kRowMacro = 28;
inline constexpr int kRowFireKey = 29;
inline constexpr int kRowDpiSwitch = 30;
inline constexpr int kRowDisable = 34;

// The first row whose MenuID equals the id, or -1.
int ButtonFunctionRowOfMenuID(int menuId);
// The MenuID of a row, or -1 for a row outside 0..34.
int MenuIDOfButtonFunctionRow(int row);

enum ProgramIdentity {
    PI_CONFIG_WINDOW_CLASS = 0,
    PI_CONFIG_WINDOW_CAPTION = 1,
    PI_CONFIG_FILE = 2,
    PI_CONFIG_TITLE = 3,
    PI_MONITOR_WINDOW_CLASS = 4,
    PI_MONITOR_WINDOW_CAPTION = 5,
    PI_MONITOR_FILE = 6,
    PI_MONITOR_TITLE = 7,
    PI_MONITOR_TRAY_HINT = 8,
};
extern const std::array<const char*, 9> ProgramIdentityStrings;

} // namespace tzgm
