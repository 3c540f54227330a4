#pragma once
// A byte buffer with a read and a write position and typed little-endian reads and writes,
// zero-terminated ASCII texts, length-prefixed blobs and two packed coordinate forms. Every access
// is checked against the buffer: one that would pass its end throws std::out_of_range.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CorvaFramework
{

class MemoryStreamEx
{
public:
    static constexpr int32_t BUFFER_MAX = 5840;

    int32_t rpos = 0;
    int32_t wpos = 0;

    MemoryStreamEx();

    std::vector<uint8_t>& data() { return datas_; }
    // Replaces the buffer; the positions stay.
    void setData(std::vector<uint8_t> datas) { datas_ = std::move(datas); }

    uint32_t space() const { return static_cast<uint32_t>(static_cast<int64_t>(datas_.size()) - wpos); }
    uint32_t length() const { return static_cast<uint32_t>(wpos - rpos); }
    void readSkip(int32_t count) { rpos += count; }
    void done() { rpos = wpos; }
    // Measured against BUFFER_MAX, not against wpos or the buffer.
    bool readEOF() const { return rpos >= BUFFER_MAX; }
    // Both positions to 0; a grown buffer goes back to BUFFER_MAX bytes.
    void clear();

    int8_t readInt8() { return static_cast<int8_t>(ReadLE<uint8_t>()); }
    uint8_t readUint8() { return ReadLE<uint8_t>(); }
    int16_t readInt16() { return static_cast<int16_t>(ReadLE<uint16_t>()); }
    uint16_t readUint16() { return ReadLE<uint16_t>(); }
    int32_t readInt32() { return static_cast<int32_t>(ReadLE<uint32_t>()); }
    uint32_t readUint32() { return ReadLE<uint32_t>(); }
    int64_t readInt64() { return static_cast<int64_t>(ReadLE<uint64_t>()); }
    uint64_t readUint64() { return ReadLE<uint64_t>(); }
    float readFloat();
    double readDouble();
    // Bytes up to the next zero as ASCII ("?" for bytes above 127); rpos ends after the zero.
    std::string readString();
    // A uint32 length n, then n bytes.
    std::vector<uint8_t> readBlob();
    std::pair<float, float> readPackXZ();
    float readPackY();

    void writeInt8(int8_t value) { WriteLE(static_cast<uint8_t>(value)); }
    void writeUint8(uint8_t value) { WriteLE(value); }
    void writeInt16(int16_t value) { WriteLE(static_cast<uint16_t>(value)); }
    void writeUint16(uint16_t value) { WriteLE(value); }
    void writeInt32(int32_t value) { WriteLE(static_cast<uint32_t>(value)); }
    void writeUint32(uint32_t value) { WriteLE(value); }
    void writeInt64(int64_t value) { WriteLE(static_cast<uint64_t>(value)); }
    void writeUint64(uint64_t value) { WriteLE(value); }
    void writeFloat(float value);
    void writeDouble(double value);
    // Without room for n + 4 bytes writes nothing and logs.
    void writeBlob(std::span<const uint8_t> blob);
    // Each UTF-16 unit as one ASCII byte ("?" outside ASCII), then a zero; without room writes
    // nothing and logs.
    void writeString(std::string_view utf8);
    // Copies size bytes of source from offset to wpos, growing the buffer by twice size when short.
    void append(std::span<const uint8_t> source, int32_t offset, int32_t size);

    // The unread bytes [rpos, wpos).
    std::vector<uint8_t> getbuffer() const;
    // The unread bytes in decimal, each followed by a space, from the last multiple of 200 on.
    std::string toString() const;

private:
    template <class T> T ReadLE()
    {
        T value = 0;
        const uint8_t* p = At(rpos, sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i)
        {
            value = static_cast<T>(value | static_cast<T>(static_cast<T>(p[i]) << (8 * i)));
        }
        rpos += static_cast<int32_t>(sizeof(T));
        return value;
    }
    template <class T> void WriteLE(T value)
    {
        uint8_t* p = At(wpos, sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i)
        {
            p[i] = static_cast<uint8_t>(value >> (8 * i));
        }
        wpos += static_cast<int32_t>(sizeof(T));
    }
    uint8_t* At(int64_t position, size_t count);
    static float PackedFloat(uint32_t bits, uint32_t sign);

    std::vector<uint8_t> datas_;
};

} // namespace CorvaFramework
