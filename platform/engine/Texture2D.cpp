/*
 * Keeps a texture's size, format and flags, and a pixel array that is created on first need.
 * LoadImage takes just the size from a JPEG or PNG header and drops the old pixels; GetPixels32
 * then fills the array with default colours. ReadPixels and ReadScreenPixels check their bounds
 * before they change anything, then write rows into that array if the texture is readable. Changes
 * to the content reset m_applied.
 */
#include "platform/engine/Texture2D.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/EngineLog.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Screen.h"

namespace Platform::Engine
{

// Sides below 1 are raised to 1, so the pixel count is never zero or negative.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_format(format), m_mipChain(mipChain)
{
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear)
    : Texture2D(width, height, format, mipChain)
{
    // Set in the body because a delegating constructor cannot have member initialisers of its own.
    m_linear = linear;
}

namespace
{
// The engine's largest texture side.
constexpr std::uint32_t kMaxSide = 16384;

// Reads four bytes without a check, so the caller must know that at + 3 is in range. The bytes 0,
// 0, 1, 0 give 256.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}

// The size in a JPEG file's frame header, walking the marker segments before it; false for bytes
// that are no JPEG or end before a frame header.
bool JpegHeaderSize(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height)
{
    if (bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8)
    {
        return false;
    }
    std::size_t at = 2;
    // Four bytes are the marker and its length field, the least that the steps below read.
    while (at + 4 <= bytes.size())
    {
        if (bytes[at] != 0xff)
        {
            return false;
        }
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xff)
        {
            // Moving by one byte lets the last 0xff of a run act as the prefix of the marker code
            // after it.
            ++at; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
        {
            at += 2; // segments without a length
            continue;
        }
        if (marker == 0xd9 || marker == 0xda)
        {
            return false; // end of image or scan data before any frame header
        }
        // The length counts its own two bytes but not the marker's, so it is at least 2 and the
        // next marker lies at at + 2 + length.
        const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size())
        {
            return false;
        }
        // Start-of-frame markers: C0..CF except the table markers C4, C8 and CC.
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame)
        {
            // Length 8 covers the length field, one byte of precision, height, width and the
            // component count, so the reads up to at + 8 stay inside the segment.
            if (length < 8)
            {
                return false;
            }
            // Height comes before width in the frame header.
            height = (std::uint32_t{bytes[at + 5]} << 8) | bytes[at + 6];
            width = (std::uint32_t{bytes[at + 7]} << 8) | bytes[at + 8];
            return true;
        }
        at += 2 + length;
    }
    return false;
}

bool LoadJpegHeader(std::span<const std::uint8_t> bytes, int& width, int& height)
{
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    // The product is taken in 64 bits so that it cannot overflow before the comparison. The
    // outputs are written after all checks have passed.
    if (!JpegHeaderSize(bytes, w, h) || w == 0 || h == 0 ||
        w > static_cast<std::uint32_t>(ImageConversion::MaxSide) ||
        h > static_cast<std::uint32_t>(ImageConversion::MaxSide) ||
        std::int64_t{w} * std::int64_t{h} > ImageConversion::MaxPixels)
    {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
} // namespace

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes)
{
    // The first two bytes decide the format: data that starts like a JPEG but has no usable header
    // fails here and is not tried as PNG. A false result leaves the texture unchanged.
    if (bytes.size() >= 2 && bytes[0] == 0xff && bytes[1] == 0xd8)
    {
        int width = 0;
        int height = 0;
        if (!LoadJpegHeader(bytes, width, height))
        {
            return false;
        }
        m_width = width;
        m_height = height;
        m_format = TextureFormat::RGB24;
        // clear() alone would keep the capacity; shrink_to_fit asks for the memory back. The empty
        // array no longer matches the new size, which makes GetPixels32 fill it anew.
        m_pixels.clear();
        m_pixels.shrink_to_fit();
        m_applied = false;
        m_readable = true;
        return true;
    }
    // Signature, then the IHDR chunk first: length 13, type, width, height.
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 29 bytes are the signature, the chunk's length and type, and its 13 bytes of data. The
    // size test must come first, as the reads after it do not check the range.
    if (bytes.size() < 8 + 8 + 13 ||
        !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
        BigEndian32(bytes, 8) != 13 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' ||
        bytes[15] != 'R')
    {
        return false;
    }
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    // Compared while still unsigned, so a value too large for int is refused before the cast
    // below.
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
    {
        return false;
    }
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_applied = false;
    m_readable = true;
    return true;
}

void Texture2D::RequireReadable() const
{
    if (!m_readable)
    {
        throw std::logic_error("Texture '" + m_name +
                               "' is not readable: its pixels were dropped after decoding");
    }
}

const std::vector<Color32>& Texture2D::GetPixels32() const
{
    RequireReadable();
    const std::size_t count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    // The array is empty after construction, loading or a resize, and is filled here on the first
    // read. The returned reference is to m_pixels itself, so later changes to the texture show
    // through it.
    if (m_pixels.size() != count)
    {
        m_pixels.assign(count, Color32{});
    }
    return m_pixels;
}

void Texture2D::SetPixels32(std::span<const Color32> colors)
{
    RequireReadable();
    const std::size_t count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    // The colours must cover the whole texture: a 4 by 4 one takes exactly 16. On a mismatch the
    // old pixels stay.
    if (colors.size() != count)
    {
        throw std::invalid_argument("Texture2D.SetPixels32: " + std::to_string(colors.size()) +
                                    " colours for a texture of " + std::to_string(count) + " pixels");
    }
    m_pixels.assign(colors.begin(), colors.end());
    m_applied = false;
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format)
{
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    m_format = format;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    // m_readable is left alone, so a texture that was not readable stays that way with its new
    // size.
    m_applied = false;
}

void Texture2D::ReadPixels(Rect source, int destX, int destY)
{
    const auto target = RenderTexture::Active();
    if (!target)
    {
        EngineLog::LogError("ReadPixels needs an active render target");
        return;
    }
    // Edges may touch: in a target 100 wide, x 90 with width 10 passes and width 11 is refused. A
    // NaN fails the comparisons and counts as out of bounds.
    const bool insideTarget = source.x >= 0 && source.y >= 0 && source.width >= 0 && source.height >= 0 &&
                              source.x + source.width <= static_cast<float>(target->Width()) &&
                              source.y + source.height <= static_cast<float>(target->Height());
    const bool insideTexture = destX >= 0 && destY >= 0 &&
                               destX + source.width <= static_cast<float>(m_width) &&
                               destY + source.height <= static_cast<float>(m_height);
    if (!insideTarget || !insideTexture)
    {
        EngineLog::LogError("Trying to read pixels out of bounds");
        return;
    }
    // Recorded even when CopyPixels then copies nothing, as with a texture that is not readable.
    m_drawnBy = target->DrawnBy();
    m_applied = false;
    CopyPixels(*target, source, destX, destY);
}

void Texture2D::ReadScreenPixels(Rect source, int destX, int destY)
{
    const bool insideScreen = source.x >= 0 && source.y >= 0 && source.width >= 0 && source.height >= 0 &&
                              source.x + source.width <= static_cast<float>(Screen::Width()) &&
                              source.y + source.height <= static_cast<float>(Screen::Height());
    const bool insideTexture = destX >= 0 && destY >= 0 &&
                               destX + source.width <= static_cast<float>(m_width) &&
                               destY + source.height <= static_cast<float>(m_height);
    if (!insideScreen || !insideTexture)
    {
        EngineLog::LogError("Trying to read pixels out of bounds");
        return;
    }
    // These pixels come from no render target, so the note left by an earlier ReadPixels is
    // dropped.
    m_drawnBy.clear();
    m_applied = false;
    if (!m_readable)
    {
        return;
    }
    // Called for its side effect: it brings m_pixels to full size, without which the row iterators
    // below would point outside the array.
    GetPixels32();
    const int width = static_cast<int>(source.width);
    const int height = static_cast<int>(source.height);
    for (int row = 0; row < height; ++row)
    {
        // The row is widened before the multiplication, so the offset is not computed in int. At
        // width 100, row 2 and column 5 give 205.
        const auto from = m_pixels.begin() + (static_cast<std::ptrdiff_t>(destY + row) * m_width + destX);
        std::fill(from, from + width, Color32(0, 0, 0, 255));
    }
}

// A target's pixel fill reaches a readable texture's pixels; a target no camera filled reads nothing.
void Texture2D::CopyPixels(const RenderTexture& target, Rect source, int destX, int destY)
{
    if (target.Pixels().empty() || !m_readable)
    {
        return;
    }
    GetPixels32();
    // Cutting off fractions can only shrink the area, so the bounds checked by ReadPixels still
    // hold.
    const int x0 = static_cast<int>(source.x);
    const int y0 = static_cast<int>(source.y);
    const int width = static_cast<int>(source.width);
    const int height = static_cast<int>(source.height);
    for (int row = 0; row < height; ++row)
    {
        // Source rows step by the target's width and destination rows by m_width, as the two can
        // differ. Rows keep their order, with no flip.
        const auto from =
            target.Pixels().begin() + (static_cast<std::ptrdiff_t>(y0 + row) * target.Width() + x0);
        std::copy(from, from + width,
                  m_pixels.begin() + (static_cast<std::ptrdiff_t>(destY + row) * m_width + destX));
    }
}

std::vector<std::uint8_t> Texture2D::EncodeJpeg(int quality) const
{
    return ImageConversion::EncodeToJPG(*this, quality);
}

} // namespace Platform::Engine
