#pragma once
// The checks every update downloader puts a fetched file through before it reaches the disk: a listed
// path is confined to its root and may not name the client's own state, the bytes must have the listed
// length (when one is listed) and a non-empty digest equal to the listed one, a file is written through
// a temporary file and a rename, and a zip package is unpacked (entry rule and caps) into a fresh
// folder that is moved into place only when the whole package is good. Any thread; no state.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "update/flow/UnpackedMemberRecord.h"

namespace CorvaGame
{

class UpdateFileGuard
{
public:
    // Whether a path relative to the persistent data folder lies in or under the client's own state: its
    // first component is the archives, the file list, the unpacked-member record, the staging folder, the
    // log, the deployment settings, the debug marker, the preference store, the version mark, the
    // native-library folder, the voice records, the friends' chat records or a screenshot.
    static bool IsClientState(std::string_view relative);
    // The part of a full path below the persistent data folder ("/" separators, "." for the folder
    // itself); none when it lies elsewhere.
    static std::optional<std::string> BelowPersistent(const std::string& full);
    // The full path of `listed` below `root`, or none (with the reason in `why`) when confinement refuses
    // it or it names the client's own state.
    static std::optional<std::string> TargetPath(const std::string& root, std::string_view listed,
                                                 std::string* why = nullptr);
    // True when the bytes are what the row lists: the length when `listedLength` is above 0, and the
    // lower-cased MD5 equal to the listed digest ignoring letter case (an empty listed digest fails).
    // `digest` receives the bytes' digest, `why` the reason of a refusal.
    static bool CheckBytes(std::span<const uint8_t> bytes, std::string_view listedMd5, int64_t listedLength,
                           std::string& digest, std::string& why);
    // CheckBytes for a fetched file, with the refusal logged under the file's name.
    static bool CheckFetched(std::span<const uint8_t> bytes, const std::string& file,
                             const std::string& listedMd5, int64_t listedLength);
    // Writes the bytes to the confined path through a temporary file and a rename, creating the folders.
    // False with the reason.
    static bool WriteFile(const std::string& path, std::span<const uint8_t> bytes, std::string& why);
    // Unpacks a zip package into `target` (created when missing). Every entry must pass the entry rule
    // and must not name the client's own state where it finally lands: below `finalTarget` (a staging
    // folder's content moves there later; `target` when empty). Nothing is written otherwise. False with
    // the reason.
    // `members`, when given, receives what was unpacked, for the member record.
    static bool Unpack(std::span<const uint8_t> zip, const std::string& target, std::string& why,
                       const std::string& finalTarget = {},
                       std::vector<UnpackedMemberRecord::Member>* members = nullptr);
};

} // namespace CorvaGame
