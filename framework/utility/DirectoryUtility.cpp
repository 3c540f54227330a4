/*
 * Works on folders through std::filesystem, with FileUtility doing the copy or move of single
 * files. The four tree operations differ just in the per-file step they hand to TransferTree,
 * which checks the destination, creates folders and recurses. That step lists a folder completely
 * before it touches a file, so moving files cannot disturb a running directory iteration. No state
 * is kept between calls, and a tree operation that throws midway leaves the files already
 * transferred where they are.
 */
#include "framework/utility/DirectoryUtility.h"

#include "framework/utility/FileUtility.h"
#include "framework/utility/PathUtility.h"
#include "framework/log/CDebug.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace CorvaFramework
{

namespace
{

bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    // Taken literally, "*.*" would demand a dot and miss a name such as "README".
    if (pattern == "*.*")
    {
        pattern = "*";
    }
    // Greedy wildcard match with one backtrack point, linear in practice.
    std::size_t n = 0;
    // starP is the last star seen and starN the name position up to which it has matched; npos
    // means there is no star to fall back on.
    std::size_t p = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starN = 0;
    while (n < name.size())
    {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n]))
        {
            ++n;
            ++p;
        }
        else if (p < pattern.size() && pattern[p] == '*')
        {
            // The star first matches nothing; the branch below widens it when the rest of the
            // pattern fails.
            starP = p++;
            starN = n;
        }
        else if (starP != std::string_view::npos)
        {
            // Lets the last star swallow one more character and retries behind it. With "*.txt" on
            // "a.b.txt", the dot at 1 matches but "b" is not "t", so the star grows until it
            // covers "a.b" and the rest fits.
            p = starP + 1;
            n = ++starN;
        }
        else
        {
            return false;
        }
    }
    // The name is used up, so what remains of the pattern may only be stars, which match the empty
    // run: "a*" accepts "a".
    while (p < pattern.size() && pattern[p] == '*')
    {
        ++p;
    }
    return p == pattern.size();
}

// Looks at one folder without descending and matches the pattern against the file name, not the
// path. The iterator's order is unspecified, so callers cannot rely on one.
std::vector<fs::path> ListFiles(const fs::path& folder, std::string_view pattern)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        if (!entry.is_directory() && MatchesPattern(entry.path().filename().string(), pattern))
        {
            files.push_back(entry.path());
        }
    }
    return files;
}

std::vector<fs::path> ListFolders(const fs::path& folder)
{
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        if (entry.is_directory())
        {
            folders.push_back(entry.path());
        }
    }
    return folders;
}

// With an empty list this is false for every file, so the filtering operations take everything and
// CopyFolderSpecifiedExt takes no file.
bool Listed(std::span<const std::string> extensions, const fs::path& file)
{
    return std::find(extensions.begin(), extensions.end(), PathUtility::GetExtension(file.string())) !=
           extensions.end();
}

fs::path Destination(const fs::path& to, const fs::path& file)
{
    return fs::path(to.string() + "/" + file.filename().string());
}

void CopyReplacing(std::string_view from, std::string_view to)
{
    FileUtility::CopyFile(from, to, true);
}

// Applies `operation` (source file, destination file) to the files of one folder that `take` accepts.
template <class Take> auto EachFile(Take take, void (*operation)(std::string_view, std::string_view))
{
    // The closure copies `take`, but the span captured inside it still views the caller's
    // extension list. That holds because TransferTree finishes before the public call returns; do
    // not store the closure beyond it.
    return [take, operation](const fs::path& from, const fs::path& to)
    {
        for (const auto& file : ListFiles(from, "*.*"))
        {
            if (take(file))
            {
                operation(file.string(), Destination(to, file).string());
            }
        }
    };
}

} // namespace

bool DirectoryUtility::IsExists(std::string_view path)
{
    if (path.empty())
    {
        return false;
    }
    // The error_code overload turns a file system failure in this query, such as denied access,
    // into false instead of an exception.
    std::error_code error;
    return fs::is_directory(PathUtility::GetFullPath(path, true), error);
}

void DirectoryUtility::CreateFolder(std::string_view path)
{
    const fs::path folder(PathUtility::GetFullPath(path, true));
    if (!fs::is_directory(folder))
    {
        // Creates missing parents too.
        fs::create_directories(folder);
    }
}

void DirectoryUtility::DeleteFolder(std::string_view path, bool recursive)
{
    try
    {
        const fs::path folder(PathUtility::GetFullPath(path, true));
        if (!fs::is_directory(folder))
        {
            return;
        }
        if (recursive)
        {
            fs::remove_all(folder);
        }
        else
        {
            // Removes an empty folder only; one with content makes fs::remove throw, which ends in
            // the log below with the folder still in place.
            fs::remove(folder);
        }
    }
    catch (const std::exception& error)
    {
        CDebug::LogError(error.what());
    }
}

void DirectoryUtility::FindAllFolder(std::string_view path, std::vector<fs::path>& dirs)
{
    const fs::path folder(PathUtility::GetFullPath(path, true));
    if (!fs::is_directory(folder))
    {
        return;
    }
    // Added before the recursion, which gives the parent-first order; a path that is no folder
    // leaves dirs unchanged.
    dirs.push_back(folder);
    for (const auto& sub : ListFolders(folder))
    {
        FindAllFolder(sub.string(), dirs);
    }
}

void DirectoryUtility::DeleteAllFolder(std::string_view path)
{
    std::vector<fs::path> dirs;
    FindAllFolder(path, dirs);
    // The first entry is the root, and removing it takes the rest along: for a and a/b, a/b is
    // already gone at its turn and is skipped. Unlike in DeleteFolder, errors are not caught here.
    for (const auto& folder : dirs)
    {
        if (fs::is_directory(folder)) // an earlier one may have taken it along
        {
            fs::remove_all(folder);
        }
    }
}

std::vector<std::string> DirectoryUtility::GetFiles(std::string_view path, std::string_view searchPattern,
                                                    SearchOption searchOption)
{
    const fs::path folder(PathUtility::GetFullPath(PathUtility::FixedPathSeparators(path, true), true));
    std::vector<std::string> files;
    // Shared by both iterations below; std::for_each copies the closure, but it captures by
    // reference, so the results still land in `files`.
    const auto take = [&](const fs::directory_entry& entry)
    {
        if (!entry.is_directory() && MatchesPattern(entry.path().filename().string(), searchPattern))
        {
            files.push_back(entry.path().string());
        }
    };
    if (searchOption == SearchOption::AllDirectories)
    {
        std::for_each(fs::recursive_directory_iterator(folder), fs::recursive_directory_iterator(), take);
    }
    else
    {
        std::for_each(fs::directory_iterator(folder), fs::directory_iterator(), take);
    }
    return files;
}

void DirectoryUtility::CopyFolder(std::string_view strFromPath, std::string_view strToPath,
                                  std::span<const std::string> filterExt)
{
    TransferTree(
        strFromPath, strToPath,
        EachFile([filterExt](const fs::path& file) { return !Listed(filterExt, file); }, CopyReplacing));
}

void DirectoryUtility::CopyFolderSpecifiedExt(std::string_view strFromPath, std::string_view strToPath,
                                              std::span<const std::string> specifiedExt)
{
    TransferTree(
        strFromPath, strToPath,
        EachFile([specifiedExt](const fs::path& file) { return Listed(specifiedExt, file); }, CopyReplacing));
}

// Moves files only: the source folders stay behind, as do the files with a listed extension.
void DirectoryUtility::MoveFolder(std::string_view strFromPath, std::string_view strToPath,
                                  std::span<const std::string> filterExt)
{
    TransferTree(strFromPath, strToPath,
                 EachFile([filterExt](const fs::path& file) { return !Listed(filterExt, file); },
                          FileUtility::MoveFile));
}

void DirectoryUtility::MoveFolderByExt(std::string_view strFromPath, std::string_view strToPath,
                                       std::span<const std::string> moveExt)
{
    TransferTree(strFromPath, strToPath,
                 [moveExt](const fs::path& from, const fs::path& to)
                 {
                     // The entries of moveExt are wildcard patterns, so "*.txt" is needed where
                     // the other operations take ".txt". A file may match several of them, as
                     // "a.txt" does with "*.txt" and "a*"; it is kept once, because a second move
                     // would find its source gone.
                     std::vector<fs::path> files;
                     for (const auto& pattern : moveExt)
                     {
                         for (auto& file : ListFiles(from, pattern))
                         {
                             if (std::find(files.begin(), files.end(), file) == files.end())
                             {
                                 files.push_back(std::move(file));
                             }
                         }
                     }
                     for (const auto& file : files)
                     {
                         FileUtility::MoveFile(file.string(), Destination(to, file).string());
                     }
                 });
}

std::int64_t DirectoryUtility::GetDirSize(std::string_view d)
{
    std::int64_t size = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(d)))
    {
        // Folders add nothing to the sum; a missing root makes the iterator throw rather than give
        // 0.
        if (entry.is_regular_file())
        {
            size += static_cast<std::int64_t>(entry.file_size());
        }
    }
    return size;
}

void DirectoryUtility::TransferTree(std::string_view strFromPath, std::string_view strToPath,
                                    const TransferFiles& transfer)
{
    if (strFromPath.empty() || strToPath.empty())
    {
        return;
    }
    const fs::path from(strFromPath);
    const fs::path to(strToPath);
    // A destination inside the source (or the source itself) would be walked again while it fills, without
    // end.
    const fs::path fromFull = fs::weakly_canonical(fs::absolute(from));
    const fs::path toFull = fs::weakly_canonical(fs::absolute(to));
    const auto [fromEnd, toAt] = std::mismatch(fromFull.begin(), fromFull.end(), toFull.begin(), toFull.end());
    // The source path being used up means the destination equals it or continues it: /a/b against
    // /a/b/c is refused, while /a/bc differs at the last element and passes. Comparing elements
    // rather than text makes that distinction. The second test covers a source ending in a
    // separator, whose last path element is empty.
    if (fromEnd == fromFull.end() || (std::next(fromEnd) == fromFull.end() && fromEnd->empty()))
    {
        throw fs::filesystem_error("the destination lies inside the source folder", from, to,
                                   std::make_error_code(std::errc::invalid_argument));
    }
    // Done before the transfer, so the folder is there for the files and is created even when none
    // is taken.
    if (!fs::is_directory(to))
    {
        fs::create_directories(to);
    }
    transfer(from, to);
    for (const auto& sub : ListFolders(from))
    {
        TransferTree(sub.string(), PathUtility::Combine(strToPath, sub.filename().string(), true), transfer);
    }
}

} // namespace CorvaFramework
