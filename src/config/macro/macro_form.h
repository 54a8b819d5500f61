#pragma once
// The macro manager: the macros of the button set being edited (create, name, delete,
// choose), the events of the chosen macro with their edits, and recording into it. It works
// on copies and hands the macro list back only on OK.
#include "config/dialogs/form_controls.h"
#include "config/macro/macro_list.h"
#include "config/macro/macro_recording.h"
#include "config/macro/macro_rows.h"
#include "core/input/nx_hook_items.h"
#include "core/records/profile_records.h"

#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QSpinBox;
class QWidget;

namespace tzgm {
class TnxHook;
namespace uikit {
class TnxMenuEx;
}
} // namespace tzgm

namespace tzgm::config {

class TFrmMacro : public FormDialog {
    Q_OBJECT
public:
    explicit TFrmMacro(QWidget* owner = nullptr);
    ~TFrmMacro() override;

    // What the launcher hands in and takes back.
    std::unique_ptr<TMouseProfileInfoLayerkeyEx> FMouseProfileInfo;
    std::unique_ptr<TMouseButtonConfigInfoLayerkeyEx> FMouseButtonConfigInfo;
    std::unique_ptr<TMACROKEYINFOLIST> FMacroKeyInfoList;

    int CurrentMacro() const { return FList.CurrentMacro(); }
    void SetCurrentMacro(int position) { FCurrentMacroAtOpen = position; }
    const MacroWorkingList& WorkingList() const { return FList; }

    // The macro list.
    void LoadMacroList();
    void ShowMacroList();
    void ShowSelectedMacro();
    void NewMacro();
    void CommitMacroName();
    void DeleteSelectedMacro();
    void SaveMacroList();

    // The events of the chosen macro and their edits; row is a row of the event list.
    void ShowMacroEvents(const TMACROKEYINFO& macro);
    void BtnInsertDelayClick(int tag);
    void BtnMacroLoopMouseUp();
    void BtnAutoDelayMouseUp();
    void BoxMacroLoopChange();
    void CommitDelayEditor();
    void nxMenuEx1ItemsClick(int itemId);
    uikit::TnxMenuEx& MouseEventMenu() const { return *nxMenuEx1; }

    // Recording.
    void BtnMacroRecordMouseUp();
    void BtnRecordbeforeMouseUp(StateButton* button);
    void SetControlsEnabled(bool enabled);
    bool Recording() const { return FRecording; }
    TnxHook& Hook() const { return *nxHook1; }

    void done(int result) override; // FormClose: stops a recording, packs the list

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void buildMouseEventMenu();
    TMACROKEYINFO* currentRecord();
    int selectedEventRow() const;
    int selectedMacroRow() const;
    void showNoMacro();
    void selectEventRow(int row);
    void addEventRow(int position, MacroRowKind kind, const QString& text);
    bool delayEditorKeyPress(QKeyEvent& event);
    void startRecording(RecordMode mode, int startRow);
    void stopRecording();
    void nxHook1RecordKeyboardMacroKey(int MacroType, int Key1, int AState, int Extended,
                                       const QString& MacroKeyString,
                                       const QString& MacroKeyStateString);
    void nxHook1StopRecordKeyboardMacroKey(const TMacroKeyList& KeyoboardRecordList);

    MacroWorkingList FList;
    int FCurrentMacroAtOpen = -1;
    std::vector<MacroRow> FRows; // the rows of the shown macro, before any live row
    LiveRecordRows FLiveRows;
    std::optional<TMACROKEYINFO> FRecordedMacro; // the newest converted recording
    bool FRecording = false;
    bool FCommittingDelay = false;

    QListWidget* ListBoxMacroList;
    QLineEdit* TextMacroName;
    StateButton* BSBTNNEW;
    StateButton* BSBTNDELETE;
    QWidget* PanelMaroEdit;
    QListWidget* ListBoxMacroKey;
    QLineEdit* TextEditDelay;
    StateButton* BtnMacroLoop;
    QSpinBox* BoxMacroLoop;
    StateButton* BtnAutoDelay;
    StateButton* BtnInsertDelay;
    StateButton* BtnEditDelay;
    StateButton* BtnDelete;
    StateButton* BtnMouseEvent;
    StateButton* BtnMacroRecord;
    StateButton* BtnRecordbefore;
    StateButton* BtnRecordafter;
    uikit::TnxMenuEx* nxMenuEx1;
    TnxHook* nxHook1;
};

// Shows the manager on copies of the profile, the button set and the macro list, with the
// macro at currentMacro chosen (-1 for none). On OK (1) the button set, the macro list packed
// in list order (each nMacroIndex its position) and the chosen macro (-1 for none) are
// written back; on Cancel or close (2) nothing is.
int ShowMacroForm(const TMouseProfileInfoLayerkeyEx& profile,
                  TMouseButtonConfigInfoLayerkeyEx& buttonSet, TMACROKEYINFOLIST& macroList,
                  int& currentMacro, QWidget* owner = nullptr);

} // namespace tzgm::config
