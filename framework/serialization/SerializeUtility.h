#pragma once
// Object graph to the platform's binary object-graph form, its Base64 text and files.
// A graph may hold only registered types marked serialisable (see ObjectBytesFormat.h).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{

class SerializeUtility
{
public:
    // The memory stream's whole buffer: the encoded graph, then zeros up to its capacity.
    // Throws "SerializeToString error !" for no object or a type not marked serialisable;
    // any other failure is logged and answers none.
    static std::optional<std::vector<uint8_t>> SerializeObjectToBytes(const Platform::Runtime::Boxed& obj);
    // Base64 of the bytes; throws "SerializeToString error !" for no bytes.
    static std::string BytesToString(const std::vector<uint8_t>* bytes);
    // Base64 of the object's byte block, zero tail included; failures reach the caller.
    static std::string SerializeToString(const Platform::Runtime::Boxed& obj);
    // The Base64 text (UTF-8, no byte-order mark), or the encoded graph without tail, into the
    // file; throw "SerializeToFile error : " and the name for no object, a type not marked
    // serialisable or an empty name.
    static void SerializeToStringFile(const std::string& fileName, const Platform::Runtime::Boxed& obj);
    static void SerializeToFile(const std::string& fileName, const Platform::Runtime::Boxed& obj);
};

} // namespace CorvaFramework
