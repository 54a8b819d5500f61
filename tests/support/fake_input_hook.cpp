/*
 * Plays the hook library in memory, so that tests can feed key and mouse events to whatever
 * callback was enabled. The loader hands out a library and keeps a plain pointer to it for the
 * test; the library's owner is whoever called load. The exported functions store or clear a
 * callback with its context, and the event methods call that stored callback directly on the
 * test's thread and return its verdict.
 */
#include "support/fake_input_hook.h"

#include <utility>

namespace tzgm::test {

using platform::HookCallback;

FakeInputHookLoader::FakeInputHookLoader(Mode mode, std::string missingEntry)
    : mode_(mode), missingEntry_(std::move(missingEntry)) {}

std::unique_ptr<platform::InputHookLibrary> FakeInputHookLoader::load(const QString& fileName) {
    ++loads_;
    loadedNames_ << fileName;
    if (mode_ == Mode::Missing) {
        return nullptr;
    }
    // Outside LacksEntryPoint the name passed on is empty, which equals no entry name, so the
    // library exports all four functions.
    return std::make_unique<FakeInputHookLibrary>(
        *this, mode_ == Mode::LacksEntryPoint ? missingEntry_ : std::string());
}

void FakeInputHookLoader::showLoadError(const QString& text, const QString& caption) {
    errors_ << caption + QStringLiteral(": ") + text;
}

FakeInputHookLibrary::FakeInputHookLibrary(FakeInputHookLoader& loader, std::string missingEntry)
    : loader_(loader), missingEntry_(std::move(missingEntry)) {
    loader_.library_ = this;
}

FakeInputHookLibrary::~FakeInputHookLibrary() {
    // If a second library was loaded before this one goes, the loader already points at the newer
    // one, and that pointer must stay.
    if (loader_.library_ == this) {
        loader_.library_ = nullptr;
    }
}

// The returned functions hold this and a reference to one of its slots, so they must not be called
// after the library is destroyed. An entry point named as missing is left unset in the result.
platform::InputHookExports FakeInputHookLibrary::exports() {
    platform::InputHookExports e;
    auto enable = [this](Enabled& slot, const char* name) {
        return [this, &slot, name](HookCallback callback, void* context, int reserved) {
            calls_ << QString::fromLatin1(name) + (reserved == 0 ? "" : " with nonzero reserved");
            slot = Enabled{callback, context};
        };
    };
    auto disable = [this](Enabled& slot, const char* name) {
        return [this, &slot, name] {
            calls_ << QString::fromLatin1(name);
            slot = Enabled{};
        };
    };
    if (missingEntry_ != "EnableKeyboardHook") {
        e.EnableKeyboardHook = enable(keyboard_, "EnableKeyboardHook");
    }
    if (missingEntry_ != "DisableKeyboardHook") {
        e.DisableKeyboardHook = disable(keyboard_, "DisableKeyboardHook");
    }
    if (missingEntry_ != "EnableMouseHook") {
        e.EnableMouseHook = enable(mouse_, "EnableMouseHook");
    }
    if (missingEntry_ != "DisableMouseHook") {
        e.DisableMouseHook = disable(mouse_, "DisableMouseHook");
    }
    return e;
}

std::optional<bool> FakeInputHookLibrary::deliver(const Enabled& enabled, int message,
                                                  const void* data) {
    // No callback is told apart from a callback that let the event pass: the first gives nullopt,
    // the second false.
    if (enabled.callback == nullptr) {
        return std::nullopt;
    }
    std::uint8_t blocked = 0;
    enabled.callback(enabled.context, 0, message, data, &blocked);
    return blocked != 0;
}

std::optional<bool> FakeInputHookLibrary::key(std::uint32_t vk, bool pressed, std::uint32_t time,
                                              bool extended, std::uint32_t scan, int code) {
    // The held state changes before the callback runs, so keyDown called from inside it already
    // sees this event. It also changes when no hook is enabled.
    setKeyDown(static_cast<int>(vk), pressed);
    platform::TKBDLLHOOKSTRUCT record{
        vk, scan, (extended ? platform::LLKHF_EXTENDED : 0u) | (pressed ? 0u : platform::LLKHF_UP),
        time, 0};
    if (keyboard_.callback == nullptr) {
        return std::nullopt;
    }
    std::uint8_t blocked = 0;
    keyboard_.callback(keyboard_.context, code, 0, &record, &blocked);
    return blocked != 0;
}

std::optional<bool> FakeInputHookLibrary::mouse(int message, std::uint32_t time, int x, int y,
                                                std::int16_t high, bool injected) {
    // The signed value goes into the upper 16 bits: -120 becomes 0xFF88 and then 0xFF880000.
    platform::MSLLHOOKSTRUCT record{x,
                                    y,
                                    static_cast<std::uint32_t>(static_cast<std::uint16_t>(high))
                                        << 16,
                                    injected ? platform::LLMHF_INJECTED : 0u,
                                    time,
                                    0};
    return deliver(mouse_, message, &record);
}

void FakeInputHookLibrary::setKeyDown(int vk, bool down) {
    if (down) {
        held_.insert(vk);
    } else {
        held_.erase(vk);
    }
}

ScopedInputHookLoader::ScopedInputHookLoader(std::shared_ptr<platform::InputHookLoader> loader)
    : previous_(platform::setInputHookLoader(std::move(loader))) {}

// Each guard restores what it found, so nested guards must end in reverse order.
ScopedInputHookLoader::~ScopedInputHookLoader() {
    platform::setInputHookLoader(std::move(previous_));
}

} // namespace tzgm::test
