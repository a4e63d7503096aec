#pragma once
// A temporary game directory for tests: the korvex.wfd folders, removed afterwards.

#include "core/testing/TempDir.h"

#include <functional>
#include <string>
#include <vector>

namespace kx::test {

// The temporary game directory of core's tests, with what program tests add.
class GameDir : public TempDir {
public:
    using TempDir::TempDir;
    // An executable stand-in program file at rel (a script is never run by the fake).
    void touchProgram(const std::string& rel) const;
    // Runs f while the folder rel cannot be read: mode 000 (or mode, such as 0644: its names
    // can be read, but it cannot be entered), and a test run as root (who reads any folder)
    // runs f as the ordinary user "nobody", the temporary folder opened to others meanwhile.
    // Mode and user come back afterwards, also when f throws.
    void whileUnreadable(const std::string& rel, const std::function<void()>& f, unsigned mode = 0) const;
};

// The bytes of a PNG picture of one colour, of a size (its width tells pictures apart).
std::string pictureBytes(int width, int height);

// The build and source trees of this test binary (KX_BUILD_DIR / KX_SOURCE_DIR in the
// environment win), for end-to-end tests.
std::string buildDir();
std::string sourceDir();

} // namespace kx::test
