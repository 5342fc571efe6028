// The start of every unit-test fixture that touches the engine's singletons: each case begins
// and ends with the engine as a new process finds it (engine::resetForTests), so nothing one
// case leaves behind reaches the next, whether the binary runs one case or all of them.
#pragma once

#include <gtest/gtest.h>

#include "engine/testing/ResetForTests.h"

namespace testsupport {

class CleanEngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::resetForTests(); }
    void TearDown() override { engine::resetForTests(); }
};

}  // namespace testsupport
