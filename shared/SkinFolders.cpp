/*
 * Finds the skins folder under the given directory and lists the names of its sub-folders, keeping
 * only those that pass the shared disk-name rule, in listing order.
 */
#include "SkinFolders.h"

#include "core/Files.h"

namespace kx {

std::string skinsFolder(const std::string& korvexDir) { return resolvePath(korvexDir, "korvex.wfd/skins"); }

bool isUsableSkinName(const std::string& name) { return isUsableDiskName(name, true); }

std::vector<std::string> skinNames(const std::string& folder, Unreadable unreadable) {
    std::vector<std::string> names;
    // Unusable names are skipped, not reported, so the list may be shorter than the folder's
    // sub-folders.
    for (const auto& name : listFolders(folder, unreadable))
        if (isUsableSkinName(name)) names.push_back(name);
    return names;
}

} // namespace kx
