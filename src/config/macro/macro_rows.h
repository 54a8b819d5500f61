#pragma once
// The rows of the event list: one per shown event, in event order, each knowing the event it
// stands for. Every key, mouse and delay event has a row, whatever the macro's Add Delay
// setting, because the mouse plays every one of them; only events of unknown types and key or
// mouse events in a state other than up or down get none. Because each row keeps its event's
// position, every command acts on the event the user chose, also when some events have no row.
#include "core/records/profile_records.h"

#include <QString>

#include <vector>

namespace tzgm::config {

enum class MacroRowKind { KeyDown, KeyUp, Delay, Mouse };

struct MacroRow {
    MacroRowKind kind;
    QString text;
    int event; // position of the event in the macro
};

// The row of one event, or none; texts translated.
bool MacroRowOf(const TMACROEVENT& event, MacroRow& row);
std::vector<MacroRow> MacroRows(const TMACROKEYINFO& macro);

// The texts of the live rows of a recording, from what the hook reports.
QString DelayRowText(const QString& milliseconds, const QString& stateText);
QString KeyRowText(const QString& name, const QString& stateText);

// The event a row stands for; -1 when the row is none. A row past the last counts as the
// position after the last event, so "after the last row" stays after the last event.
int EventOfRow(const std::vector<MacroRow>& rows, int row, int eventCount);
// The row that shows the event, or the next shown one; -1 when none follows.
int RowOfEvent(const std::vector<MacroRow>& rows, int event);

} // namespace tzgm::config
