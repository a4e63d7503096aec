#pragma once
// Who the program runs as, and what on disk is that user's own.

#include <string>

namespace kx {

// The effective user is root (some engines refuse to sandbox themselves then).
bool runningAsRoot();
// The effective user's number.
unsigned long effectiveUserId();

// Makes sure path is a folder of the effective user's own that no one else may enter (mode
// 0700), as a runtime folder is: made when missing, its permissions narrowed when it is the
// user's own. Whatever else stands there (a link, a file, a folder of another user) is removed
// when it can be (a link as the link, a folder only when empty) and made anew; false when it
// cannot be, and then the folder must not be used.
bool makePrivateFolder(const std::string& path);

// path names a folder of the effective user's own that nobody else may write to (no write bit
// for group or others) and that the user may enter and write: where a runtime folder may hold
// the user's files. A missing folder, a file, another user's folder or one open to others is
// none (a stale runtime folder, or one of another user's session after "su").
bool isPrivateFolder(const std::string& path);

// Clears the way for a file of the user's own at path: an entry there that is not a regular
// file of the effective user (a link, another user's file, a pipe, a folder) is removed, never
// followed. false when such an entry stays.
bool clearForeignEntry(const std::string& path);

} // namespace kx
