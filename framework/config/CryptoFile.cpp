#include "framework/config/CryptoFile.h"

#include <stdexcept>

#include "framework/config/FrameworkConfig.h"
#include "framework/crypto/CryptoUtility.h"
#include "framework/serialization/ObjectBytesBase64.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "framework/serialization/ObjectBytesReader.h"
#include "framework/serialization/ObjectBytesWriter.h"
#include "framework/text/Utf16.h"
#include "framework/utility/PathUtility.h"
#include "platform/runtime/FileNotFoundException.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;

namespace
{

void WritePayload(const std::string& path, std::span<const uint8_t> payload)
{
    const auto pair = FrameworkConfig::Instance().PublicKeyOne();
    const std::string text =
        ObjectBytes::EncodeBase64(CryptoUtility::AESEncryptData(payload, pair.Key, pair.Value));
    ObjectBytes::ReplaceFile(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// None when there is no file at the path.
std::optional<CryptoUtility::Bytes> ReadPayload(const std::string& path)
{
    const auto bytes = ObjectBytes::ReadWholeFile(path);
    if (!bytes)
    {
        return std::nullopt;
    }
    const auto pair = FrameworkConfig::Instance().PublicKeyOne();
    return CryptoUtility::AESDecryptData(ObjectBytes::FromBase64String(ObjectBytes::FileText(*bytes)),
                                         pair.Key, pair.Value);
}

} // namespace

std::string CryptoFile::CheckPath(std::string_view fileName) const
{
    const std::string fixed = PathUtility::FixedPathSeparators(fileName, false);
    const size_t length = Utf16::Length(fixed);
    if (length == 0)
    {
        throw std::out_of_range("CheckPath: the name is empty");
    }
    const std::string path = Utf16::Substring(fixed, 0, length - 1);
    return PathUtility::HasExtension(path) ? PathUtility::RemoveExtensionName(path) : path;
}

void CryptoFile::Save(std::string_view fileName, const Boxed& obj) const
{
    if (obj.IsNull() || !obj.Type()->IsSerializable() || fileName.empty())
    {
        return;
    }
    WritePayload(CheckPath(fileName), ObjectBytesWriter::EncodeBlock(obj));
}

Boxed CryptoFile::Load(std::string_view fileName) const
{
    if (fileName.empty())
    {
        return Boxed();
    }
    const auto payload = ReadPayload(CheckPath(fileName));
    return payload ? ObjectBytesReader::Read(*payload) : Boxed();
}

void CryptoFile::SaveStream(std::string_view fileName, std::span<const uint8_t> stream) const
{
    if (fileName.empty())
    {
        return;
    }
    WritePayload(CheckPath(fileName), stream);
}

std::optional<std::vector<uint8_t>> CryptoFile::LoadToStream(std::string_view fileName) const
{
    if (fileName.empty())
    {
        return std::nullopt;
    }
    const std::string path = CheckPath(fileName);
    auto payload = ReadPayload(path);
    if (!payload)
    {
        throw Platform::Runtime::FileNotFoundException("Could not find file '" + path + "'.", path);
    }
    return payload;
}

} // namespace CorvaFramework
