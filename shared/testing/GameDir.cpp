/*
 * Test helpers for a game folder: they make a file a runnable program, run a step while a folder
 * has other permissions, find the build and source folders, and make picture bytes.
 */
#include "shared/testing/GameDir.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <cstdlib>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace kx::test {

void GameDir::touchProgram(const std::string& rel) const {
    write(rel, "#!/bin/false\n");
    QFile::setPermissions(QString::fromStdString(file(rel)),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Modes come back after f, whether it returns or throws; as root, the effective user is changed so
// that the mode really limits access.
void GameDir::whileUnreadable(const std::string& rel, const std::function<void()>& f, unsigned mode) const {
    struct stat folder{}, top{};
    if (::stat(file(rel).c_str(), &folder) != 0 || ::stat(root().c_str(), &top) != 0)
        throw std::runtime_error("no folder " + file(rel));
    const bool asRoot = ::geteuid() == 0;
    constexpr uid_t nobody = 65534;
    auto modesBack = [&] {
        ::chmod(root().c_str(), top.st_mode & 07777);
        ::chmod(file(rel).c_str(), folder.st_mode & 07777);
    };
    ::chmod(file(rel).c_str(), static_cast<mode_t>(mode));
    // Opens the top folder so the ordinary user can still reach what lies inside it.
    if (asRoot) ::chmod(root().c_str(), 0755);
    if (asRoot && ::seteuid(nobody) != 0) {
        modesBack();
        throw std::runtime_error("cannot act as an ordinary user");
    }
    auto restore = [&] {
        // Root must be regained before modesBack, since the ordinary user cannot change the modes
        // of root's files.
        if (asRoot && ::seteuid(0) != 0) std::abort(); // never go on as the wrong user
        modesBack();
    };
    try {
        f();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

std::string buildDir() {
    const char* d = std::getenv("KX_BUILD_DIR");
    // An unset or empty variable falls back to the built-in default.
    return d && *d ? d : KX_DEFAULT_BUILD_DIR;
}

std::string sourceDir() {
    const char* d = std::getenv("KX_SOURCE_DIR");
    return d && *d ? d : KX_DEFAULT_SOURCE_DIR;
}

// A PNG of width by height pixels in one colour.
std::string pictureBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

} // namespace kx::test
