// A role's custom-information blob on arbitrary bytes: the first two bytes are the record's byte count,
// the rest its array. A read answers both maps from bytes within the count (of a torn blob, the entries
// before the damage), and never what the maps held before.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/role/base/RoleUtility.h"

namespace
{
using Ints = Platform::Runtime::OrderedDictionary<std::string, int32_t>;
using Texts = Platform::Runtime::OrderedDictionary<std::string, std::string>;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
    {
        return 0;
    }
    const uint16_t count = static_cast<uint16_t>(data[0] | (data[1] << 8));
    // An array of its exact size, so a read past it is caught.
    const std::vector<uint8_t> bytes(data + 2, data + size);
    Ints ints;
    Texts texts;
    // A name no read gives: names are decoded to well-formed UTF-8.
    const std::string stale("\xFF");
    ints.Set(stale, 1);
    const bool read = CorvaGame::RoleUtility::ParseCustomInfo(bytes, count, ints, texts);
    if (ints.Find(stale) != nullptr)
    {
        std::abort(); // the maps kept what they held before
    }
    // The bytes past the count never matter: the blob cut there reads the same, torn or not.
    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + std::min<size_t>(count, bytes.size()));
    Ints ints2;
    Texts texts2;
    if (CorvaGame::RoleUtility::ParseCustomInfo(cut, count, ints2, texts2) != read ||
        ints2.KeysSnapshot() != ints.KeysSnapshot() || texts2.KeysSnapshot() != texts.KeysSnapshot())
    {
        std::abort();
    }
    for (const auto& [key, value] : ints)
    {
        if (ints2.At(key) != value)
        {
            std::abort();
        }
    }
    for (const auto& [key, value] : texts)
    {
        if (texts2.At(key) != value)
        {
            std::abort();
        }
    }
    return 0;
}
