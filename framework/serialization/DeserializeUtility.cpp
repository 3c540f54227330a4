#include "framework/serialization/DeserializeUtility.h"

#include <stdexcept>

#include "framework/serialization/ObjectBytesBase64.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "framework/serialization/ObjectBytesFormat.h"
#include "framework/serialization/ObjectBytesReader.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;

Boxed DeserializeUtility::DeserializeToObjectByBytes(const std::vector<uint8_t>* bytes)
{
    if (bytes == nullptr)
    {
        throw std::runtime_error("SerializeToFile error.");
    }
    return DeserializeToObjectByBytes(std::span<const uint8_t>(*bytes));
}

// A damaged block reaches the caller, which knows what the graph was for and reports it there.
Boxed DeserializeUtility::DeserializeToObjectByBytes(std::span<const uint8_t> bytes)
{
    return ObjectBytesReader::Read(bytes);
}

std::vector<uint8_t> DeserializeUtility::StringToBytes(std::string_view filedata)
{
    if (filedata.empty())
    {
        throw std::runtime_error("DeserializeStringToObject error : " + std::string(filedata));
    }
    return ObjectBytes::FromBase64String(filedata);
}

Boxed DeserializeUtility::DeserializeToObject(const std::string& fileName)
{
    if (fileName.empty())
    {
        throw std::runtime_error("SerializeToFile error : " + fileName);
    }
    const auto bytes = ObjectBytes::ReadWholeFile(fileName);
    if (!bytes)
    {
        throw std::runtime_error("SerializeToFile error : " + fileName);
    }
    return DeserializeToObjectByBytes(std::span<const uint8_t>(*bytes));
}

Boxed DeserializeUtility::DeserializeStringFileToObject(const std::string& filePath)
{
    if (filePath.empty())
    {
        throw std::runtime_error("DeserializeStringFileToObject error : " + filePath);
    }
    const auto bytes = ObjectBytes::ReadWholeFile(filePath);
    if (!bytes)
    {
        return Boxed();
    }
    const std::string text = ObjectBytes::FileText(*bytes);
    if (text.empty())
    {
        return Boxed();
    }
    return DeserializeStringToObject(text);
}

Boxed DeserializeUtility::DeserializeStringToObject(std::string_view filedata)
{
    if (filedata.empty())
    {
        throw std::runtime_error("DeserializeStringToObject error : " + std::string(filedata));
    }
    const std::vector<uint8_t> bytes = StringToBytes(filedata);
    return DeserializeToObjectByBytes(std::span<const uint8_t>(bytes));
}

} // namespace CorvaFramework
