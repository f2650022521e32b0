#pragma once
// A fixture of the program's tests run on the real X display (X11Session.h): Base's own set-up
// and tear-down, skipped with the reason when the display's programs are not installed, failed
// when they are and the display could not be started.

#include <gtest/gtest.h>

#include "tests/app/x11/X11Session.h"

namespace x11test {

template <class Base>
class OnX11 : public Base {
protected:
    void SetUp() override {
        if (!SessionProblem().empty() && SessionInstalled()) FAIL() << SessionProblem();
        if (!SessionProblem().empty()) GTEST_SKIP() << SessionProblem();
        Base::SetUp();
    }
    void TearDown() override {
        if (!SessionProblem().empty()) return;
        Base::TearDown();
    }
};

}  // namespace x11test
