#include "framework/download/DownloadStore.h"

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "framework/utility/PathConfinement.h"
#include "framework/utility/PathUtility.h"

namespace CorvaFramework
{

namespace
{

bool EndsWith(const std::string& text, std::string_view end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool MakeParent(const std::string& path, std::string& why)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
    {
        why = "cannot create the folder of " + path + ": " + error.message();
        return false;
    }
    return true;
}

} // namespace

bool DownloadStore::Save(const std::string& savePath, const std::string& tempPrefix, std::string& fileName,
                         const std::vector<uint8_t>& bytes, std::string& why)
{
    if (EndsWith(fileName, ".st"))
    {
        fileName = PathUtility::GetFileNameWithoutExtension(fileName) + ".apk";
    }
    std::string reason;
    const auto finalPath = PathConfinement::Confine(savePath, fileName, &reason);
    const auto tempPath = finalPath ? PathConfinement::Confine(savePath, tempPrefix + fileName + ".dfile", &reason)
                                    : std::nullopt;
    if (!finalPath || !tempPath)
    {
        why = "the name " + fileName + " is refused: " + reason;
        return false;
    }
    if (!MakeParent(*tempPath, why) || !MakeParent(*finalPath, why))
    {
        return false;
    }
    {
        std::ofstream out(*tempPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
        {
            // The stream keeps no reason of its own; the system's is in errno.
            why = "cannot write " + *tempPath + ": " + std::strerror(errno);
            std::error_code ignored;
            std::filesystem::remove(*tempPath, ignored);
            return false;
        }
    }
    // rename replaces an existing final file in one step.
    std::error_code error;
    std::filesystem::rename(*tempPath, *finalPath, error);
    if (error)
    {
        why = "cannot move " + *tempPath + " to " + *finalPath + ": " + error.message();
        std::error_code ignored;
        std::filesystem::remove(*tempPath, ignored);
        return false;
    }
    return true;
}

} // namespace CorvaFramework
