// The tree list measures its fonts at every layout pass, which needs our application object:
// it is made once, before any test of this executable runs.

#include <gtest/gtest.h>

#include "platform/gui/TestKit.h"

namespace {
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { TestKit::EnsureApplication(); }
};
[[maybe_unused]] ::testing::Environment* const kApplication = ::testing::AddGlobalTestEnvironment(
    new ApplicationEnvironment);
}  // namespace
