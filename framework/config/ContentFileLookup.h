#pragma once
// Where the client finds a content file on the device: the current area's "extra" folder and the plain
// persistent data folder (both writable), then the packaged-content folder. Downloaded or converted files
// of the current area win over the plain persistent copy, and both over the packaged one. Relative paths
// begin with "/", as the folder roots are joined to them as they are. Any thread.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/config/PathType.h"

namespace CorvaFramework
{

class ContentFileLookup
{
public:
    // Where GetRealPath found a file.
    enum class DirectoryType : int32_t
    {
        UnKnow = 0,
        StreamingDir = 1,
        PersistentDir = 2,
        PersistentExtraDir = 3,
        EditorDir = 4, // never answered here
    };

    static std::string GetStreamAssetPath(const std::string& path);
    static std::string GetPersistentPath(const std::string& path);
    // The persistent data folder, "extra", the current area id, then the path.
    static std::string GetExtraPath(const std::string& path);
    // The first place holding the file, with its full path in `result`; UnKnow and "" when none does.
    // With a kind, the path is taken below that kind's source folder (without its parent steps).
    static DirectoryType GetRealPath(const std::string& path, std::string& result,
                                     PathType phType = PathType::UnKnown);
    // The packaged copy only, or "".
    static std::string GetPackagePath(const std::string& path, PathType phType = PathType::UnKnown);

    // The current area id (the boot table's), read anew on every call; 0 until a source is set. Setting
    // it also sets the table pools' source of the per-area copies.
    static int64_t AreaID();
    static void SetAreaIdSource(std::function<int64_t()> source);

private:
    // The path below the kind's folder; false when the settings give the kind no folder.
    static bool ApplyPathType(std::string& path, PathType phType);
};

} // namespace CorvaFramework
