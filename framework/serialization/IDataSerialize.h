#pragma once

// A serializer of one value type for the serialisation hub: four stored forms and one text form.
// It receives values of the type that it is registered for and returns new values of that type; it
// keeps no state, so one object serves every thread. Errors are exceptions that reach the caller.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{

class IDataSerialize
{
public:
    using Boxed = Platform::Runtime::Boxed;

    virtual ~IDataSerialize() = default;

    // Writes the value into the element (its attributes).
    virtual void ToXml(const Boxed& data, pugi::xml_node xml) const = 0;
    virtual Boxed FromXml(pugi::xml_node xml) const = 0;
    // The payload alone; the hub's frame supplies presence and type name.
    virtual void ToBinary(const Boxed& data, BinaryWriter& bw) const = 0;
    virtual Boxed FromBinary(BinaryReader& br) const = 0;
    virtual std::string ToString(const Boxed& data) const = 0;
    virtual Boxed FromString(std::string_view text) const = 0;
    // The serializer's own byte form; `datas` is replaced.
    virtual void ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const = 0;
    // `datas` may be none.
    virtual Boxed FromBinaryEx(const std::vector<uint8_t>* datas) const = 0;
};

// The object that a value of a class type holds; std::invalid_argument for no object.
template <class T> const T& SerializedObject(const Platform::Runtime::Boxed& data)
{
    const std::shared_ptr<T> object = data.Get<std::shared_ptr<T>>();
    if (!object)
    {
        throw std::invalid_argument("no " + Platform::Runtime::TypeOf<T>().Name() + " to write");
    }
    return *object;
}

} // namespace CorvaFramework

// Declares the eight operations inside a serializer class.
#define CORVA_DATA_SERIALIZE_OPERATIONS                                                                      \
    void ToXml(const Boxed& data, pugi::xml_node xml) const override;                                        \
    Boxed FromXml(pugi::xml_node xml) const override;                                                        \
    void ToBinary(const Boxed& data, BinaryWriter& bw) const override;                                       \
    Boxed FromBinary(BinaryReader& br) const override;                                                       \
    std::string ToString(const Boxed& data) const override;                                                  \
    Boxed FromString(std::string_view text) const override;                                                  \
    void ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const override;           \
    Boxed FromBinaryEx(const std::vector<uint8_t>* datas) const override;
