#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaFramework
{

enum class SearchOption
{
    TopDirectoryOnly = 0,
    AllDirectories = 1
};

// Folder existence, creation, deletion, listing, tree copy and move, tree size. Listing patterns take
// "*" (any run) and "?" (one character); "*.*" is every file. Unless said otherwise, the file system's
// errors (std::filesystem::filesystem_error) reach the caller. No state.
class DirectoryUtility
{
public:
    static bool IsExists(std::string_view path);
    static void CreateFolder(std::string_view path);
    // Catches and logs every error.
    static void DeleteFolder(std::string_view path, bool recursive = true);
    // Appends the folder and every folder below it, each before its content.
    static void FindAllFolder(std::string_view path, std::vector<std::filesystem::path>& dirs);
    static void DeleteAllFolder(std::string_view path);
    // Full paths of the files that match.
    static std::vector<std::string> GetFiles(std::string_view path, std::string_view searchPattern,
                                             SearchOption searchOption = SearchOption::TopDirectoryOnly);

    // The tree operations refuse (filesystem_error, nothing transferred) a destination that is the
    // source folder or lies inside it.
    // Tree copy (replacing files) without the files whose extension (dot included, exact) is listed.
    static void CopyFolder(std::string_view strFromPath, std::string_view strToPath,
                           std::span<const std::string> filterExt);
    // Tree copy of the files with a listed extension only; the folders are created all the same.
    static void CopyFolderSpecifiedExt(std::string_view strFromPath, std::string_view strToPath,
                                       std::span<const std::string> specifiedExt);
    // Tree move with the filter of CopyFolder; a file already at the destination fails the move.
    static void MoveFolder(std::string_view strFromPath, std::string_view strToPath,
                           std::span<const std::string> filterExt);
    // Tree move of the files that match one of the listing patterns.
    static void MoveFolderByExt(std::string_view strFromPath, std::string_view strToPath,
                                std::span<const std::string> moveExt);
    static std::int64_t GetDirSize(std::string_view d);

private:
    // What a tree operation does with the files directly in one source folder.
    using TransferFiles =
        std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;
    static void TransferTree(std::string_view strFromPath, std::string_view strToPath,
                             const TransferFiles& transfer);
};

} // namespace CorvaFramework
