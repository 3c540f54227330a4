#pragma once

// The serialisation hub: composite values of the static data tables between memory and their four
// stored forms (an XML element, a binary stream, the keyed byte form and text lines) and the
// comma-list text. A row (a class implementing IData) serialises itself; any other value goes to the
// IDataSerialize registered for its type; a type with neither is logged and takes its default.
//
// `realType`: when not empty, every stored value is preceded by its full type name, and a stored
// name replaces the declared type when read; names resolve only through the type registry. Every
// caller in the client passes an empty one.
//
// The binary, string-data and keyed-byte readers never throw: an error is logged as
// "<type name> : <error>" and gives the declared type's default, the stream or index staying where
// the error left it. The XML readers and all writers let errors reach the caller (the table loader).
// The keyed byte form of a value that is not a row is its binary frame, both ways.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "framework/serialization/IDataSerialize.h"
#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{

class DataSerializeUtil
{
public:
    using Boxed = Platform::Runtime::Boxed;
    using TypeInfo = Platform::Runtime::TypeInfo;

    // The fullwidth parentheses, which the splitting treats like "(" and ")".
    static constexpr char16_t clc = u'\uFF08';
    static constexpr char16_t crc = u'\uFF09';

    // ---- Registry ------------------------------------------------------------------------------

    // Registers the served types and the built-in serializers, once; every operation calls it.
    static void Ready();

    // Adds an entry at start-up; std::logic_error for a type that has one. Not while readers run.
    static void AddSerialize(const TypeInfo& t, std::unique_ptr<IDataSerialize> serialize);
    // The entry of exactly `t`, else for an enumeration the entry of any enumeration; none otherwise.
    static const IDataSerialize* GetSerialize(const TypeInfo& t);
    // As GetSerialize, logging "Type <full name> has no serialize" when there is none.
    static const IDataSerialize* CheckSerialize(const TypeInfo& t);

    // ---- Stored forms --------------------------------------------------------------------------

    static void ToXml(const Boxed& data, pugi::xml_node xml, std::string_view realType = {});
    static Boxed FromXml(const TypeInfo& t, pugi::xml_node xml, std::string_view realType = {});
    // Byte 0 for no value; else byte 1, the type name when `realType` is set, and the payload.
    static void ToBinary(const Boxed& data, BinaryWriter& bw, std::string_view realType = {});
    static Boxed FromBinary(const TypeInfo& t, BinaryReader& br, std::string_view realType = {});
    // "false" for no value; else "true", the type name when `realType` is set, and the value's text.
    static void ToStringData(const Boxed& data, std::vector<std::string>& datas,
                             std::string_view realType = {});
    static Boxed FromStringData(const TypeInfo& t, const std::vector<std::string>& datas, int32_t& index,
                                std::string_view realType = {});
    // A row: its columns' dictionary in the object-graph byte form; any other value: its binary frame.
    // Errors are logged and leave `bytes` none.
    static void ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& bytes,
                           std::string_view realType = {});
    static Boxed FromBinaryEx(const TypeInfo& t, const std::vector<uint8_t>* datas,
                              std::string_view realType = {});

    // Typed forms: the value as T, no value giving T's default.
    template <class T> static T FromXml(pugi::xml_node xml, std::string_view realType = {});
    template <class T> static T FromBinary(BinaryReader& br, std::string_view realType = {});
    template <class T>
    static T FromBinaryEx(const std::vector<uint8_t>* datas, std::string_view realType = {});
    template <class T>
    static T FromStringData(const std::vector<std::string>& datas, int32_t& index,
                            std::string_view realType = {});

    // ---- Text form -----------------------------------------------------------------------------

    // The top-level items of a comma list: "(" and "（" open a level, ")" and "）" close one, only a
    // comma at level 0 separates, a comma right at an item's start belongs to the item, carriage
    // returns are dropped, each item goes through TrimItem.
    static std::vector<std::string> Split(std::string_view text);
    // The item without its blanks at both ends and one enclosing pair of "(" ")".
    static std::string TrimItem(std::string_view item);
    // An integer (non-zero is true) or "True"/"False" in any letter case; std::invalid_argument else.
    static bool BoolParse(std::string_view text);
    static bool TryBoolParse(std::string_view text, bool& result);

    // Never fails: no value is "", numbers in the invariant form, enumerations as numbers,
    // collections (bit arrays too) as their elements' texts joined by "," (each wrapped in "(" ")"
    // when it holds a comma), a key/value pair as its key's and its value's texts so joined, rows by
    // their own text, other values by their serializer or their own text.
    static std::string ToString(const Boxed& data, std::string_view realType = {});
    // Raises for a text that does not fit the type. A key/value pair reads from exactly two items, a
    // bit array from the bytes that hold its bits.
    static Boxed FromString(const TypeInfo& t, std::optional<std::string_view> text,
                            std::string_view realType = {});
    // FromString with an empty `realType`; any error gives `defaultValue`. (Named apart: a text
    // literal would fit both a default value and a type name.)
    static Boxed FromStringOr(const TypeInfo& t, std::optional<std::string_view> text,
                              const Boxed& defaultValue);
    template <class T>
    static T FromString(std::optional<std::string_view> text, std::string_view realType = {});
    template <class T>
    static T FromString(std::optional<std::string_view> text, const T& defaultValue,
                        std::string_view realType = {});

    // Typed writers for values not yet boxed.
    template <class T>
    requires(!std::is_same_v<T, Boxed>) static void ToXml(const T& data, pugi::xml_node xml,
                                                          std::string_view realType = {})
    {
        Ready();
        ToXml(Boxed::From(data), xml, realType);
    }
    template <class T>
    requires(!std::is_same_v<T, Boxed>) static void ToBinary(const T& data, BinaryWriter& bw,
                                                             std::string_view realType = {})
    {
        Ready();
        ToBinary(Boxed::From(data), bw, realType);
    }
    template <class T>
    requires(!std::is_same_v<T, Boxed>) static void ToBinaryEx(const T& data,
                                                               std::optional<std::vector<uint8_t>>& bytes,
                                                               std::string_view realType = {})
    {
        Ready();
        ToBinaryEx(Boxed::From(data), bytes, realType);
    }
    template <class T>
    requires(!std::is_same_v<T, Boxed>) static std::string
        ToString(const T& data, std::string_view realType = {})
    {
        Ready();
        return ToString(Boxed::From(data), realType);
    }

    // The boxed value as T: no value gives T's default.
    template <class T> static T Unbox(const Boxed& value)
    {
        if constexpr (std::is_same_v<T, Boxed>)
        {
            return value;
        }
        else
        {
            return value.IsNull() ? T{} : Platform::Runtime::BoxTraits<T>::FromBoxed(value);
        }
    }

private:
    // The registry's type of a name, and a type's default value.
    static const TypeInfo* GetType(std::string_view name);
    static Boxed GetDefault(const TypeInfo& t);
    static bool StoredType(std::string_view name, const TypeInfo*& type);
};

template <class T> T DataSerializeUtil::FromXml(pugi::xml_node xml, std::string_view realType)
{
    Ready();
    return Unbox<T>(FromXml(Platform::Runtime::TypeOf<T>(), xml, realType));
}

template <class T> T DataSerializeUtil::FromBinary(BinaryReader& br, std::string_view realType)
{
    Ready();
    return Unbox<T>(FromBinary(Platform::Runtime::TypeOf<T>(), br, realType));
}

template <class T>
T DataSerializeUtil::FromBinaryEx(const std::vector<uint8_t>* datas, std::string_view realType)
{
    Ready();
    return Unbox<T>(FromBinaryEx(Platform::Runtime::TypeOf<T>(), datas, realType));
}

template <class T>
T DataSerializeUtil::FromStringData(const std::vector<std::string>& datas, int32_t& index,
                                    std::string_view realType)
{
    Ready();
    return Unbox<T>(FromStringData(Platform::Runtime::TypeOf<T>(), datas, index, realType));
}

template <class T>
T DataSerializeUtil::FromString(std::optional<std::string_view> text, std::string_view realType)
{
    Ready();
    return Unbox<T>(FromString(Platform::Runtime::TypeOf<T>(), text, realType));
}

template <class T>
T DataSerializeUtil::FromString(std::optional<std::string_view> text, const T& defaultValue,
                                std::string_view realType)
{
    try
    {
        return FromString<T>(text, realType);
    }
    catch (const std::exception&)
    {
        return defaultValue;
    }
}

} // namespace CorvaFramework
