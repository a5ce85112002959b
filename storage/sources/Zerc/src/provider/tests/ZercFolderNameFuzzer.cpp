// Location names, friendly-name suffixes and date texts come from the host and become folder names. For
// any input (name, suffix and date separated by '\n'): a name that IsUsableLocationName accepts and a
// date that MatchDateFormat accepts without a separator character make exactly one folder level each,
// and the folder reads back as the location's.
#include "ZercStorageLayout.h"

#include <cstdlib>
#include <string>

using namespace KRVN::SDK::Zerc::Utility;

namespace {

// The name as the file system sees it (cut at a NUL byte) is one path component.
bool OneComponent(const std::string& text)
{
    const std::string seen = text.substr(0, text.find('\0'));
    return !seen.empty() && seen != "." && seen != ".." && seen.find('/') == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\n');
    const size_t second = first == std::string::npos ? std::string::npos : input.find('\n', first + 1);
    const std::string name = input.substr(0, first);
    const std::string suffix = first == std::string::npos ? "" : input.substr(first + 1, second - first - 1);
    const std::string date = second == std::string::npos ? "" : input.substr(second + 1);

    if (MatchDateFormat(date) && date.find_first_of("/\\") == std::string::npos && !OneComponent(date))
        std::abort();
    if (!IsUsableLocationName(name))
        return 0;
    const std::string folder = MakeLocationFolderName(name, suffix);
    if (!OneComponent(folder) || folder.find('\\') != std::string::npos)
        std::abort();
    if (!IsLocationFolderName(name, folder) || GetLocationNameFromFolder(folder) != name)
        std::abort();
    if (!suffix.empty() && GetLocationSuffixFromFolder(folder).size() != suffix.size())
        std::abort();
    return 0;
}
