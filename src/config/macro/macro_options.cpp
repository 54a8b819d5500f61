/*
 * Turns what the loop switch, loop box and delay editor hold into values a macro can store, and
 * back. Loop changes go through SetLoop, which also trims the events; typed delays are built digit
 * by digit and converted on commit.
 */
#include "config/macro/macro_options.h"

#include "config/macro/macro_events.h"

#include <algorithm>

namespace tzgm::config {

bool LoopOn(const TMACROKEYINFO& macro) {
    return macro.nLoopCount > 0;
}

int LoopBoxValue(const TMACROKEYINFO& macro) {
    return std::clamp<int>(macro.nLoopCount, kLoopBoxMinimum, kLoopBoxMaximum);
}

int RecordingLoopCount(bool loopOn, int boxValue) {
    return loopOn ? std::clamp(boxValue, 1, kLoopBoxMaximum) : 0;
}

bool SetLoop(TMACROKEYINFO& macro, bool on, int boxValue) {
    macro.nLoopCount = static_cast<Word>(RecordingLoopCount(on, boxValue));
    // Measured after the new count is stored, so the capacity is that of the changed macro. True
    // tells the caller that the events were refitted and its rows are out of date.
    if (EventCount(macro) <= EventCapacity(macro)) {
        return false;
    }
    SetEvents(macro, FitEvents(EventsOf(macro), false, EventCapacity(macro)));
    return true;
}

QString DelayEditorTypeDigit(const QString& text, int selectionStart, int selectionLength,
                             QChar digit) {
    // isDigit also accepts digits of other scripts, which the second test rules out.
    if (!digit.isDigit() || digit.unicode() > '9') {
        return text;
    }
    // Below the digit limit the new digit goes at the end, whatever is selected.
    if (text.size() < kDelayEditorDigits) {
        return text + digit;
    }
    const bool partSelected = selectionLength > 0 && selectionLength < text.size() &&
                              selectionStart >= 0 &&
                              selectionStart + selectionLength <= text.size();
    if (partSelected) {
        QString replaced = text;
        replaced.replace(selectionStart, selectionLength, digit);
        return replaced;
    }
    // A full text with all or nothing selected starts over with the new digit.
    return QString(digit);
}

std::optional<int> DelayEditorValue(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // Only digits get this far, so a failed conversion means overflow and ends at the longest
    // delay too.
    if (!ok || value > kLongestDelayMs) {
        return kLongestDelayMs;
    }
    return static_cast<int>(value);
}

} // namespace tzgm::config
