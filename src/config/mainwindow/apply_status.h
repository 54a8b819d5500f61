#pragma once
// The bottom band's word on Apply, under OK, APPLY and CANCEL: "Saving to mouse memory" while
// the progress bar runs, and for a few seconds after it a note that the mouse took the
// settings. A failure says so in its own dialog, so the note only ever tells of success.
// Between Applies it may hold a standing note on what Apply cannot do here (a desktop that
// does not take the pointer settings).
#include <QProgressBar>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace tzgm::config {

class ApplyStatus : public QWidget {
    Q_OBJECT
public:
    enum class Stage { Idle, Saving, Saved };
    // How long the note of a finished Apply stays.
    static constexpr int kSavedShownMs = 4000;

    explicit ApplyStatus(QWidget* Parent);

    void ShowSaving();
    void ShowSaved();
    void Clear();
    // The note shown while no Apply is under way, as its source text (translated when shown);
    // empty for none.
    void SetStandingNote(const QString& SourceText);
    Stage CurrentStage() const { return FStage; }
    // The text shown now, in the current language; the standing note (or nothing) when idle.
    QString Text() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void SetStage(Stage Value);

    Stage FStage = Stage::Idle;
    QTimer FSavedTimer;
    QString FStandingNote;
};

// The Apply progress bar: a thin accent line across the window's top edge.
class ApplyProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace tzgm::config
