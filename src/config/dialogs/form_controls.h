#pragma once
// The pieces the configuration program's dialogs are drawn with: a borderless modal form in
// the suite's look that ends with the modal results of the forms (1 OK, 2 Cancel or close),
// and a state button (normal, hot, pressed, staying pressed, glyph buttons).
#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QPoint>
#include <QString>

namespace tzgm::config {

inline constexpr int kModalResultOK = 1;
inline constexpr int kModalResultCancel = 2;

class FormDialog : public QDialog {
    Q_OBJECT
public:
    // A form of the given client size, centred on the owner; borderless unless `framed`.
    FormDialog(QWidget* owner, QSize clientSize, bool framed = false);

    // While a recording runs, Enter and Esc are keys to record: they neither press a button
    // nor close the form.
    void setRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }

    // Closing the form without a button (Esc, the close glyph, the window manager) is Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool framed_;
    bool recording_ = false;
    bool dragging_ = false;
    QPoint dragOffset_;
};

class StateButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Glyph { None, Close, Minimise };

    // caption is shown translated; a nonzero modalResult ends the form with it when clicked.
    StateButton(const QString& objectName, const QString& caption, QWidget* parent,
                int modalResult = 0);

    void setStaysPressed(bool on) { setCheckable(on); }
    bool staysPressed() const { return isCheckable(); }
    void setGlyph(Glyph glyph) {
        glyph_ = glyph;
        update();
    }
    int modalResult() const { return modalResult_; }
    // Tag as the forms use it to tell buttons that share a handler apart.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    QString caption() const { return caption_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString caption_;
    int modalResult_;
    int tag_ = 0;
    Glyph glyph_ = Glyph::None;
    bool hot_ = false;
};

// A label of the forms: translated text, the form's pixel size and weight, the suite's colour.
QLabel* FormLabel(const QString& objectName, const QString& text, QWidget* parent, int pixelSize,
                  bool bold = false);

} // namespace tzgm::config
