#pragma once
// Builds the map files the scene tests read: a logic grid file (little-endian header and words, top row
// first) and a scene data file (version, scene name, tile size, light height, guild stand points), so
// every fixture is made from the values a test names rather than kept as bytes.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace CorvaTest
{

class SceneFileBuilder
{
public:
    SceneFileBuilder& Int32(int32_t value) { return UInt32(static_cast<uint32_t>(value)); }
    SceneFileBuilder& UInt32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
        {
            m_Bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
        return *this;
    }
    SceneFileBuilder& UInt16(uint16_t value)
    {
        m_Bytes.push_back(static_cast<uint8_t>(value));
        m_Bytes.push_back(static_cast<uint8_t>(value >> 8));
        return *this;
    }
    SceneFileBuilder& Float(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return UInt32(bits);
    }
    // A 7-bit length, then the bytes.
    SceneFileBuilder& String(const std::string& text)
    {
        Length(static_cast<uint32_t>(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return *this;
    }
    SceneFileBuilder& Length(uint32_t length)
    {
        do
        {
            uint8_t low = static_cast<uint8_t>(length & 0x7f);
            length >>= 7;
            m_Bytes.push_back(length != 0 ? static_cast<uint8_t>(low | 0x80) : low);
        } while (length != 0);
        return *this;
    }
    SceneFileBuilder& Raw(std::initializer_list<uint8_t> bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

    // A logic file of tileX by tileZ tiles; `words` in file order (top row first).
    static std::vector<uint8_t> LogicFile(int32_t tileX, int32_t tileZ, const std::vector<uint32_t>& words)
    {
        SceneFileBuilder file;
        file.Int32(tileX).Int32(tileZ);
        for (uint32_t word : words)
        {
            file.UInt32(word);
        }
        return file.Bytes();
    }
    // A logic file of rows drawn as text, top row first: '#' a forbidden tile, anything else walkable.
    static std::vector<uint8_t> LogicFile(const std::vector<std::string>& rows)
    {
        std::vector<uint32_t> words;
        for (const std::string& row : rows)
        {
            for (char c : row)
            {
                words.push_back(c == '#' ? 1u : 0u);
            }
        }
        return LogicFile(static_cast<int32_t>(rows.empty() ? 0 : rows[0].size()), static_cast<int32_t>(rows.size()),
                         words);
    }

private:
    std::vector<uint8_t> m_Bytes;
};

} // namespace CorvaTest
