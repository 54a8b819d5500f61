/*
 * Runs dialogs through exec() and lets one process-wide hook, swapped in and out by a scoped
 * object, act on them.
 */
#include "uikit/dialogs/modal_run.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace tzgm::uikit {

namespace {

ModalDialogHook& CurrentHook() {
    static ModalDialogHook hook;
    return hook;
}

} // namespace

int RunModal(QDialog& Dialog) {
    if (const ModalDialogHook hook = CurrentHook()) {
        QPointer<QDialog> dialog(&Dialog);
        // The zero timer must be queued before exec() blocks; it fires once an event loop runs.
        // The lambda holds its own copy of the hook.
        QTimer::singleShot(0, &Dialog, [dialog, hook] {
            if (dialog && dialog->isVisible()) {
                hook(*dialog);
            }
        });
    }
    return Dialog.exec();
}

ScopedModalDialogHook::ScopedModalDialogHook(ModalDialogHook Hook)
    : FPrevious(std::exchange(CurrentHook(), std::move(Hook))) {}

ScopedModalDialogHook::~ScopedModalDialogHook() {
    CurrentHook() = std::move(FPrevious);
}

} // namespace tzgm::uikit
