#pragma once
// Every modal dialog of the suite runs through RunModal. A test installs a hook that is called
// once each dialog is on screen, inside its own event loop, and answers it the way a user
// would (clicking a button found by its objectName).
#include <functional>

class QDialog;

namespace tzgm::uikit {

using ModalDialogHook = std::function<void(QDialog&)>;

// Shows Dialog modally and returns its result; with a hook installed, the hook runs as soon as
// the dialog's loop has started.
int RunModal(QDialog& Dialog);

// Installs a hook for the life of the object and puts the previous one back afterwards.
class ScopedModalDialogHook {
public:
    explicit ScopedModalDialogHook(ModalDialogHook Hook);
    ~ScopedModalDialogHook();
    ScopedModalDialogHook(const ScopedModalDialogHook&) = delete;
    ScopedModalDialogHook& operator=(const ScopedModalDialogHook&) = delete;

private:
    ModalDialogHook FPrevious;
};

} // namespace tzgm::uikit
