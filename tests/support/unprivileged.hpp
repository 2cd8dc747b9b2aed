#pragma once

#include <functional>

namespace corvane::testing {

// Runs body as a user without privileges, so that permission bits apply to
// it: directly when this process has none, else in a child process that
// drops them first. Answers what body answers (255 when it cannot run).
int RunUnprivileged(const std::function<int()>& body);

}  // namespace corvane::testing
