#pragma once
// The loop option of a macro and the text rules of the delay editor.
#include "core/records/profile_records.h"

#include <QChar>
#include <QString>

#include <optional>

namespace tzgm::config {

// The loop box shows the stored loop count itself, the value the mouse receives, 0..10.
inline constexpr int kLoopBoxMinimum = 0;
inline constexpr int kLoopBoxMaximum = 10;
inline constexpr int kDelayEditorDigits = 5;

bool LoopOn(const TMACROKEYINFO& macro);
int LoopBoxValue(const TMACROKEYINFO& macro);
// Switching the loop off stores 0, so the mouse no longer repeats the macro; switching it on
// stores the box's value, at least 1, and makes room for the loop in a full macro (its latest
// event gives way, never the release of a held key). True when the events changed.
bool SetLoop(TMACROKEYINFO& macro, bool on, int boxValue);
// The loop count a recording takes: 0 with the loop off, else the box's value.
int RecordingLoopCount(bool loopOn, int boxValue);

// The delay editor's text after a digit is typed: appended while the text is shorter than
// five digits; a longer text is replaced as a whole when all of it or none of it is selected,
// and its selected part when part of it is.
QString DelayEditorTypeDigit(const QString& text, int selectionStart, int selectionLength,
                             QChar digit);
// The delay a committed text stands for, at most 65535; none for an empty or non-digit text.
std::optional<int> DelayEditorValue(const QString& text);

} // namespace tzgm::config
