#pragma once
// The one way this program opens its message dialog (the kit's TFrmDialog): a title, a text,
// "OK" and "Cancel"; returns 1 for OK and 2 for Cancel. Tests answer it through
// ScopedMessageDialogAnswer, which reads the shown dialog and clicks the button.
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace tzgm::uikit {
class ScopedModalDialogHook;
}

namespace tzgm::config {

int ShowMessageDialog(QWidget* owner, const QString& ATitle, const QString& AText);

using MessageDialogAnswer = std::function<int(const QString& title, const QString& text)>;

// While it lives, every message dialog, once on screen, is answered by answer.
class ScopedMessageDialogAnswer {
public:
    explicit ScopedMessageDialogAnswer(MessageDialogAnswer answer);
    ~ScopedMessageDialogAnswer();
    ScopedMessageDialogAnswer(const ScopedMessageDialogAnswer&) = delete;
    ScopedMessageDialogAnswer& operator=(const ScopedMessageDialogAnswer&) = delete;

private:
    std::unique_ptr<uikit::ScopedModalDialogHook> hook_;
};

} // namespace tzgm::config
