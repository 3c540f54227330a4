#pragma once

// The serializers of the values made of floats only: 2-, 3- and 4-vectors, quaternions, rectangles,
// colours and gradient alpha keys. Each form lists the fields in one order: XML attributes (missing
// or unreadable ones read as 0), 32-bit floats on the stream, a comma list (missing items read as 0)
// and a wrapper record in the keyed byte form (CVector2, CVector3 or CVector4 by the field count).

#include <array>
#include <cstddef>
#include <span>

#include "framework/serialization/IDataSerialize.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Gradient.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"

namespace CorvaFramework
{

namespace FloatFields
{
void ToXml(std::span<const float> values, std::span<const char* const> names, pugi::xml_node xml);
void FromXml(std::span<float> values, std::span<const char* const> names, pugi::xml_node xml);
void ToBinary(std::span<const float> values, BinaryWriter& bw);
void FromBinary(std::span<float> values, BinaryReader& br);
std::string ToString(std::span<const float> values);
void FromString(std::span<float> values, std::string_view text);
std::optional<std::vector<uint8_t>> ToBinaryEx(std::span<const float> values);
void FromBinaryEx(std::span<float> values, const std::vector<uint8_t>* datas);
} // namespace FloatFields

// Fields: `Value`, `names` (the attribute names in field order), Get (value to fields) and Make.
template <class Fields> class FloatFieldsSerialize : public IDataSerialize
{
    using Value = typename Fields::Value;
    static constexpr size_t N = Fields::names.size();
    using Array = std::array<float, N>;

public:
    void ToXml(const Boxed& data, pugi::xml_node xml) const final
    {
        FloatFields::ToXml(Fields::Get(data.Get<Value>()), Fields::names, xml);
    }
    Boxed FromXml(pugi::xml_node xml) const final
    {
        Array values{};
        FloatFields::FromXml(values, Fields::names, xml);
        return Boxed::From(Fields::Make(values));
    }
    void ToBinary(const Boxed& data, BinaryWriter& bw) const final
    {
        FloatFields::ToBinary(Fields::Get(data.Get<Value>()), bw);
    }
    Boxed FromBinary(BinaryReader& br) const final
    {
        Array values{};
        FloatFields::FromBinary(values, br);
        return Boxed::From(Fields::Make(values));
    }
    std::string ToString(const Boxed& data) const final
    {
        return FloatFields::ToString(Fields::Get(data.Get<Value>()));
    }
    Boxed FromString(std::string_view text) const final
    {
        Array values{};
        FloatFields::FromString(values, text);
        return Boxed::From(Fields::Make(values));
    }
    void ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const final
    {
        datas = FloatFields::ToBinaryEx(Fields::Get(data.Get<Value>()));
    }
    Boxed FromBinaryEx(const std::vector<uint8_t>* datas) const final
    {
        Array values{};
        FloatFields::FromBinaryEx(values, datas);
        return Boxed::From(Fields::Make(values));
    }
};

namespace FloatFields
{
struct Vector2Fields
{
    using Value = Platform::Engine::Vector2;
    static constexpr std::array<const char*, 2> names{"x", "y"};
    static std::array<float, 2> Get(const Value& v) { return {v.x, v.y}; }
    static Value Make(const std::array<float, 2>& f) { return {f[0], f[1]}; }
};
struct Vector3Fields
{
    using Value = Platform::Engine::Vector3;
    static constexpr std::array<const char*, 3> names{"x", "y", "z"};
    static std::array<float, 3> Get(const Value& v) { return {v.x, v.y, v.z}; }
    static Value Make(const std::array<float, 3>& f) { return {f[0], f[1], f[2]}; }
};
struct Vector4Fields
{
    using Value = Platform::Engine::Vector4;
    static constexpr std::array<const char*, 4> names{"x", "y", "z", "w"};
    static std::array<float, 4> Get(const Value& v) { return {v.x, v.y, v.z, v.w}; }
    static Value Make(const std::array<float, 4>& f) { return {f[0], f[1], f[2], f[3]}; }
};
struct QuaternionFields
{
    using Value = Platform::Engine::Quaternion;
    static constexpr std::array<const char*, 4> names{"x", "y", "z", "w"};
    static std::array<float, 4> Get(const Value& v) { return {v.x, v.y, v.z, v.w}; }
    static Value Make(const std::array<float, 4>& f) { return {f[0], f[1], f[2], f[3]}; }
};
struct RectFields
{
    using Value = Platform::Engine::Rect;
    static constexpr std::array<const char*, 4> names{"x", "y", "width", "height"};
    static std::array<float, 4> Get(const Value& v) { return {v.x, v.y, v.width, v.height}; }
    static Value Make(const std::array<float, 4>& f) { return {f[0], f[1], f[2], f[3]}; }
};
struct ColorFields
{
    using Value = Platform::Engine::Color;
    static constexpr std::array<const char*, 4> names{"r", "g", "b", "a"};
    static std::array<float, 4> Get(const Value& v) { return {v.r, v.g, v.b, v.a}; }
    static Value Make(const std::array<float, 4>& f) { return {f[0], f[1], f[2], f[3]}; }
};
struct GradientAlphaKeyFields
{
    using Value = Platform::Engine::GradientAlphaKey;
    static constexpr std::array<const char*, 2> names{"alpha", "time"};
    static std::array<float, 2> Get(const Value& v) { return {v.alpha, v.time}; }
    static Value Make(const std::array<float, 2>& f) { return {f[0], f[1]}; }
};
} // namespace FloatFields

class Vector2Serialize final : public FloatFieldsSerialize<FloatFields::Vector2Fields>
{
};
class Vector3Serialize final : public FloatFieldsSerialize<FloatFields::Vector3Fields>
{
};
class Vector4Serialize final : public FloatFieldsSerialize<FloatFields::Vector4Fields>
{
};
class QuaternionSerialize final : public FloatFieldsSerialize<FloatFields::QuaternionFields>
{
};
class RectSerialize final : public FloatFieldsSerialize<FloatFields::RectFields>
{
};
class ColorSerialize final : public FloatFieldsSerialize<FloatFields::ColorFields>
{
};
class GradientAlphaKeySerialize final : public FloatFieldsSerialize<FloatFields::GradientAlphaKeyFields>
{
};

} // namespace CorvaFramework
