/*
 * Turns PNG and JPEG bytes into texture pixels and texture pixels into JPEG bytes. LoadImage picks
 * a decoder by the leading bytes, decodes into a local Decoded and touches the texture only after
 * that has succeeded. EncodeToJPG checks the texture, builds RGB rows and passes them to
 * EncodeJpegRows. Both directions share SizeAllowed and flip the row order, as files run from the
 * top and textures from the bottom. The JPEG helpers report failure through setjmp and longjmp, so
 * they take plain pointers and character buffers.
 */
#include "platform/engine/ImageConversion.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "platform/engine/EngineLog.h"

namespace Platform::Engine
{

namespace
{

// The sides are checked before the product, which therefore cannot overflow. 8192 x 2048 is
// exactly MaxPixels and passes; 8192 x 2049 is refused. A negative int cast to the unsigned
// parameter becomes huge and fails too.
bool SizeAllowed(std::uint64_t width, std::uint64_t height)
{
    return width >= 1 && height >= 1 && width <= static_cast<std::uint64_t>(ImageConversion::MaxSide) &&
           height <= static_cast<std::uint64_t>(ImageConversion::MaxSide) &&
           width * height <= static_cast<std::uint64_t>(ImageConversion::MaxPixels);
}

std::string SizeText(std::uint64_t width, std::uint64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

bool IsPng(std::span<const std::uint8_t> data)
{
    static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test must come first, because std::equal reads eight bytes from data.
    return data.size() >= 8 && std::equal(std::begin(Signature), std::end(Signature), data.begin());
}

bool IsJpeg(std::span<const std::uint8_t> data)
{
    return data.size() >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

// Decoded rows, top row first, four bytes a pixel (JPEG: three, widened when stored).
struct Decoded
{
    int width = 0;
    int height = 0;
    int channels = 4;
    // Holds width * height * channels bytes with no padding between rows; LoadImage relies on this
    // for its stride.
    std::vector<std::uint8_t> rows;
};

bool DecodePng(std::span<const std::uint8_t> data, Decoded& out, std::string& why)
{
    // libpng expects the structure zeroed and its version set before the first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, data.data(), data.size()) == 0)
    {
        why = image.message;
        return false;
    }
    // Only the header has been read at this point, so the declared size can be refused before rows
    // is allocated.
    if (!SizeAllowed(image.width, image.height))
    {
        why = "image of " + SizeText(image.width, image.height) + " is too large";
        // The read was begun but will not be finished, so libpng's state has to be released here.
        png_image_free(&image);
        return false;
    }
    // Makes libpng convert palette, grey and 16-bit images to four 8-bit channels. It must be set
    // before PNG_IMAGE_SIZE, which computes the byte count from the format.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.channels = 4;
    out.rows.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows. The null background is acceptable because alpha
    // is kept and nothing is composited.
    if (png_image_finish_read(&image, nullptr, out.rows.data(), 0, nullptr) == 0)
    {
        why = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

// The JPEG library reports errors by calling error_exit, which must not return: it jumps back to the
// decoding function. Only trivially destructible state lives between the jump and its target; the
// pixel memory is owned by the caller's Decoded.
struct JpegError
{
    // Must stay the first member: JpegErrorExit casts the library's pointer to this manager back
    // to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info)
{
    auto* error = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, error->message);
    // Makes the setjmp in the decoding or encoding function return 1, which leads to JpegFailed.
    // The message has to be formatted before this, while the library's error details are at hand.
    std::longjmp(error->jump, 1);
}

void JpegQuiet(j_common_ptr /*info*/, int /*level*/) {}

// Errors jump back to the caller's setjmp; warnings are dropped.
jpeg_error_mgr* QuietJpegErrors(JpegError& error)
{
    jpeg_error_mgr* manager = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegErrorExit;
    error.manager.emit_message = JpegQuiet;
    return manager;
}

// The library's message after a jump, and the codec's memory freed.
bool JpegFailed(JpegError& error, j_common_ptr info, char* why, std::size_t whySize)
{
    // Copied out because error belongs to the calling function's frame and is gone once that
    // returns; snprintf cuts the text to whySize.
    std::snprintf(why, whySize, "%s", error.message);
    jpeg_destroy(info);
    return false;
}

bool DecodeJpegInto(const std::uint8_t* bytes, unsigned long size, Decoded* out, char* why, std::size_t whySize)
{
    jpeg_decompress_struct info{};
    JpegError error{};
    // The error manager must be in place before the codec is created, since creation itself can
    // report an error.
    info.err = QuietJpegErrors(error);
    // Returns 0 when first called and 1 after a jump. It has to precede every library call that
    // may fail, or the jump would have no valid target.
    if (setjmp(error.jump) != 0)
    {
        return JpegFailed(error, reinterpret_cast<j_common_ptr>(&info), why, whySize);
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes, size);
    jpeg_read_header(&info, TRUE);
    if (!SizeAllowed(info.image_width, info.image_height))
    {
        std::snprintf(why, whySize, "image of %u x %u is too large", static_cast<unsigned>(info.image_width),
                      static_cast<unsigned>(info.image_height));
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Reading the header sets a default output colour space, so the override belongs between
    // jpeg_read_header and jpeg_start_decompress. Grey images come out as three channels as well.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The output dimensions are final only once decompression has started.
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->channels = 3;
    const std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
    out->rows.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height)
    {
        // The library advances output_scanline itself as it delivers rows. For a width of 10 the
        // stride is 30, so row 2 starts at byte 60.
        JSAMPROW row = out->rows.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Encodes top-first RGB rows into the library's buffer, which lives in the caller's frame (it must be
// freed there after a jump too).
bool EncodeJpegRows(const std::uint8_t* rows, int width, int height, int quality, unsigned char** buffer,
                    unsigned long* size, char* why, std::size_t whySize)
{
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = QuietJpegErrors(error);
    if (setjmp(error.jump) != 0)
    {
        return JpegFailed(error, reinterpret_cast<j_common_ptr>(&info), why, whySize);
    }
    jpeg_create_compress(&info);
    // With a null buffer and size 0 the library allocates the memory itself and enlarges it as
    // needed. The final pointer and size are stored by jpeg_finish_compress, and the caller frees
    // the buffer.
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and overwrites the other parameters, so the settings
    // below must follow it.
    jpeg_set_defaults(&info);
    info.dct_method = JDCT_ISLOW;
    info.optimize_coding = FALSE;
    // TRUE limits the quantization tables to 8-bit values, which baseline JPEG requires even at
    // low quality.
    jpeg_set_quality(&info, quality, TRUE);
    // TRUE writes all tables into the stream, so the result is a complete file.
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(rows + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::vector<std::uint8_t> ImageConversion::EncodeToJPG(const Texture2D& texture, int quality)
{
    if (!texture.IsReadable())
    {
        EngineLog::LogError("EncodeToJPG: texture '" + texture.Name() + "' is not readable");
        return {};
    }
    // A texture sized by a header alone may be larger than any decoded image; its pixels are not made.
    if (!SizeAllowed(static_cast<std::uint64_t>(texture.Width()),
                     static_cast<std::uint64_t>(texture.Height())))
    {
        EngineLog::LogError("EncodeToJPG: texture of " + SizeText(texture.Width(), texture.Height()) +
                            " is too large");
        return {};
    }
    const std::vector<Color32>& pixels = texture.GetPixels32();
    const int width = texture.Width();
    const int height = texture.Height();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    // With a height of 3, file row 0 comes from texture row 2 and file row 2 from texture row 0.
    for (int y = 0; y < height; ++y)
    {
        // Files start at the top; textures keep the bottom row first.
        const Color32* source =
            pixels.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width);
        std::uint8_t* target =
            rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
        for (int x = 0; x < width; ++x, target += 3)
        {
            target[0] = source[x].r;
            target[1] = source[x].g;
            target[2] = source[x].b;
        }
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX + 64] = {};
    const bool ok = EncodeJpegRows(rows.data(), width, height, std::clamp(quality, 1, 100), &buffer, &size,
                                   message, sizeof message);
    std::vector<std::uint8_t> encoded;
    if (ok)
    {
        // The vector takes its own copy, because the library's buffer was obtained with malloc and
        // is released by std::free just below.
        encoded.assign(buffer, buffer + size);
    }
    std::free(buffer);
    if (!ok)
    {
        EngineLog::LogError(std::string("EncodeToJPG: ") + message);
    }
    return encoded;
}

// The leading bytes decide the format, not a file name. Each failure path sets why and ends in one
// log line, before anything in the texture has changed.
bool ImageConversion::LoadImage(Texture2D& texture, std::span<const std::uint8_t> data, bool markNonReadable)
{
    Decoded decoded;
    std::string why;
    bool ok = false;
    if (IsPng(data))
    {
        ok = DecodePng(data, decoded, why);
    }
    else if (IsJpeg(data))
    {
        char message[JMSG_LENGTH_MAX + 64] = {};
        ok = DecodeJpegInto(data.data(), static_cast<unsigned long>(data.size()), &decoded, message, sizeof message);
        why = message;
    }
    else
    {
        why = "neither PNG nor JPEG";
    }
    if (!ok)
    {
        EngineLog::LogError("LoadImage: " + why);
        return false;
    }
    const TextureFormat format = decoded.channels == 4 ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    // No Color32 array is built on this path; the decoded rows are dropped on return.
    if (markNonReadable)
    {
        texture.Reinitialize(decoded.width, decoded.height, format);
        texture.m_readable = false;
        return true;
    }
    std::vector<Color32> pixels(static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height));
    const std::size_t stride = static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.channels);
    for (int y = 0; y < decoded.height; ++y)
    {
        // Textures keep the bottom row first; files start at the top.
        const std::uint8_t* source = decoded.rows.data() + stride * static_cast<std::size_t>(decoded.height - 1 - y);
        Color32* target = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(decoded.width);
        for (int x = 0; x < decoded.width; ++x, source += decoded.channels)
        {
            // The channel test also guards the read: with three channels, source[3] would belong
            // to the next pixel, or lie past the end of rows for the last one. JPEG pixels become
            // opaque.
            target[x] = Color32(source[0], source[1], source[2], decoded.channels == 4 ? source[3] : 255);
        }
    }
    texture.Reinitialize(decoded.width, decoded.height, format);
    texture.m_readable = true;
    // Comes after Reinitialize, when the texture has the size this array was built for.
    texture.SetPixels32(pixels);
    return true;
}

} // namespace Platform::Engine
