#pragma once
// The record of the files unpacked from the update's zip packages: per listed package row, the digest it
// was taken at, whether it was installed or refused, and each member's path below the persistent data
// folder, its size and its MD5 digest, as the package delivered it. A package is not kept once unpacked,
// so this record is what an update check compares the members with: a member that was overwritten, cut
// short or deleted since is damaged, and a package with no record at its listed digest was never seen
// installed; either is fetched again. A refused package stays refused until its list gives another digest,
// or until an install frees a path another package held.
//
// Each path below the data folder has one owner: a package whose member is a path another row owns (a
// plain listed file, or another package's recorded member), or that names a member twice, or one that
// the entry rule refuses, is refused whole before anything is written.
//
// Kept beside the saved client file list as "unpacked_members.txt" (one tab-separated line per package and
// per member), written through a temporary file and a rename. Any thread: the download threads install,
// the main thread checks.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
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
        // The package has no record at its listed digest (lost, unreadable, or from an older install).
        bool unrecorded = false;
    };
    enum class Outcome
    {
        Installed,
        // Refused for good at this digest: counted as taken, never retried.
        Refused,
        // Not unpacked (a damaged archive, a write that failed): fetched again.
        Failed,
    };

    // The record key of a listed package: the list it belongs to ("client", "area/101") and the row's
    // listed path, normalised.
    static std::string RowKey(std::string_view list, std::string_view listedPath);
    static std::string AreaList(int64_t areaID) { return "area/" + std::to_string(areaID); }

    // Unpacks the package `key` (listed at `digest`) into `target`; its members finally land below
    // `finalTarget` (`target` when empty: a staging folder moves on later). Refused, with one line, when a
    // member's final path is in `owned` (paths below the data folder that plain rows own) or recorded for
    // another package, when two members share a path, or when a member breaks the entry rule. `record`:
    // the package's outcome and members are recorded (the packages whose files stay where they land).
    // `members` receives what was unpacked.
    static Outcome Install(std::span<const uint8_t> zip, const std::string& target,
                           const std::string& finalTarget, const std::string& key, const std::string& digest,
                           bool record, const std::set<std::string>& owned, std::string& why,
                           std::vector<Member>* members = nullptr);
    // Takes `listed` (the record keys of the list's package rows and their listed digests, empty where
    // the list gives none) as the list in force, against which later installs judge ownership: another
    // package's recorded path counts only while that package is listed at its recorded digest and the
    // file lies there as recorded. Forgets the packages of `list` that `listed` no longer holds, so a
    // package moved or renamed on the server takes over what the old one unpacked; when any is
    // forgotten, the list's refused packages are forgotten too, to be judged anew. Answers how many
    // packages were forgotten (refusals not counted).
    static size_t Forget(std::string_view list, const std::map<std::string, std::string>& listed);
    // The first member of the package `key` that is no longer what it unpacked; an unrecorded damage
    // when the record does not hold the package at `digest`; none when all members are sound or the
    // package was refused at `digest`.
    static std::optional<Damage> FirstDamaged(const std::string& key, const std::string& digest);
    // The line of a damage found by FirstDamaged.
    static std::string DamageLine(const Damage& damage);
    // The members of unpacked `entries` (folders left out) as they lie below `target`.
    static std::vector<Member> Members(const std::string& target,
                                       std::span<const CorvaFramework::ZipArchive::Entry> entries);
    static std::string Path();
};

} // namespace CorvaGame
