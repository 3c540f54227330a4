#pragma once
// Puts downloaded bytes into a save folder: written to a temporary file beside the final one, then
// renamed over it, so a failure never leaves a half file under the final name. Names come partly from
// server lists, so both paths are confined to the save folder.

#include <cstdint>
#include <string>
#include <vector>

namespace CorvaFramework
{

class DownloadStore
{
public:
    // A name ending in ".st" is saved (and answered in `fileName`) with ".apk" in its place. The
    // temporary file is savePath + tempPrefix + fileName + ".dfile". False with the reason in `why`.
    static bool Save(const std::string& savePath, const std::string& tempPrefix, std::string& fileName,
                     const std::vector<uint8_t>& bytes, std::string& why);
};

} // namespace CorvaFramework
