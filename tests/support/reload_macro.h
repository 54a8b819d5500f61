#pragma once
// "Reload", the macro the end-to-end tests record in the macro manager: A down, 300 ms, A up,
// played twice. Kept once, so the steps in the manager and the bytes the mouse must hold for
// them cannot drift apart.
#include "core/device/profile_encoder.h"
#include "core/keys/key_code.h"
#include "core/records/profile_records.h"
#include "support/fake_input_hook.h"
#include "support/named_control.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

namespace tzgm::test {

inline constexpr int kReloadKey = 65;

// Records it in the open manager through the fake hook library and closes the manager with OK.
// Add Delay is on for a new macro, so the gap becomes the delay.
inline void recordReloadMacro(QDialog& manager, FakeInputHookLoader& hooks) {
    child<QAbstractButton>(manager, "BSBTNNEW").click();
    auto& name = child<QLineEdit>(manager, "TextMacroName");
    QTest::keyClicks(&name, "Reload");
    QTest::keyClick(&name, Qt::Key_Return);
    child<QAbstractButton>(manager, "BtnMacroLoop").click();
    child<QSpinBox>(manager, "BoxMacroLoop").setValue(2);
    child<QAbstractButton>(manager, "BtnMacroRecord").click();
    hooks.library()->key(kReloadKey, true, 1000);
    hooks.library()->key(kReloadKey, false, 1300);
    child<QAbstractButton>(manager, "BtnMacroRecord").click();
    child<QAbstractButton>(manager, "BSBTNOK").click();
}

// Its three events and the loop, three bytes each, as the event encoder writes them.
inline QByteArray reloadMacroBytes() {
    const Byte a = static_cast<Byte>(VKToHIDCode(kReloadKey, 0));
    TMacroEventBytes down{}, delay{}, up{}, loop{};
    EncodeMacroEvent(MACRO_EVENT_KEY, 1, a, 0, down);
    EncodeMacroEvent(MACRO_EVENT_DELAY, 0, 0x2C, 0x01, delay);
    EncodeMacroEvent(MACRO_EVENT_KEY, 0, a, 0, up);
    EncodeMacroEvent(7, 0, 2, 0, loop);
    QByteArray bytes;
    for (const auto& event : {down, delay, up, loop}) {
        bytes.append(reinterpret_cast<const char*>(event.data()), 3);
    }
    return bytes;
}

} // namespace tzgm::test
