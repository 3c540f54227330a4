#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace CorvaFramework
{

// The kinds of content folder (framework/config/PathType.h, where the settings give each its folder).
enum class PathType : int32_t;

// Text that is not a URI where one is needed.
class UriFormatException : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// Path text operations with the runtime's rules on the device, where "/" is the only separator. Folder
// texts use "/" and end with "/". There is no null text: an absent path is the empty text. No state.
class PathUtility
{
public:
    // Joins with separator fixing; an empty part gives the empty text; a rooted second part wins.
    static std::string Combine(std::string_view path1, std::string_view path2, bool lastSpe = true);
    // Every "\" becomes "/"; with lastSpe a trailing "/" is added. The empty text stays empty.
    static std::string FixedPathSeparators(std::string_view path, bool lastSpe = true);
    static std::string FixedPathSeparatorsForPlatform(std::string_view path, bool lastSpe = true);
    // Folds one UTF-16 unit for comparing paths: the letter's lower-case form (every script's, as the
    // runtime lower-cases a character), "\" to "/".
    static char16_t FixedPathSeparatorsChar(char16_t c);
    // Equal but for letter case and "\" against "/", unit by unit of the UTF-16 form.
    static bool Equal(std::string_view path1, std::string_view path2);
    // Whether subPath occurs in fullPath up to a folder boundary at its end.
    static bool Contains(std::string_view fullPath, std::string_view subPath);

    static std::string GetFileName(std::string_view path);
    static std::string GetFileNameWithoutExtension(std::string_view path);
    // From the last "." of the file name on, dot included; empty when none (or when the name ends in ".").
    static std::string GetExtension(std::string_view path);
    static bool HasExtension(std::string_view path);
    // Everything before the last separator; "/" for a file in the root; empty without a folder part.
    static std::string GetDirectoryName(std::string_view path);
    static std::string GetDirectoryNameEx(std::string_view path);
    static std::string GetLastDirectoryName(std::string_view path);
    static std::string RemoveLastDirectoryName(std::string_view path);
    static std::string RemoveExtensionName(std::string_view str);
    static std::string RemovePath(std::string_view str);

    // Absolute and normalised ("." and ".." resolved) against the working folder. Throws
    // std::invalid_argument for the empty text.
    static std::string GetFullPath(std::string_view path, bool lastSpe = true);
    // The part from "Assets/" on (or after it); the argument unchanged when it has no "/Assets/".
    static std::string GetRelativePath(std::string_view fullpath, bool containAssets = true);
    // The part from the working folder's own name on (or after it).
    static std::string GetRelativePathEx(std::string_view fullpath, bool containAssets = true);
    // Resolves path2 against the absolute URI path1 (RFC 3986) and answers the local path of the result.
    // An absolute file path stands for its file URI. Throws UriFormatException.
    static std::string PathTransToLocalPath(std::string_view path1, std::string_view path2);
    static std::string GetPathRoot(std::string_view path);
    static bool IsPathRooted(std::string_view path);

    // Eight random letters or digits, ".", three more.
    static std::string GetRandomFileName();
    // Creates an empty file with a unique name in the temporary folder and answers its full path.
    static std::string GetTempFileName();
    // The temporary folder with a trailing "/", or the empty text when there is none.
    static std::string GetTempPath();

    // ---- Content files: where the client finds one on the device ----
    // The current area's "extra" folder and the plain persistent data folder (both writable), then the
    // packaged streaming-assets folder: downloaded or converted files of the current area win over the
    // plain persistent copy, and both over the packaged one. Relative paths begin with "/", as the
    // folder roots are joined to them as they are. Any thread.

    // Where GetRealPath found a file.
    enum class DirectoryType : int32_t
    {
        UnKnow = 0,
        StreamingDir = 1,
        PersistentDir = 2,
        PersistentExtraDir = 3,
        EditorDir = 4, // never answered here
    };

    // The engine's folders, captured on first use (after a class-wide reset, again); no trailing "/".
    static std::string streamingAssetsPath();
    static std::string persistentDataPath();

    static std::string GetStreamAssetPath(const std::string& path);
    static std::string GetPersistentPath(const std::string& path);
    // The persistent data folder, "extra", the current area id, then the path.
    static std::string GetExtraPath(const std::string& path);
    // The first place holding the file, with its full path in `result`; UnKnow and "" when none does.
    // With a kind (not UnKnown, 0), the path is taken below that kind's source folder without its
    // parent steps; a kind the settings give no folder finds nothing.
    static DirectoryType GetRealPath(const std::string& path, std::string& result,
                                     PathType phType = PathType{});
    // The packaged copy only, or "".
    static std::string GetPackagePath(const std::string& path, PathType phType = PathType{});

    // The current area id, read anew on every call from the source the start-up tables set; 0 until
    // then (and after a class-wide reset).
    static int64_t AreaID();
    static void SetAreaIdSource(std::function<int64_t()> source);

    // What this level cannot see, installed by the config layer (ContentFileLookup::ConnectServices)
    // at start-up. A kind's source folder: without it no kind has one, so a lookup by kind finds
    // nothing. The packaged-file test (the native runtime's, which looks inside the application
    // package): without it the packaged folder is tested as a plain folder, as it is off the device.
    struct ContentHooks
    {
        std::function<std::string(PathType)> SrcPath;
        std::function<bool(const std::string&)> PackagedFileExists;
    };
    static void SetContentHooks(ContentHooks hooks);

private:
    static std::string AbsolutePath(std::string_view path);
    // The path below the kind's folder; false when the kind has no folder.
    static bool ApplyPathType(std::string& path, PathType phType);
};

} // namespace CorvaFramework
