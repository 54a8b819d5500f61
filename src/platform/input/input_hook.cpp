#include "platform/input/input_hook.h"

#include <QtGlobal>

#include <utility>

namespace tzgm::platform {

namespace {

// A program without a back end behaves as one whose library file is not there; without a
// window system the error can only go to the log.
class MissingInputHookLoader final : public InputHookLoader {
public:
    std::unique_ptr<InputHookLibrary> load(const QString&) override { return nullptr; }
    void showLoadError(const QString& text, const QString& caption) override {
        qCritical("%s: %s", qUtf8Printable(caption), qUtf8Printable(text));
    }
};

std::shared_ptr<InputHookLoader>& installedLoader() {
    static std::shared_ptr<InputHookLoader> loader;
    return loader;
}

} // namespace

InputHookLoader& inputHookLoader() {
    static MissingInputHookLoader missing;
    const auto& loader = installedLoader();
    return loader ? *loader : static_cast<InputHookLoader&>(missing);
}

std::shared_ptr<InputHookLoader> setInputHookLoader(std::shared_ptr<InputHookLoader> loader) {
    return std::exchange(installedLoader(), std::move(loader));
}

} // namespace tzgm::platform
