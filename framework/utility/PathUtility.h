#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace CorvaFramework
{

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
    // Folds letter case and "\" for comparing paths.
    static char FixedPathSeparatorsChar(char c);
    // Equal but for letter case and "\" against "/".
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

private:
    static std::string AbsolutePath(std::string_view path);
};

} // namespace CorvaFramework
