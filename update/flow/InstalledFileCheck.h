#pragma once
// Whether an installed copy of a listed file is still what its row lists: the length always (when the
// row lists one), the MD5 digest for files up to a size cap. A copy that was truncated, overwritten or
// extended after it was put in place is damaged, and the update fetches it again. Any thread; no state.

#include <cstdint>
#include <string>
#include <string_view>

namespace CorvaGame
{

class InstalledFileCheck
{
public:
    // Installed copies above this many bytes are checked by their length only: a digest pass reads
    // the whole file on the main thread at every update check.
    static constexpr const char* DigestMaxBytesSetting = "update.verify.digest.max.bytes";
    static constexpr int64_t DefaultDigestMaxBytes = 16LL * 1024 * 1024;
    // Damaged copies named one line each in one update check; beyond that, one count line.
    static constexpr const char* DamagedLinesSetting = "update.verify.damaged.lines";
    static constexpr int64_t DefaultDamagedLines = 20;

    enum class State
    {
        Missing,
        // The length (when listed) and the digest match.
        Sound,
        // The length matches; the copy is above the digest cap, so its bytes were not read.
        LengthOnly,
        Damaged,
    };
    struct Result
    {
        State state = State::Missing;
        // Why a copy is damaged.
        std::string why;
    };

    // The copy at `path` against the listed digest (any letter case) and length (checked when above 0).
    // A listed digest that is empty or "0" is not compared.
    static Result Check(const std::string& path, std::string_view listedMd5, int64_t listedLength);
    // The line of a damaged installed file (`path` below the data folder) that is fetched again.
    static std::string DamagedLine(std::string_view path, const std::string& why);
    static int64_t DigestMaxBytes();
    static int64_t DamagedLines();
};

} // namespace CorvaGame
