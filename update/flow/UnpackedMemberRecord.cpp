#include "update/flow/UnpackedMemberRecord.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "framework/config/FrameworkConfig.h"
#include "framework/log/CDebug.h"
#include "framework/utility/FileUtility.h"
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

using UpdateDownloadText::Lower;

struct Line
{
    std::string key;
    UnpackedMemberRecord::Member member;
};

// Download threads record while the main thread checks: one reader or writer of the file at a time.
std::mutex& RecordLock()
{
    static std::mutex lock;
    return lock;
}

// A tab or line break would split a line of the record; such a name is not recorded.
bool Recordable(const std::string& text)
{
    return !text.empty() &&
           std::none_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// key, size, digest, path
std::string LineText(const std::string& key, const UnpackedMemberRecord::Member& member)
{
    return key + "\t" + std::to_string(member.size) + "\t" + member.md5 + "\t" + member.path + "\n";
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
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        std::vector<std::string> fields;
        for (size_t from = 0;;)
        {
            const size_t tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos)
            {
                break;
            }
            from = tab + 1;
        }
        Line parsed;
        // A line that does not read checks nothing; the package's next unpack writes it anew.
        if (fields.size() != 4 || !Platform::Runtime::TryParse(fields[1], parsed.member.size) ||
            parsed.member.size < 0 || !Recordable(fields[0]) || !Recordable(fields[3]))
        {
            continue;
        }
        parsed.key = fields[0];
        parsed.member.md5 = fields[2];
        parsed.member.path = fields[3];
        lines.push_back(std::move(parsed));
    }
    return lines;
}

// The package `file` unpacked into the folder `target`; none when `target` lies outside the persistent
// data folder.
std::optional<std::string> Key(const std::string& target, const std::string& file)
{
    const auto folder = UpdateFileGuard::BelowPersistent(target);
    const std::string name = Lower(CorvaFramework::PathUtility::GetFileName(file));
    if (!folder || !Recordable(name))
    {
        return std::nullopt;
    }
    std::string key = *folder;
    while (key.size() > 1 && key.ends_with('/'))
    {
        key.pop_back();
    }
    return key + "|" + name;
}

std::vector<UnpackedMemberRecord::Member> MembersOf(const std::string& target, const std::string& file)
{
    const auto key = Key(target, file);
    std::vector<UnpackedMemberRecord::Member> members;
    if (!key)
    {
        return members;
    }
    std::lock_guard guard(RecordLock());
    for (Line& line : ReadLines())
    {
        if (line.key == *key)
        {
            members.push_back(std::move(line.member));
        }
    }
    return members;
}

} // namespace

std::string UnpackedMemberRecord::Path()
{
    return CorvaFramework::PathUtility::Combine(CorvaFramework::FrameworkConfig::persistentDataPath(),
                                                FileName, false);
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

bool UnpackedMemberRecord::Record(const std::string& target, const std::string& file,
                                  const std::vector<Member>& members)
{
    const auto key = Key(target, file);
    if (!key)
    {
        return false;
    }
    std::lock_guard guard(RecordLock());
    std::string text;
    for (const Line& line : ReadLines())
    {
        if (line.key != *key)
        {
            text += LineText(line.key, line.member);
        }
    }
    for (const Member& member : members)
    {
        text += LineText(*key, member);
    }
    try
    {
        CorvaFramework::FileUtility::ReplaceFile(
            Path(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        return true;
    }
    catch (const std::exception& e)
    {
        CorvaFramework::CDebug::LogError(std::string("the record of unpacked files is not written: ") +
                                         e.what());
        return false;
    }
}

std::optional<UnpackedMemberRecord::Damage> UnpackedMemberRecord::FirstDamaged(const std::string& target,
                                                                               const std::string& file)
{
    const std::string root = CorvaFramework::FrameworkConfig::persistentDataPath();
    for (const Member& member : MembersOf(target, file))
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

} // namespace CorvaGame
