#include "core/User.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kx {

bool runningAsRoot() { return ::geteuid() == 0; }

unsigned long effectiveUserId() { return static_cast<unsigned long>(::geteuid()); }

namespace {

bool removeEntry(const std::string& path, const struct stat& st) {
    // A folder goes only when empty: nothing of another user's is taken with it.
    return S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) == 0 : ::unlink(path.c_str()) == 0;
}

} // namespace

bool makePrivateFolder(const std::string& path) {
    // Twice at most: what stood there is removed once and the folder made in its place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT) return false;
            if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
            continue; // looked at again: whoever made it, it must be ours
        }
        if (S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
            if ((st.st_mode & 07777) == 0700) return true;
            // Ours with other permissions: nobody else's may be in it once it is narrowed,
            // and the lock files are checked one by one besides.
            return ::chmod(path.c_str(), 0700) == 0;
        }
        if (!removeEntry(path, st)) return false;
    }
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 07777) == 0700;
}

bool isPrivateFolder(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return false;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool clearForeignEntry(const std::string& path) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    if (S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) return true;
    return removeEntry(path, st);
}

} // namespace kx
