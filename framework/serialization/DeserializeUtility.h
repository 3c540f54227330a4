#pragma once
// The platform's binary object-graph form, its Base64 text and files back to an object graph.
// Blocks come from table files, so they are read strictly: every reader raises
// ObjectBytes::FormatError for a block that is not a graph of the registered shapes (see
// ObjectBytesReader.h).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{

class DeserializeUtility
{
public:
    // Throws "SerializeToFile error." for no bytes, FormatError for a damaged block. Bytes after the
    // graph's end are ignored.
    static Platform::Runtime::Boxed DeserializeToObjectByBytes(const std::vector<uint8_t>* bytes);
    static Platform::Runtime::Boxed DeserializeToObjectByBytes(std::span<const uint8_t> bytes);
    // White space inside the text is ignored; throws "DeserializeStringToObject error : " and
    // the text for an empty text, and an error for a text that is not Base64.
    static std::vector<uint8_t> StringToBytes(std::string_view filedata);
    // The object of a file in the byte form; throws "SerializeToFile error : " and the name for an
    // empty name or a missing file.
    static Platform::Runtime::Boxed DeserializeToObject(const std::string& fileName);
    // The object of a file in the text form; none for a missing file or an empty text; throws
    // "DeserializeStringFileToObject error : " and the path for an empty path.
    static Platform::Runtime::Boxed DeserializeStringFileToObject(const std::string& filePath);
    // The object of a Base64 text; throws "DeserializeStringToObject error : " for an empty text.
    static Platform::Runtime::Boxed DeserializeStringToObject(std::string_view filedata);
};

} // namespace CorvaFramework
