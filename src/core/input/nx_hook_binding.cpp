/*
 * Keeps one hook library for the whole process and lends it to several components by counting
 * references. The enable and disable calls run through two helpers that take a kind's entry points
 * and its owner slot, so keyboard and mouse follow the same steps, and nothing happens while the
 * count is 0. The owner slots let a component remove just its own callbacks before it gives its
 * reference back.
 */
#include "core/input/nx_hook_binding.h"

#include <functional>
#include <memory>

namespace tzgm {

namespace {

struct HookLibraryBinding {
    std::unique_ptr<platform::InputHookLibrary> module;
    platform::InputHookExports exports;
    // Above 0 exactly while module and exports are filled.
    int references = 0;
    const void* keyboardContext = nullptr;
    const void* mouseContext = nullptr;
};

HookLibraryBinding& binding() {
    static HookLibraryBinding b;
    return b;
}

void releaseLibrary() {
    auto& b = binding();
    b.references = 0;
    b.keyboardContext = nullptr;
    b.mouseContext = nullptr;
    // The entry points lead into the module, so they are dropped before it is released.
    b.exports = {};
    b.module.reset();
}

} // namespace

int LoadHookDLL(const QString& fileName) {
    auto& b = binding();
    // Once a library is bound the file name is not looked at; the caller shares what is there.
    if (b.references > 0) {
        ++b.references;
        return 1;
    }
    auto& loader = platform::inputHookLoader();
    auto module = loader.load(fileName);
    if (!module) {
        loader.showLoadError(fileName + QStringLiteral(" can not be found!"),
                             QStringLiteral("Error"));
        return 0;
    }
    auto exports = module->exports();
    if (!exports.complete()) {
        return 0; // module goes out of scope: the library is released again, without a message
    }
    // Stored only after both checks, so a failed load leaves the binding unbound and a later call
    // can try again.
    b.module = std::move(module);
    b.exports = std::move(exports);
    b.references = 1;
    return 1;
}

void UnloadHookDLL() {
    auto& b = binding();
    if (b.references > 1) {
        --b.references;
        return;
    }
    releaseLibrary();
}

bool HookLibraryBound() {
    return binding().references > 0;
}

namespace {

using EnableEntry = std::function<void(platform::HookCallback, void*, int)>;
using DisableEntry = std::function<void()>;

void enableKind(const EnableEntry& enable, const DisableEntry& disable, const void*& owner,
                platform::HookCallback callback, void* context) {
    // Unbound, the entry points are empty and must not be called.
    if (binding().references == 0) {
        return;
    }
    disable();
    enable(callback, context, 0);
    owner = context;
}

void disableKind(const DisableEntry& disable, const void*& owner) {
    if (binding().references == 0) {
        return;
    }
    disable();
    owner = nullptr;
}

} // namespace

void EnableKeyboardCallback(platform::HookCallback callback, void* context) {
    auto& b = binding();
    enableKind(b.exports.EnableKeyboardHook, b.exports.DisableKeyboardHook, b.keyboardContext,
               callback, context);
}

void DisableKeyboardCallback() {
    auto& b = binding();
    disableKind(b.exports.DisableKeyboardHook, b.keyboardContext);
}

void EnableMouseCallback(platform::HookCallback callback, void* context) {
    auto& b = binding();
    enableKind(b.exports.EnableMouseHook, b.exports.DisableMouseHook, b.mouseContext, callback,
               context);
}

void DisableMouseCallback() {
    auto& b = binding();
    disableKind(b.exports.DisableMouseHook, b.mouseContext);
}

void DisableCallbacksOf(const void* context) {
    const auto& b = binding();
    if (context == nullptr) {
        return;
    }
    // If another component has enabled its callback since, the slot holds that one's context and
    // its callback stays on.
    if (b.keyboardContext == context) {
        DisableKeyboardCallback();
    }
    if (b.mouseContext == context) {
        DisableMouseCallback();
    }
}

bool HookKeyDown(int vk) {
    const auto& b = binding();
    return b.module && b.module->keyDown(vk);
}

} // namespace tzgm
