#pragma once
// A TnxHook bound to a fake hook library that is present.
#include "core/input/nx_hook.h"
#include "support/fake_input_hook.h"

#include <gtest/gtest.h>

#include <memory>

namespace tzgm::test {

class NxHookFixture : public ::testing::Test {
protected:
    std::shared_ptr<FakeInputHookLoader> loader = std::make_shared<FakeInputHookLoader>();
    ScopedInputHookLoader scope{loader};
    TnxHook hook;

    FakeInputHookLibrary& library() { return *loader->library(); }
};

} // namespace tzgm::test
