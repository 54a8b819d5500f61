#include "core/records/constant_tables.h"
#include "core/records/program_messages.h"

namespace tzgm {

// Index, FunctionCode, MenuID; the menu caption for reference.
const std::array<TButtonFunctionRow, kButtonFunctionRows> ButtonFunctionTable{{
    {0, 1, 1},      // Click
    {1, 2, 2},      // Right Click
    {2, 3, 3},      // Middle Button
    {3, 4, 4},      // Backward
    {4, 5, 5},      // Forward
    {5, 16, 6},     // Single Key...
    {6, 15, 7},     // Combo Key...
    {7, 15, 801},   // Basic: Cut
    {8, 15, 802},   // Copy
    {9, 15, 803},   // Paste
    {10, 15, 804},  // Select All
    {11, 15, 805},  // Find
    {12, 15, 806},  // New
    {13, 15, 807},  // Print
    {14, 15, 808},  // Save
    {15, 15, 901},  // Advanced: Switch Window
    {16, 15, 902},  // Close Window
    {17, 15, 903},  // Open Explorer
    {18, 15, 904},  // Run
    {19, 15, 905},  // Show Desktop
    {20, 15, 906},  // Lock PC
    {21, 14, 1001}, // Media: Play/Pause
    {22, 14, 1002}, // Stop
    {23, 14, 1003}, // Previous
    {24, 14, 1004}, // Next
    {25, 14, 1005}, // Volume Up
    {26, 14, 1006}, // Volume Down
    {27, 14, 1007}, // Mute
    {28, 17, 11},   // Macro Keys...
    {29, 18, 12},   // Fire Key(Multi-Click)
    {30, 8, 13},    // DPI Switch
    {31, 10, 14},   // DPI+
    {32, 9, 15},    // DPI-
    {33, 19, 16},   // Mode Switch
    {34, 14, 17},   // Disable
}};

// DisplayDPI, DeviceDPI, StageCode. The last two rows share the mouse's top stage.
const std::array<TDPIRow, kDpiTableRows> DPITable{{
    {400, 400, 0},
    {800, 800, 1},
    {1200, 1200, 2},
    {1600, 1700, 3},
    {2000, 2100, 4},
    {2500, 2500, 5},
    {3000, 3000, 6},
    {3500, 3400, 7},
    {4000, 3400, 7},
}};

const std::array<const char*, 9> ProgramIdentityStrings{
    kConfigWindowClass,      "QDGM_CONFIG",         "tzGMConfig.exe",
    "Gaming Mouse Settings", kMonitorWindowClass,   "QDGM_MONITOR",
    "tzGMMonitor.exe",       "Gaming Mouse Driver", "Gaming Mouse Driver",
};

int ButtonFunctionRowOfMenuID(int menuId) {
    for (const auto& row : ButtonFunctionTable) {
        if (row.MenuID == menuId) {
            return row.Index;
        }
    }
    return -1;
}

int MenuIDOfButtonFunctionRow(int row) {
    if (row < 0 || row >= kButtonFunctionRows) {
        return -1;
    }
    return ButtonFunctionTable[static_cast<std::size_t>(row)].MenuID;
}

} // namespace tzgm
