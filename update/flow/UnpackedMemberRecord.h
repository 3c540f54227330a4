#pragma once
// The record of the files unpacked from the update's zip packages: per package, each member's path below
// the persistent data folder, its size and its MD5 digest, as the package delivered it. A package is not
// kept once unpacked, so this record is what an update check compares the members with: a member that was
// overwritten, cut short or deleted since is damaged, and its package is fetched again.
//
// Kept beside the saved client file list as "unpacked_members.txt" (one tab-separated line per member),
// written through a temporary file and a rename. Any thread: the download threads record, the main thread
// checks.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/utility/ZipArchive.h"

namespace CorvaGame
{

class UnpackedMemberRecord
{
public:
    static constexpr const char* FileName = "unpacked_members.txt";

    struct Member
    {
        // Below the persistent data folder, "/" separators.
        std::string path;
        int64_t size = 0;
        std::string md5;
    };
    struct Damage
    {
        std::string path;
        std::string why;
    };

    // The members of unpacked `entries` (folders left out) as they lie below `target`.
    static std::vector<Member> Members(const std::string& target,
                                       std::span<const CorvaFramework::ZipArchive::Entry> entries);
    // Replaces the members of the package `file` unpacked into the folder `target`; false (logged) when
    // the record cannot be written, or (silently) when `target` lies outside the persistent data folder.
    static bool Record(const std::string& target, const std::string& file,
                       const std::vector<Member>& members);
    // The first member of that package that is no longer what it unpacked; none when all are, or when
    // the package has no record.
    static std::optional<Damage> FirstDamaged(const std::string& target, const std::string& file);
    static std::string Path();
};

} // namespace CorvaGame
