// The web-site list's readers over any bytes: the menu's descriptors and the look-up of each.
#include "WebSites.h"

#include "core/RunError.h"
#include "core/Text.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto lines = kx::splitLines(std::string(reinterpret_cast<const char*>(data), size));
    const auto descriptors = kx::launcher::webSiteDescriptors(lines);
    if (descriptors.size() > lines.size()) __builtin_trap();
    const auto lookUp = [&](const std::string& descriptor) {
        try {
            const auto url = kx::launcher::webSiteURL(lines, descriptor);
            // An address is always a line of the file.
            if (url && std::find(lines.begin(), lines.end(), *url) == lines.end()) __builtin_trap();
        } catch (const kx::RunError& e) {
            // Only a descriptor on the last line, with no address after it, fails.
            if (e.number() != kx::err::InputPastEnd || lines.empty() || lines.back().empty() || lines.back()[0] != '[')
                __builtin_trap();
        }
    };
    for (size_t i = 0; i < descriptors.size() && i < 16; ++i) lookUp(descriptors[i]);
    lookUp("");
    return 0;
}
