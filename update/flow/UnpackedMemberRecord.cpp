#include "update/flow/UnpackedMemberRecord.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "framework/config/FrameworkConfig.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/GZipUtility.h"
#include "framework/utility/PathConfinement.h"
#include "framework/utility/PathUtility.h"
#include "platform/runtime/NumberText.h"
#include "update/flow/InstalledFileCheck.h"
#include "update/flow/UpdateDownloadText.h"
#include "update/flow/UpdateFileGuard.h"

namespace CorvaGame
{

namespace
{

using namespace UpdateDownloadText;
using CorvaFramework::LogSafeText;

// A package's line ("P", key, digest, state) or a member's ("M", key, size, digest, path).
struct Line
{
    bool package = false;
    std::string key;
    std::string digest;
    bool refused = false;
    UnpackedMemberRecord::Member member;
};

constexpr const char* kInstalled = "installed";
constexpr const char* kRefused = "refused";

// Download threads install while the main thread checks: one reader or writer of the file at a time, and
// one package's check of its paths and its unpacking at a time, so two packages cannot both take a path.
std::mutex& RecordLock()
{
    static std::mutex lock;
    return lock;
}

// The package rows of each list in force (record key -> listed digest, lower case; empty when the list
// gives none), as the last listing told them. Guarded by RecordLock.
std::map<std::string, std::map<std::string, std::string>>& ListsInForce()
{
    static std::map<std::string, std::map<std::string, std::string>> lists;
    return lists;
}

// Whether another package's recorded claim on a path still holds: its list in force names it at the
// digest it was recorded at (a new digest is fetched again and need not hold the path), and the file
// lies there as recorded (a line planted in the record, or one whose file was replaced, owns nothing).
bool ClaimHolds(const std::string& owner, const std::string& recordedDigest,
                const UnpackedMemberRecord::Member& member)
{
    const std::string list = owner.substr(0, owner.find('|'));
    const auto& lists = ListsInForce();
    if (const auto listed = lists.find(list); listed != lists.end())
    {
        const auto row = listed->second.find(owner);
        if (row == listed->second.end() || (!row->second.empty() && row->second != recordedDigest))
        {
            return false;
        }
    }
    const auto path =
        CorvaFramework::PathConfinement::Confine(CorvaFramework::FrameworkConfig::persistentDataPath(), member.path);
    return path && InstalledFileCheck::Check(*path, member.md5, member.size).state ==
                       InstalledFileCheck::State::Sound;
}

// A tab or line break would split a line of the record; such a name is not recorded.
bool Recordable(const std::string& text)
{
    return !text.empty() &&
           std::none_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::string LineText(const Line& line)
{
    if (line.package)
    {
        return "P\t" + line.key + "\t" + line.digest + "\t" + (line.refused ? kRefused : kInstalled) + "\n";
    }
    return "M\t" + line.key + "\t" + std::to_string(line.member.size) + "\t" + line.member.md5 + "\t" +
           line.member.path + "\n";
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    for (size_t from = 0;;)
    {
        const size_t tab = line.find('\t', from);
        fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos)
        {
            return fields;
        }
        from = tab + 1;
    }
}

std::vector<Line> ReadLines()
{
    std::vector<Line> lines;
    const auto bytes = CorvaFramework::FileUtility::ReadAllBytes(UnpackedMemberRecord::Path());
    if (!bytes)
    {
        return lines;
    }
    const std::string text(bytes->begin(), bytes->end());
    size_t at = 0;
    while (at < text.size())
    {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::vector<std::string> fields = Fields(text.substr(at, end - at));
        at = end + 1;
        // A line that does not read (an older install's among them) records nothing: its package has no
        // record, so it is fetched and recorded once.
        Line parsed;
        if (fields.size() == 4 && fields[0] == "P" && Recordable(fields[1]) &&
            (fields[3] == kInstalled || fields[3] == kRefused))
        {
            parsed.package = true;
            parsed.key = fields[1];
            parsed.digest = fields[2];
            parsed.refused = fields[3] == kRefused;
            lines.push_back(std::move(parsed));
            continue;
        }
        if (fields.size() != 5 || fields[0] != "M" ||
            !Platform::Runtime::TryParse(fields[2], parsed.member.size) || parsed.member.size < 0 ||
            !Recordable(fields[1]) || !Recordable(fields[4]))
        {
            continue;
        }
        parsed.key = fields[1];
        parsed.member.md5 = fields[3];
        parsed.member.path = fields[4];
        lines.push_back(std::move(parsed));
    }
    return lines;
}

// Writes the record anew; false (logged) when it cannot be written.
bool WriteText(const std::string& text)
{
    try
    {
        CorvaFramework::FileUtility::ReplaceFile(
            UnpackedMemberRecord::Path(),
            std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        return true;
    }
    catch (const std::exception& e)
    {
        // Every package a mirror sends writes the record again: bounded, the error text through the gate.
        static CorvaFramework::ReceivedValueLine s_notWritten;
        s_notWritten.Error("the record of unpacked files is not written: {0}",
                           CorvaFramework::LogSafeText(e.what()));
        return false;
    }
}

// Replaces what the record holds for `key` by `replacement`.
bool WriteLines(const std::vector<Line>& lines, const std::string& key, const std::vector<Line>& replacement)
{
    std::string text;
    for (const Line& line : lines)
    {
        if (line.key != key)
        {
            text += LineText(line);
        }
    }
    for (const Line& line : replacement)
    {
        text += LineText(line);
    }
    return WriteText(text);
}

// Where each file member of the package finally lands (below the data folder where it lies there), or
// why the package is refused: a member the entry rule refuses, a path named twice, a path that is both a
// file and a folder.
std::optional<std::vector<std::string>> FinalPaths(std::span<const CorvaFramework::ZipArchive::Entry> entries,
                                                   const std::string& target, const std::string& landing,
                                                   std::string& why)
{
    std::vector<std::string> files;
    std::set<std::string> taken;
    std::set<std::string> folders;
    for (const auto& entry : entries)
    {
        std::string reason;
        const auto relative = CorvaFramework::PathConfinement::RelativeName(entry.name, &reason);
        const auto full = relative ? UpdateFileGuard::TargetPath(landing, *relative, &reason) : std::nullopt;
        if (!full || !CorvaFramework::PathConfinement::Confine(target, *relative, &reason))
        {
            why = "its member \"" + LogSafeText(entry.name, 64) + "\" is refused: " + reason;
            return std::nullopt;
        }
        std::string path = UpdateFileGuard::BelowPersistent(*full).value_or(*full);
        if (entry.name.ends_with('/'))
        {
            folders.insert(path);
            continue;
        }
        if (!taken.insert(path).second)
        {
            why = "it holds the member " + LogSafeText(path, 96) + " twice";
            return std::nullopt;
        }
        files.push_back(std::move(path));
    }
    const auto both = [&why](const std::string& path)
    {
        why = "its member " + LogSafeText(path, 96) + " is both a file and a folder";
        return std::nullopt;
    };
    for (const std::string& path : files)
    {
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        {
            if (taken.contains(path.substr(0, slash)))
            {
                return both(path.substr(0, slash));
            }
        }
    }
    for (const std::string& folder : folders)
    {
        if (taken.contains(folder))
        {
            return both(folder);
        }
    }
    return files;
}

} // namespace

std::string UnpackedMemberRecord::Path()
{
    return CorvaFramework::PathUtility::Combine(CorvaFramework::FrameworkConfig::persistentDataPath(),
                                                FileName, false);
}

std::string UnpackedMemberRecord::RowKey(std::string_view list, std::string_view listedPath)
{
    const std::string raw(listedPath);
    return std::string(list) + "|" +
           CorvaFramework::PathConfinement::RelativeName(Relative(CleanPath(raw))).value_or(raw);
}

std::vector<UnpackedMemberRecord::Member>
UnpackedMemberRecord::Members(const std::string& target,
                              std::span<const CorvaFramework::ZipArchive::Entry> entries)
{
    std::vector<Member> members;
    for (const auto& entry : entries)
    {
        if (entry.name.ends_with('/'))
        {
            continue;
        }
        const auto full = CorvaFramework::PathConfinement::Confine(target, entry.name);
        const auto path = full ? UpdateFileGuard::BelowPersistent(*full) : std::nullopt;
        if (!path || !Recordable(*path))
        {
            continue;
        }
        members.push_back({*path, static_cast<int64_t>(entry.data.size()),
                           Lower(CorvaFramework::FileUtility::GetMD5HashFromBytes(entry.data))});
    }
    return members;
}

UnpackedMemberRecord::Outcome UnpackedMemberRecord::Install(std::span<const uint8_t> zip,
                                                            const std::string& target,
                                                            const std::string& finalTarget,
                                                            const std::string& key, const std::string& digest,
                                                            bool record, const std::set<std::string>& owned,
                                                            std::string& why, std::vector<Member>* members)
{
    std::string error;
    auto entries = CorvaFramework::ZipArchive::Read(zip, error, CorvaFramework::GZipUtility::MaxBytes);
    if (!entries)
    {
        why = "damaged zip archive: " + error;
        return Outcome::Failed;
    }
    const bool recordable = record && Recordable(key);
    std::lock_guard guard(RecordLock());
    const std::vector<Line> lines = ReadLines();
    why.clear();
    const auto paths = FinalPaths(*entries, target, finalTarget.empty() ? target : finalTarget, why);
    // Only the names were needed: the unpacking reads the archive again, so its bytes are not held twice.
    entries.reset();
    // The members other packages recorded, by path, with the digest their package was recorded at.
    std::map<std::string_view, std::string_view> digests;
    std::map<std::string_view, const Line*> others;
    for (const Line& line : lines)
    {
        if (line.package)
        {
            digests[line.key] = line.digest;
        }
        else if (line.key != key)
        {
            others.emplace(line.member.path, &line);
        }
    }
    for (const std::string& path : paths.value_or(std::vector<std::string>{}))
    {
        if (owned.contains(path))
        {
            why = "its member " + LogSafeText(path, 96) + " is a listed file of its own";
            break;
        }
        if (const auto other = others.find(path);
            other != others.end() &&
            ClaimHolds(other->second->key, std::string(digests[other->second->key]), other->second->member))
        {
            why = "its member " + LogSafeText(path, 96) + " is unpacked by " +
                  LogSafeText(other->second->key, 96) + " already";
            break;
        }
    }
    if (!why.empty())
    {
        // Recorded, so the package is not fetched again while its list keeps this digest: one line a
        // package, bounded per second across packages.
        static CorvaFramework::ReceivedValueLine s_refused;
        s_refused.ErrorFor(std::hash<std::string>{}(key), "the package {0} is refused and not installed: {1}",
                           LogSafeText(key, 96), why);
        if (recordable)
        {
            WriteLines(lines, key, {Line{true, key, Lower(digest), true, {}}});
        }
        return Outcome::Refused;
    }
    std::vector<Member> unpacked;
    if (!UpdateFileGuard::Unpack(zip, target, why, finalTarget, &unpacked))
    {
        return Outcome::Failed;
    }
    if (recordable)
    {
        std::vector<Line> replacement{Line{true, key, Lower(digest), false, {}}};
        std::set<std::string_view> now;
        for (const Member& member : unpacked)
        {
            replacement.push_back(Line{false, key, {}, false, member});
            now.insert(member.path);
        }
        // A path this package no longer holds is free: the packages refused so far are judged anew (fetched
        // once more, as a package without a record is).
        const bool freed = std::any_of(lines.begin(), lines.end(), [&](const Line& line)
                                       { return !line.package && line.key == key && !now.contains(line.member.path); });
        // Another package's claim on a path installed here did not hold: it is dropped, so it is not read
        // as that package's damage.
        std::vector<Line> kept;
        for (const Line& line : lines)
        {
            if (!(freed && line.package && line.refused) && (line.package || !now.contains(line.member.path)))
            {
                kept.push_back(line);
            }
        }
        WriteLines(kept, key, replacement);
    }
    if (members != nullptr)
    {
        *members = std::move(unpacked);
    }
    return Outcome::Installed;
}

size_t UnpackedMemberRecord::Forget(std::string_view list, const std::map<std::string, std::string>& listed)
{
    const std::string prefix = std::string(list) + "|";
    std::lock_guard guard(RecordLock());
    auto& inForce = ListsInForce()[std::string(list)];
    inForce.clear();
    for (const auto& [row, digest] : listed)
    {
        inForce[row] = Lower(digest);
    }
    const std::vector<Line> lines = ReadLines();
    std::set<std::string> gone;
    for (const Line& line : lines)
    {
        if (line.key.starts_with(prefix) && !listed.contains(line.key))
        {
            gone.insert(line.key);
        }
    }
    if (gone.empty())
    {
        return 0;
    }
    // What a forgotten package owned is free again: a package of the list refused for it is judged anew
    // (fetched once more, as a package without a record is).
    std::string text;
    size_t reopened = 0;
    for (const Line& line : lines)
    {
        const bool refusedHere = line.package && line.refused && line.key.starts_with(prefix);
        reopened += refusedHere ? 1 : 0;
        if (!gone.contains(line.key) && !refusedHere)
        {
            text += LineText(line);
        }
    }
    CorvaFramework::CDebug::Log("the record of unpacked files forgets {0} packages its list no longer names "
                                "and reopens {1} refused ones",
                                static_cast<int64_t>(gone.size()), static_cast<int64_t>(reopened));
    WriteText(text);
    return gone.size();
}

std::optional<UnpackedMemberRecord::Damage> UnpackedMemberRecord::FirstDamaged(const std::string& key,
                                                                               const std::string& digest)
{
    std::vector<Member> members;
    bool recorded = false;
    {
        std::lock_guard guard(RecordLock());
        for (Line& line : ReadLines())
        {
            if (line.key != key)
            {
                continue;
            }
            if (line.package)
            {
                if (line.digest != Lower(digest))
                {
                    break;
                }
                if (line.refused)
                {
                    return std::nullopt;
                }
                recorded = true;
            }
            else if (recorded)
            {
                members.push_back(std::move(line.member));
            }
        }
    }
    if (!recorded)
    {
        return Damage{key.substr(key.find('|') + 1), "no record", true};
    }
    const std::string root = CorvaFramework::FrameworkConfig::persistentDataPath();
    for (const Member& member : members)
    {
        const auto path = CorvaFramework::PathConfinement::Confine(root, member.path);
        if (!path)
        {
            continue;
        }
        const InstalledFileCheck::Result copy = InstalledFileCheck::Check(*path, member.md5, member.size);
        if (copy.state == InstalledFileCheck::State::Missing)
        {
            return Damage{member.path, "it is missing"};
        }
        if (copy.state == InstalledFileCheck::State::Damaged)
        {
            return Damage{member.path, copy.why};
        }
    }
    return std::nullopt;
}

std::string UnpackedMemberRecord::DamageLine(const Damage& damage)
{
    if (damage.unrecorded)
    {
        return "the package " + LogSafeText(damage.path, 128) +
               " has no record of the files it unpacked and is updated again";
    }
    return InstalledFileCheck::DamagedLine(damage.path, damage.why);
}

} // namespace CorvaGame
