#pragma once
// The script file cache: finds a script's stored (enciphered, hash-named) file among the area's extra
// folder, the persistent data folder and the packaged content, has the file reader read and decipher it
// off the main thread, and keeps the plain bytes by the script's bare name. The Lua state takes every
// script it runs or requires from here, never from the file system. Main thread only.
//
// A copy from the extra or persistent folders is used only when its digest matches the one its row
// gives (the script-file table, else the correspondence table); otherwise the packaged copy is read.
// Names from the tables and from callers become paths only through the path confinement.
//
// Shapes: one in-flight map holds both the logical path and the callbacks of a location; a cached file
// owns its buffer (freed when replaced or cleared); ClearNotPreloadFile is given the script module's
// deferred list, which this level cannot reach.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/config/PathType.h"
#include "framework/fileio/FileIOUtilityNative.h"

namespace CorvaFramework
{

// (bare script name, error text: empty on success).
using OnScriptLoadCall = std::function<void(const std::string& luaScript, const std::string& error)>;

class LuaFileManager : public Singleton<LuaFileManager>
{
public:
    static constexpr const char* FILE_EXT = ".png";

    // Calls back once the file is cached or has failed; every load calls back exactly once. UnKnown
    // derives the kind from the path. With bHasNoload and the script cached, calls back at once.
    void Load(const std::string& luaScript, OnScriptLoadCall callback, PathType phtype, bool bHasNoload);

    bool HasFile(std::string_view name) const;
    // The cached bytes, or none.
    std::optional<std::string_view> GetFile(std::string_view fileName) const;
    // The size and buffer of the cached file; 0 and null when absent.
    int32_t GetFile(std::string_view fileName, const uint8_t*& filePtr) const;
    // Replaces any older buffer of the bare name.
    void AddFile(std::string_view name, NativeBytes datas, int32_t size);
    void ClearFile(std::string_view name);
    void ClearAllFile();
    // Clears the cached scripts of the deferred list (the script module's), except those whose bare
    // name holds "LoadingUI".
    void ClearNotPreloadFile(const std::vector<std::string>& notPreloadUrls);
    size_t FileCount() const { return m_Files.size(); }

    // The first existing override location of the stored path (debug mode also tries srcPath), or "".
    std::string GetOutsidePath(const std::string& path, const std::string& srcPath, bool& fromSrc) const;
    // The packaged location of a stored path.
    std::string GetUrl(const std::string& luaFile, PathType phtype) const;
    // The packaged, persistent and extra locations of a relative path; "" when it leaves its root.
    static std::string GetPath(const std::string& path);
    static std::string GetPersistentPath(const std::string& path);
    static std::string GetExtraPath(const std::string& path);
    // The packaged folder of a script kind, "" when the framework settings give it none.
    static std::string GetLuaDir(PathType phtype);
    // The kind's source folder without dots, with "/" separators and no leading "/". The source form, which
    // the framework settings answer in the editor: off it their packaged form is already a whole path.
    static std::string GetSubPath(PathType phtype);
    // The first packaged file of the bare name (".png") among the script folders, none when absent.
    std::optional<std::string> FindFile(const std::string& fileName) const;

    // The bare name: no folder, no extension.
    static std::string BareName(std::string_view path);
    // The area of the extra folder: the boot record's area id, 0 without a boot record.
    static int64_t AreaID();

private:
    struct InFlight
    {
        std::string luaScript;
        std::vector<OnScriptLoadCall> calls;
    };
    struct CachedFile
    {
        NativeBytes bytes;
        int32_t size = 0;
    };

    // The override location when its digest matches `digest`; "" otherwise (logged).
    std::string CheckedOutsidePath(const std::string& stored, const std::string& srcPath,
                                   const std::string& digest) const;
    void OnLoadDataCall(const std::string& url, NativeBytes buffer, int32_t size,
                        const std::string& error);

    std::map<std::string, InFlight> m_UrlCorrespondence;
    std::map<std::string, CachedFile, std::less<>> m_Files;
    const std::vector<PathType> m_DirLuaPath{PathType::GUIScript, PathType::Script, PathType::AdditionScript,
                                             PathType::MovieScript};
};

} // namespace CorvaFramework
