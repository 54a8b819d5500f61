/*
 * Turns the events of a macro into list rows and converts between row numbers and event positions.
 * MacroRows leaves out the events MacroRowOf refuses, so the two numberings can differ. EventOfRow
 * and RowOfEvent bridge them through the position stored in each row.
 */
#include "config/macro/macro_rows.h"

#include "config/macro/macro_events.h"
#include "core/keys/key_code.h"
#include "uikit/language/translate.h"

namespace tzgm::config {

using uikit::Translate;

QString DelayRowText(const QString& milliseconds, const QString& stateText) {
    return QStringLiteral("[ ") + milliseconds + QStringLiteral(" ] ") + Translate(stateText);
}

QString KeyRowText(const QString& name, const QString& stateText) {
    return QStringLiteral(" [ ") + name + QStringLiteral(" ] ") + Translate(stateText);
}

bool MacroRowOf(const TMACROEVENT& event, MacroRow& row) {
    const QString state = event.nEventState == 1 ? QStringLiteral("Down") : QStringLiteral("Up");
    switch (event.nEventType) {
    case MACRO_EVENT_DELAY:
        row.kind = MacroRowKind::Delay;
        row.text = DelayRowText(QString::number(GetEventValue(event)), QStringLiteral("ms"));
        return true;
    case MACRO_EVENT_KEY:
        // The state text reads "Up" for everything but 1, so a state of 2 has to be refused here.
        if (event.nEventState > 1) {
            return false;
        }
        row.kind = event.nEventState == 1 ? MacroRowKind::KeyDown : MacroRowKind::KeyUp;
        row.text = KeyRowText(GetKeyDescription(event.nValue1, event.nValue2), state);
        return true;
    case MACRO_EVENT_MOUSE:
        if (event.nEventState > 1) {
            return false;
        }
        row.kind = MacroRowKind::Mouse;
        row.text = KeyRowText(Translate(GetKeyDescription(event.nValue1, event.nValue2)), state);
        return true;
    default:
        return false;
    }
}

std::vector<MacroRow> MacroRows(const TMACROKEYINFO& macro) {
    std::vector<MacroRow> rows;
    const int count = EventCount(macro);
    for (int i = 0; i < count; ++i) {
        // The kind is a placeholder that MacroRowOf replaces when it accepts the event; i is the
        // event's position, not the row's.
        MacroRow row{MacroRowKind::KeyDown, {}, i};
        if (MacroRowOf(macro.MacroList[i], row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

int EventOfRow(const std::vector<MacroRow>& rows, int row, int eventCount) {
    if (row < 0) {
        return -1;
    }
    // If event 1 of 4 has no row, the rows hold events 0, 2 and 3: row 1 gives event 2, and row 3
    // gives 4.
    if (row >= static_cast<int>(rows.size())) {
        return eventCount;
    }
    return rows[static_cast<std::size_t>(row)].event;
}

int RowOfEvent(const std::vector<MacroRow>& rows, int event) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows ascend by event, so the first match is the nearest one: with rows for 0, 2 and 3,
        // event 1 gives row 1.
        if (rows[i].event >= event) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace tzgm::config
