// DPI stages: four stages, each on or off, X and Y chosen on linked nine-position tracks. The
// last stage that is on cannot be switched off.
#include "config/pages/config_pages.h"

#include "core/records/constant_tables.h"
#include "core/records/record_access.h"
#include "core/store/dm.h"

namespace tzgm::config {

namespace {

// Guards every index into DPITable, since a stored X may be any Word.
bool inTable(int value) {
    return value >= 0 && value < kDpiTableRows;
}

// Does not check row itself: callers must have passed it through inTable.
QString shownDPI(int row) {
    return QString::number(DPITable[static_cast<std::size_t>(row)].DisplayDPI);
}

} // namespace

void ConfigPages::SetCPICommand() {
    for (int i = 0; i < kDPIStages; ++i) {
        EnableDPIRow(i, FDM->FCurrentMouseSettingInfo.CPIState[i].Enabled == 1);
        ShowDPIRow(i);
        // ShowDPIRow has already set Linked when the sensor type is kSensorTypeWithTable, so the
        // two can differ only for another type.
        const bool linked = FDM->FCurrentMouseSettingInfo.UseDiffentXY[i] == 0;
        if (FView.DPIRows[static_cast<std::size_t>(i)].Linked != linked) {
            DPILinkBoxChanged(i, linked);
        }
    }
    // Needed even after the loop's own signals, because a row whose tracks did not move has sent
    // none.
    Q_EMIT dpiChanged();
}

void ConfigPages::EnableDPIRow(int Stage, bool On) {
    FView.DPIRows[static_cast<std::size_t>(Stage)].RowEnabled = On;
}

void ConfigPages::ShowDPIRow(int Stage) {
    if (FDM->FSensorType == kSensorTypeWithTable) {
        const TCPISTATE& state = FDM->FCurrentMouseSettingInfo.CPIState[Stage];
        DPIRowView& row = FView.DPIRows[static_cast<std::size_t>(Stage)];
        row.LevelPressed = state.Enabled != 1;
        const int v = state.X;
        if (inTable(v)) {
            // The tracks' change handlers run for a value that moves, as the controls do.
            const int oldX = row.XTrack;
            const int oldY = row.YTrack;
            // Both tracks and texts are set before DPITrackChanged runs, as it emits dpiChanged
            // and the view then draws the row.
            row.XTrack = v;
            row.YTrack = v;
            row.XText = shownDPI(v);
            row.YText = row.XText;
            // With both tracks at 3 and a stored X of 5, DPITrackChanged(Stage, 0, 5) runs once;
            // with both already at 5 nothing runs.
            if (oldX != v) {
                DPITrackChanged(Stage, 0, v);
            } else if (oldY != v) {
                DPITrackChanged(Stage, 1, v);
            }
        } else {
            // A stage no table row names (a damaged profile): nothing to show, nothing stored.
            row.XText.clear();
            row.YText.clear();
        }
        row.Linked = FDM->FCurrentMouseSettingInfo.UseDiffentXY[Stage] == 0;
    }
    FDM->SaveBackToCurrentProfileInfo();
}

// Reads the current profile, not the working copy that the edits change. The two agree only
// because each edit ends with SaveBackToCurrentProfileInfo; an edit without it would be judged
// here by the old states.
bool ConfigPages::OtherDPILevelEnabled(int Stage) const {
    for (int i = 0; i < kDPIStages; ++i) {
        if (i != Stage && FDM->FCurrentProfileInfo.MouseSettingInfo.CPIState[i].Enabled != 0) {
            return true;
        }
    }
    return false;
}

void ConfigPages::DPILevelButtonReleased(int Stage, bool PressedNow) {
    if (Stage < 0 || Stage >= kDPIStages) {
        return;
    }
    TMouseSettingInfoLayerkeyEx& mouse = FDM->FCurrentMouseSettingInfo;
    DPIRowView& row = FView.DPIRows[static_cast<std::size_t>(Stage)];
    if (!PressedNow) {
        row.LevelPressed = false;
        EnableDPIRow(Stage, true);
        mouse.CPIState[Stage].Enabled = 1;
    } else if (OtherDPILevelEnabled(Stage)) {
        row.LevelPressed = true;
        EnableDPIRow(Stage, false);
        mouse.CPIState[Stage].Enabled = 0;
    } else {
        row.LevelPressed = false; // springs back: the last stage on stays on
    }
    // The current stage becomes the lowest one that is on: with stages 1 and 3 on it is 1, even if
    // 3 was current before. If none is on, the index stays.
    for (int i = 0; i < kDPIStages; ++i) {
        if (mouse.CPIState[i].Enabled == 1) {
            mouse.CurrentCPIIndex = i;
            break;
        }
    }
    mouse.CPILevel = 4;
    FDM->SaveBackToCurrentProfileInfo();
    FState.SettingsModified = true;
    // Also sent when the press was refused, so that the button is drawn released again.
    Q_EMIT dpiChanged();
}

void ConfigPages::DPITrackChanged(int Stage, int Axis, int Value) {
    if (Stage < 0 || Stage >= kDPIStages || !inTable(Value)) {
        return;
    }
    DPIRowView& row = FView.DPIRows[static_cast<std::size_t>(Stage)];
    (Axis == 0 ? row.XTrack : row.YTrack) = Value;
    // One Value drives both axes: moving Y of a linked stage to 6 puts both tracks at 6 and stores
    // 6 as X and Y. What is stored is the table row, while the texts show that row's DisplayDPI.
    if (FDM->FSensorType == kSensorTypeWithTable && row.Linked) {
        (Axis == 0 ? row.YTrack : row.XTrack) = Value;
        row.XText = shownDPI(Value);
        row.YText = row.XText;
        FDM->FCurrentMouseSettingInfo.CPIState[Stage].X = static_cast<Word>(Value);
        FDM->FCurrentMouseSettingInfo.CPIState[Stage].Y = static_cast<Word>(Value);
    }
    FDM->SaveBackToCurrentProfileInfo();
    FState.SettingsModified = true;
    Q_EMIT dpiChanged();
}

void ConfigPages::DPILinkBoxChanged(int Stage, bool Checked) {
    if (Stage < 0 || Stage >= kDPIStages) {
        return;
    }
    FView.DPIRows[static_cast<std::size_t>(Stage)].Linked = Checked;
    // The stored flag is the reverse of the box: checked gives 0. Tracks and stored X and Y stay
    // as they are, so linking evens them out only at the next track move. No signal is sent from
    // here.
    FDM->FCurrentMouseSettingInfo.UseDiffentXY[Stage] = Checked ? 0 : 1;
    FDM->SaveBackToCurrentProfileInfo();
    FState.SettingsModified = true;
}

} // namespace tzgm::config
