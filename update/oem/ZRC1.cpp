#include "update/oem/ZRC1.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "framework/settings/DeploymentSettings.h"

namespace ZRC
{

namespace
{

// The shipped key; deployments set their own through the setting.
constexpr std::string_view ShippedKey =
    "JvWiVv3jsB9qKdVHW37ZrPxZT6L7Wgxa9GagUFxUbvRFdbpufkvkKeE2xfskKeR6iIU0C0FuzNycq";
constexpr std::string_view Alphabet = ZRC1::m_strBase64Key;
constexpr int8_t NotInAlphabet = -1;

// Codes 0 to 122 as in the service's decoder; every code outside the alphabet is refused rather than
// read as 0 or past the table.
constexpr std::array<int8_t, 123> DecodingTable = []
{
    std::array<int8_t, 123> table{};
    table.fill(NotInAlphabet);
    for (size_t i = 0; i < Alphabet.size(); ++i)
    {
        table[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}();

uint32_t SixBits(char c)
{
    const auto code = static_cast<unsigned char>(c);
    if (code >= DecodingTable.size() || DecodingTable[code] == NotInAlphabet)
    {
        throw std::invalid_argument("ZRC1: a character outside the Base64 alphabet");
    }
    return static_cast<uint32_t>(DecodingTable[code]);
}

} // namespace

std::string ZRC1::Key()
{
    return CorvaFramework::DeploymentSettings::GetSecret(KeySetting, ShippedKey);
}

ZRC1::Bytes& ZRC1::Rc4Algorithm(Bytes& data)
{
    return Rc4Algorithm(data, Key());
}

ZRC1::Bytes& ZRC1::Rc4Algorithm(Bytes& data, std::string_view key)
{
    if (key.empty())
    {
        throw std::invalid_argument("ZRC1: the key is empty");
    }
    std::array<uint8_t, 256> s{};
    for (size_t i = 0; i < s.size(); ++i)
    {
        s[i] = static_cast<uint8_t>(i);
    }
    uint8_t j = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        j = static_cast<uint8_t>(j + s[i] + static_cast<uint8_t>(key[i % key.size()]));
        std::swap(s[i], s[j]);
    }
    uint8_t i = 0;
    j = 0;
    for (uint8_t& byte : data)
    {
        i = static_cast<uint8_t>(i + 1);
        j = static_cast<uint8_t>(j + s[i]);
        std::swap(s[i], s[j]);
        byte ^= s[static_cast<uint8_t>(s[i] + s[j])];
    }
    return data;
}

std::string ZRC1::EncodeBase64(std::span<const uint8_t> data)
{
    std::string text;
    text.reserve((data.size() + 2) / 3 * 4);
    size_t n = 0;
    for (; n + 3 <= data.size(); n += 3)
    {
        const uint32_t group = (uint32_t{data[n]} << 16) | (uint32_t{data[n + 1]} << 8) | data[n + 2];
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += Alphabet[(group >> 6) & 63];
        text += Alphabet[group & 63];
    }
    const size_t rest = data.size() - n;
    if (rest > 0)
    {
        const uint32_t group = (uint32_t{data[n]} << 16) | (rest == 2 ? uint32_t{data[n + 1]} << 8 : 0);
        text += Alphabet[(group >> 18) & 63];
        text += Alphabet[(group >> 12) & 63];
        text += rest == 2 ? Alphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

ZRC1::Bytes ZRC1::DecodeBase64(std::string_view text)
{
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    size_t n = 0;
    while (n < text.size())
    {
        if (text[n] == '\r' || text[n] == '\n')
        {
            ++n;
            continue;
        }
        if (text.size() - n < 4)
        {
            throw std::invalid_argument("ZRC1: the Base64 text ends inside a group");
        }
        const std::string_view group = text.substr(n, 4);
        n += 4;
        const uint32_t first = SixBits(group[0]);
        const uint32_t second = SixBits(group[1]);
        bytes.push_back(static_cast<uint8_t>((first << 2) | (second >> 4)));
        if (group[2] == '=')
        {
            continue;
        }
        const uint32_t third = SixBits(group[2]);
        bytes.push_back(static_cast<uint8_t>(((second & 15) << 4) | (third >> 2)));
        if (group[3] == '=')
        {
            continue;
        }
        bytes.push_back(static_cast<uint8_t>(((third & 3) << 6) | SixBits(group[3])));
    }
    return bytes;
}

std::string ZRC1::CryptDataZRC1(std::span<const uint8_t> data)
{
    Bytes copy(data.begin(), data.end());
    return std::string("ZRC") + std::to_string(1) + EncodeBase64(Rc4Algorithm(copy));
}

bool ZRC1::IsCryptZRC1(std::string_view text)
{
    return !text.empty() && text.starts_with(Tag);
}

std::optional<ZRC1::Bytes> ZRC1::DecryptDataZRC1(std::string_view text)
{
    if (!IsCryptZRC1(text))
    {
        return std::nullopt;
    }
    Bytes bytes = DecodeBase64(text.substr(Tag.size()));
    return std::move(Rc4Algorithm(bytes));
}

} // namespace ZRC
