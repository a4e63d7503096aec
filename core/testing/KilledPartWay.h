#pragma once
// A kill in the middle of a write, for tests of what a killed program leaves behind.

#include <functional>

namespace kx::test {

// Runs f in a child process that a signal (SIGXFSZ at its default) kills in the middle of its
// first write past limit bytes, as a kill leaves a program: no handler, no clean-up. Gives the
// signal that ended the child (0: it was not killed, -1: no child).
int killedPartWay(const std::function<void()>& f, unsigned long limit);

} // namespace kx::test
