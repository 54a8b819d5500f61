#pragma once
// The one way this program opens its message dialog: a title, a text, "OK" and "Cancel";
// returns 1 for OK and 2 for Cancel. Tests answer it through ScopedMessageDialogAnswer
// instead of clicking a modal window blindly.
#include <QString>
#include <functional>

class QWidget;

namespace tzgm::config {

int ShowMessageDialog(QWidget* owner, const QString& ATitle, const QString& AText);

using MessageDialogAnswer = std::function<int(const QString& title, const QString& text)>;

// While it lives, every dialog is answered by answer instead of being shown.
class ScopedMessageDialogAnswer {
public:
    explicit ScopedMessageDialogAnswer(MessageDialogAnswer answer);
    ~ScopedMessageDialogAnswer();
    ScopedMessageDialogAnswer(const ScopedMessageDialogAnswer&) = delete;
    ScopedMessageDialogAnswer& operator=(const ScopedMessageDialogAnswer&) = delete;

private:
    MessageDialogAnswer previous_;
};

} // namespace tzgm::config
