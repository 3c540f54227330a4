/*
 * Turns the bytes of a server text into a string, inflating them first when they are marked as
 * compressed. Decode picks the path, and both paths end in WireText::Decode. When Inflate fails,
 * it returns nothing and leaves the reason in its error parameter, which Decode logs before it
 * passes the empty result on.
 */
#include "protocol/messages/ServerText.h"

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/net/WireText.h"

#include <zlib.h>

#include <array>
#include <limits>

namespace NetworkProtocol
{

namespace
{

// Views the same bytes without copying them, so the result lives only as long as the source.
std::span<const uint8_t> AsBytes(std::span<const int8_t> bytes)
{
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// Owns one inflate stream, so that every path ends it.
class Inflater
{
public:
    // A failed start leaves m_Ok false, which keeps the destructor from ending a stream that was
    // never set up.
    Inflater() { m_Ok = inflateInit(&m_Stream) == Z_OK; }
    ~Inflater()
    {
        if (m_Ok)
        {
            inflateEnd(&m_Stream);
        }
    }
    // zlib's internal state is tied to the z_stream it was set up with, and a copy would end the
    // same state twice.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool Ok() const { return m_Ok; }
    z_stream& Stream() { return m_Stream; }

private:
    z_stream m_Stream{};
    bool m_Ok = false;
};

} // namespace

std::optional<std::vector<uint8_t>> ServerText::Inflate(std::span<const uint8_t> stream, size_t cap,
                                                        std::string& error)
{
    // avail_in is a uInt, so the cast below would silently shorten a longer input.
    if (stream.size() > std::numeric_limits<uInt>::max())
    {
        error = "compressed text of " + std::to_string(stream.size()) + " bytes";
        return std::nullopt;
    }
    Inflater inflater;
    if (!inflater.Ok())
    {
        error = "inflater unavailable";
        return std::nullopt;
    }
    z_stream& z = inflater.Stream();
    // The cast only satisfies zlib's non-const pointer type; inflate reads the input and does not
    // write to it.
    z.next_in = const_cast<Bytef*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());

    std::vector<uint8_t> out;
    std::array<uint8_t, 16384> chunk{};
    for (;;)
    {
        // The same chunk is offered in full each round, so what inflate produced is its size less
        // the room left over.
        z.next_out = chunk.data();
        z.avail_out = static_cast<uInt>(chunk.size());
        const int status = inflate(&z, Z_NO_FLUSH);
        const size_t produced = chunk.size() - z.avail_out;
        // Checked before the bytes are appended, so the output never grows past the cap, and at
        // most one chunk is inflated in excess. A text of exactly cap bytes passes.
        if (out.size() + produced > cap)
        {
            error = "text inflates beyond " + std::to_string(cap) + " bytes";
            return std::nullopt;
        }
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(produced));
        if (status == Z_STREAM_END)
        {
            return out;
        }
        // The whole input was handed over at the start, so a round without progress means that the
        // end of the stream is missing. Going on would not bring more bytes.
        if (status == Z_BUF_ERROR || (status == Z_OK && z.avail_in == 0 && produced == 0))
        {
            error = "compressed text is cut short";
            return std::nullopt;
        }
        if (status != Z_OK)
        {
            // zlib does not set a message for every status, hence the fallback to the number.
            error = std::string("compressed text is not a valid zlib stream (") +
                    (z.msg != nullptr ? z.msg : "error " + std::to_string(status)) + ")";
            return std::nullopt;
        }
    }
}

std::optional<std::string> ServerText::Decode(std::span<const int8_t> bytes, int8_t comp,
                                              std::string_view what)
{
    // Any value other than Compressed is read as plain text, not refused.
    if (comp != Compressed)
    {
        return DecodePlain(bytes);
    }
    // No bytes are no zlib stream either: the form is dropped like any invalid one.
    std::string error;
    std::optional<std::vector<uint8_t>> inflated = Inflate(AsBytes(bytes), MaxInflatedBytes, error);
    if (!inflated)
    {
        static CorvaFramework::ReceivedValueLine s_notInflated;
        s_notInflated.Error("{0}: {1}; the text is dropped", what, error);
        return std::nullopt;
    }
    return CorvaFramework::WireText::Decode(*inflated);
}

std::string ServerText::DecodePlain(std::span<const int8_t> bytes)
{
    return CorvaFramework::WireText::Decode(AsBytes(bytes));
}

} // namespace NetworkProtocol
