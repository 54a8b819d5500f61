#pragma once
// The one binding of the hook library per process, shared by every TnxHook. It is counted:
// each component that bound it holds a reference, and only the last one to go releases the
// library, so destroying one component never unbinds it under another that is still alive.
// It also remembers whose callback each kind has, so that a component going away can take its
// own callback off and is never called afterwards. Main thread only.
#include "platform/input/input_hook.h"

#include <QString>

namespace tzgm {

inline constexpr const char* kHookLibraryFileName = "nxHook.dll";

// 1 when bound (the caller now holds a reference), 0 when the library is missing (after the
// error box) or lacks an entry point (silently).
int LoadHookDLL(const QString& fileName);
// Gives one reference back; the last one releases the library.
void UnloadHookDLL();
bool HookLibraryBound();

// Each enable first disables the kind's callback, so the library holds at most one per kind.
void EnableKeyboardCallback(platform::HookCallback callback, void* context);
void DisableKeyboardCallback();
void EnableMouseCallback(platform::HookCallback callback, void* context);
void DisableMouseCallback();
// Disables each kind whose callback was enabled with this context.
void DisableCallbacksOf(const void* context);

// The held state of a key as the bound library sees it; false when unbound.
bool HookKeyDown(int vk);

} // namespace tzgm
