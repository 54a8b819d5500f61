#pragma once
// What the configuration program's dialogs add to the kit's borderless dialog and state
// button: the modal results of the forms (1 OK, 2 Cancel or close), buttons told apart by a
// tag and shown translated, and the forms' labels.
#include "uikit/controls/borderless_window.h"
#include "uikit/controls/state_button.h"
#include "uikit/controls/text_label.h"

#include <QString>

namespace tzgm::config {

inline constexpr int kModalResultOK = 1;
inline constexpr int kModalResultCancel = 2;

class StateButton;

class FormDialog : public uikit::TnxBorderlessDialog {
    Q_OBJECT
public:
    // A borderless form of the given client size, centred on the owner.
    FormDialog(QWidget* owner, QSize clientSize);

    // While a recording runs, Enter and Esc are keys to record: they neither press a button
    // nor close the form.
    void setRecording(bool on) { SetKeysRecorded(on); }
    bool recording() const { return KeysRecorded(); }

    // Closing the form without a button (Esc, the close glyph, the window manager) is Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

    // The close glyph of the form (in its title row once placed): it closes the form as
    // Cancel.
    StateButton* AddCloseGlyph(const QString& objectName);
    // The close glyph placed in the title row, then OK (the default) and Cancel placed in the
    // footer, made in that order.
    void AddCloseOkCancel(const QString& closeName, const QString& okName,
                          const QString& cancelName);
};

class StateButton : public uikit::TvgBitmapStateButton {
    Q_OBJECT
public:
    using Glyph = uikit::TvgBitmapStateButton::Glyph;

    // caption is shown translated; a nonzero modalResult ends the form with it when clicked.
    StateButton(const QString& objectName, const QString& caption, QWidget* parent,
                int modalResult = 0);

    void setGlyph(Glyph glyph) { SetGlyph(glyph); }
    // Tag as the forms use it to tell buttons that share a handler apart.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    QString caption() const { return caption_; }

private:
    QString caption_;
    int tag_ = 0;
};

// A label of the forms: translated text at the form's pixel size and weight, shrinking to fit
// a longer translation.
uikit::TvgLabel* FormLabel(const QString& objectName, const QString& text, QWidget* parent,
                           int pixelSize, bool bold = false);

} // namespace tzgm::config
