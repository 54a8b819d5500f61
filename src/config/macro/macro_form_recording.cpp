// The macro manager's recording: start and stop, the live rows, the conversion of what the
// hook captured and the merge into the chosen macro.
#include "config/macro/macro_form.h"
#include "config/macro/macro_options.h"
#include "core/input/nx_hook.h"
#include "uikit/language/translate.h"

#include <QListWidget>
#include <QSpinBox>

namespace tzgm::config {

using uikit::Translate;

void TFrmMacro::SetControlsEnabled(bool enabled) {
    const auto buttons = findChildren<StateButton*>();
    for (auto* button : buttons) {
        if (button != BtnMacroRecord) {
            button->setEnabled(enabled);
        }
    }
    ListBoxMacroKey->setEnabled(enabled);
    ListBoxMacroList->setEnabled(enabled);
}

void TFrmMacro::BtnMacroRecordMouseUp() {
    const bool macroChosen = selectedMacroRow() >= 0 && currentRecord() != nullptr;
    if (!macroChosen) {
        BtnMacroRecord->setChecked(false);
        return;
    }
    if (BtnMacroRecord->isChecked()) {
        ListBoxMacroKey->clear();
        startRecording(RECORD_WHOLE, 0);
    } else {
        stopRecording();
    }
}

void TFrmMacro::BtnRecordbeforeMouseUp(StateButton* button) {
    const int row = selectedEventRow();
    if (row < 0 || FRecording) {
        button->setChecked(false);
        return;
    }
    const RecordMode mode = button->tag() == 0 ? RECORD_BEFORE : RECORD_AFTER;
    // StartRecordAtSelection
    const bool macroChosen = selectedMacroRow() >= 0 && currentRecord() != nullptr;
    if (!macroChosen) {
        button->setChecked(false);
        return;
    }
    if (button->isChecked()) {
        BtnMacroRecord->setChecked(true);
        startRecording(mode, row);
    }
}

void TFrmMacro::startRecording(RecordMode mode, int startRow) {
    FRecording = true;
    FLiveRows.Start(mode, startRow);
    BtnMacroRecord->setText(Translate(QStringLiteral("Stop Record")));
    nxHook1->RecordKeyboardMacroKey();
    SetControlsEnabled(false);
    // Every key is recorded while the recording runs, Enter and Esc too, and only while our
    // own window has the focus.
    setRecording(true);
    activateWindow();
    setFocus();
}

void TFrmMacro::stopRecording() {
    FLiveRows.Stop();
    BtnRecordbefore->setChecked(false);
    BtnRecordafter->setChecked(false);
    BtnMacroRecord->setChecked(false);
    BtnMacroRecord->setText(Translate(QStringLiteral("Start Record")));
    nxHook1->StopRecordKeyboardMacroKey(); // converts and merges before it returns
    FRecording = false;
    setRecording(false);
    SetControlsEnabled(true);
    if (auto* macro = currentRecord()) {
        // The merged macro shows at once, rows and events in step again.
        ShowMacroEvents(*macro);
    }
}

void TFrmMacro::nxHook1RecordKeyboardMacroKey(int MacroType, int Key1, int AState, int Extended,
                                              const QString& MacroKeyString,
                                              const QString& MacroKeyStateString) {
    const int position = FLiveRows.PlaceItem(MacroType, Key1, AState, Extended,
                                             BtnAutoDelay->isChecked(), ListBoxMacroKey->count());
    if (position < 0) {
        return;
    }
    const int at = std::min(position, ListBoxMacroKey->count());
    if (MacroType == HOOK_ITEM_DELAY) {
        addEventRow(at, MacroRowKind::Delay, DelayRowText(MacroKeyString, MacroKeyStateString));
    } else {
        addEventRow(at, AState == 1 ? MacroRowKind::KeyDown : MacroRowKind::KeyUp,
                    KeyRowText(MacroKeyString, MacroKeyStateString));
    }
    ListBoxMacroKey->setCurrentRow(at);
}

void TFrmMacro::nxHook1StopRecordKeyboardMacroKey(const TMacroKeyList& KeyoboardRecordList) {
    auto* macro = currentRecord();
    if (macro == nullptr) {
        return;
    }
    const int loop = RecordingLoopCount(BtnMacroLoop->isChecked(), BoxMacroLoop->value());
    FRecordedMacro = ConvertRecording(KeyoboardRecordList, *macro, BtnAutoDelay->isChecked(), loop);
    const RecordMode mode = FLiveRows.Mode();
    // The start row stands for the event it showed when the recording started.
    const int position =
        mode == RECORD_WHOLE ? 0 : EventOfRow(FRows, FLiveRows.StartRow(), EventCount(*macro));
    MergeRecordedEvents(*macro, *FRecordedMacro, mode, position);
}

} // namespace tzgm::config
