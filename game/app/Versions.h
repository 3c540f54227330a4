#pragma once
// The version mark in the persistent data folder ("game.mark"): which client type, version, build
// time and verification codes last ran here. Length-prefixed UTF-8 texts and a little-endian code count,
// nothing else. Main thread.

#include <string>
#include <vector>

#include "framework/base/Singleton.h"

namespace CorvaGame
{

class Versions : public CorvaFramework::Singleton<Versions>
{
public:
    static constexpr const char* MARK_FILE = "game.mark";

    struct MarkFile
    {
        std::string ClientType;
        std::string ClientVersion;
        std::string ClientBuildTime;
        // Empty stands for absent (written as a count of 0).
        std::vector<std::string> NetVerificationCodes;
    };

    MarkFile Mark;

    static std::string MarkPath();
    bool HasMark() const;
    // False, logged, with Mark unchanged, when the file cannot be read or does not decode whole.
    bool ReadMark();
    // Fills Mark from the boot configuration; without a boot entry the codes stay as they were.
    void Gen();
    // Gen, then the mark is written through a temporary file; false, logged, when that fails.
    bool SaveMark();

    static std::vector<uint8_t> Encode(const MarkFile& mark);
    // Throws std::runtime_error for bytes that are not exactly one mark.
    static MarkFile Decode(const std::vector<uint8_t>& bytes);
};

} // namespace CorvaGame
