#pragma once
// A hook library for tests: present, missing, or lacking one entry point. Tests type keys and
// click buttons through it and see what the enabled callback made of them.
#include "platform/input/input_hook.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace tzgm::test {

class FakeInputHookLibrary;

class FakeInputHookLoader final : public platform::InputHookLoader {
public:
    enum class Mode { Present, Missing, LacksEntryPoint };
    explicit FakeInputHookLoader(Mode mode = Mode::Present, std::string missingEntry = {});

    std::unique_ptr<platform::InputHookLibrary> load(const QString& fileName) override;
    void showLoadError(const QString& text, const QString& caption) override;

    // The library while it is loaded, else null.
    FakeInputHookLibrary* library() const { return library_; }
    int loads() const { return loads_; }
    QStringList loadedNames() const { return loadedNames_; }
    // "caption: text" of each error box shown.
    QStringList errors() const { return errors_; }

private:
    friend class FakeInputHookLibrary;
    Mode mode_;
    std::string missingEntry_;
    FakeInputHookLibrary* library_ = nullptr;
    int loads_ = 0;
    QStringList loadedNames_;
    QStringList errors_;
};

class FakeInputHookLibrary final : public platform::InputHookLibrary {
public:
    FakeInputHookLibrary(FakeInputHookLoader& loader, std::string missingEntry);
    ~FakeInputHookLibrary() override;

    platform::InputHookExports exports() override;
    bool keyDown(int vk) const override { return held_.count(vk) != 0; }

    // Each call of an entry point, by name, in order.
    QStringList calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    bool keyboardEnabled() const { return keyboard_.callback != nullptr; }
    bool mouseEnabled() const { return mouse_.callback != nullptr; }
    void* keyboardContext() const { return keyboard_.context; }

    // Delivers a key event to the keyboard callback, tracking held keys as a desktop would;
    // returns the block flag, or nullopt when no callback is enabled.
    std::optional<bool> key(std::uint32_t vk, bool pressed, std::uint32_t time,
                            bool extended = false, std::uint32_t scan = 0, int code = 0);
    std::optional<bool> mouse(int message, std::uint32_t time, int x = 0, int y = 0,
                              std::int16_t high = 0, bool injected = false);
    void setKeyDown(int vk, bool down);

private:
    struct Enabled {
        platform::HookCallback callback = nullptr;
        void* context = nullptr;
    };
    std::optional<bool> deliver(const Enabled& enabled, int message, const void* data);

    FakeInputHookLoader& loader_;
    std::string missingEntry_;
    QStringList calls_;
    Enabled keyboard_;
    Enabled mouse_;
    std::set<int> held_;
};

// Installs a loader for the lifetime of the guard and puts the previous one back after.
class ScopedInputHookLoader {
public:
    explicit ScopedInputHookLoader(std::shared_ptr<platform::InputHookLoader> loader);
    ~ScopedInputHookLoader();
    ScopedInputHookLoader(const ScopedInputHookLoader&) = delete;
    ScopedInputHookLoader& operator=(const ScopedInputHookLoader&) = delete;

private:
    std::shared_ptr<platform::InputHookLoader> previous_;
};

} // namespace tzgm::test
