/*
 * Checks an object graph, encodes it, and hands it back as bytes or Base64 or writes it to a file.
 * The checks come before any encoding, and encoding finishes before the file is replaced, so a
 * refused or failing graph never reaches ReplaceFile.
 */
#include "framework/serialization/SerializeUtility.h"

#include <span>
#include <stdexcept>
#include <typeinfo>

#include "framework/base/TypeName.h"
#include "framework/log/CDebug.h"
#include "framework/serialization/ObjectBytesBase64.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "framework/serialization/ObjectBytesWriter.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;

namespace
{

bool IsSerializable(const Boxed& obj)
{
    // The null test must stay first: it short-circuits, so Type() is asked only of a box that
    // holds something.
    return !obj.IsNull() && obj.Type()->IsSerializable();
}

void RequireSerializable(const Boxed& obj)
{
    if (!IsSerializable(obj))
    {
        throw std::runtime_error("SerializeToString error !");
    }
}

void RequireFileTarget(const std::string& fileName, const Boxed& obj)
{
    if (!IsSerializable(obj) || fileName.empty())
    {
        throw std::runtime_error("SerializeToFile error : " + fileName);
    }
}

} // namespace

std::optional<std::vector<uint8_t>> SerializeUtility::SerializeObjectToBytes(const Boxed& obj)
{
    // Kept outside the try so that a refused object throws to the caller, while a failure during
    // encoding is logged and gives nullopt.
    RequireSerializable(obj);
    try
    {
        return ObjectBytesWriter::EncodeBlock(obj);
    }
    catch (const std::exception& e)
    {
        // The error's full text: its type, then its message, as the runtime writes an exception.
        CDebug::LogError(FullTypeName(typeid(e)) + ": " + e.what());
        return std::nullopt;
    }
}

std::string SerializeUtility::BytesToString(const std::vector<uint8_t>* bytes)
{
    if (bytes == nullptr)
    {
        throw std::runtime_error("SerializeToString error !");
    }
    return ObjectBytes::EncodeBase64(*bytes);
}

std::string SerializeUtility::SerializeToString(const Boxed& obj)
{
    RequireSerializable(obj);
    return ObjectBytes::EncodeBase64(ObjectBytesWriter::EncodeBlock(obj));
}

void SerializeUtility::SerializeToStringFile(const std::string& fileName, const Boxed& obj)
{
    RequireFileTarget(fileName, obj);
    const std::string text = ObjectBytes::EncodeBase64(ObjectBytesWriter::EncodeBlock(obj));
    // The span only borrows the characters, so the text has to be a named local that outlives the
    // call.
    ObjectBytes::ReplaceFile(fileName, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

void SerializeUtility::SerializeToFile(const std::string& fileName, const Boxed& obj)
{
    RequireFileTarget(fileName, obj);
    // Uses Encode, not EncodeBlock, so the file carries no zero tail.
    ObjectBytes::ReplaceFile(fileName, ObjectBytesWriter::Encode(obj));
}

} // namespace CorvaFramework
