// Decoded values converted to wanted types: numbers, enumerations, the engine's vectors, lists
// and records filled field by field.
#include "framework/serialization/ConvertUtility.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "framework/serialization/JsonSerializerUtilityDetail.h"
#include "framework/serialization/TypeUtility.h"
#include "framework/text/Utf16.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector4.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/OrderedDictionary.h"

#include <array>

namespace CorvaFramework
{

namespace
{

using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedCastError;
using Platform::Runtime::FieldInfo;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeKind;

// Covers four numeric kinds and converts to the target's width, since decoded JSON numbers are
// doubles. The empty answer means "not one of these kinds" and lets Populate try its next step; it
// does not mean that a conversion failed.
std::optional<Boxed> ConvertNumber(const TypeInfo& type, const Boxed& value)
{
    switch (type.Kind())
    {
    case TypeKind::Int32:
        return Boxed(value.ConvertTo<int32_t>());
    case TypeKind::Int64:
        return Boxed(value.ConvertTo<int64_t>());
    case TypeKind::Single:
        return Boxed(value.ConvertTo<float>());
    case TypeKind::Double:
        return Boxed(value.ConvertTo<double>());
    default:
        return std::nullopt;
    }
}

Boxed ConvertEnum(const TypeInfo& type, const Boxed& value)
{
    // Only a member name is accepted. A number throws BoxedCastError, while a text that names no
    // member throws ArgumentException.
    const std::string* name = value.AsString();
    if (name == nullptr)
    {
        throw BoxedCastError("an enumeration of " + type.FullName() + " is read from its member name");
    }
    const Platform::Runtime::EnumMember* member = type.FindEnumMember(std::string_view(*name));
    if (member == nullptr)
    {
        throw Platform::Runtime::ArgumentException("Requested value '" + *name + "' was not found.");
    }
    return Boxed::Enum(type, member->value);
}

// The first N entries of a list as floats.
template <size_t N> std::array<float, N> Components(const TypeInfo& type, const Boxed& value)
{
    const auto list = value.AsList();
    // Longer lists pass and their tail is ignored: [1,2,3,4] read as a Vector3 gives (1,2,3),
    // whereas [1,2] throws.
    if (!list || list->Count() < N)
    {
        throw BoxedCastError(type.FullName() + " is read from a list of at least " + std::to_string(N) +
                             " numbers");
    }
    std::array<float, N> components{};
    for (size_t i = 0; i < N; ++i)
    {
        components[i] = list->At(i).ConvertTo<float>();
    }
    return components;
}

std::optional<Boxed> ConvertEngineValue(const TypeInfo& type, const Boxed& value)
{
    const EngineTypeSet& engine = TypeUtility::EngineTypes();
    if (&type == engine.vector2)
    {
        const auto c = Components<2>(type, value);
        return Boxed::From(Platform::Engine::Vector2(c[0], c[1]));
    }
    if (&type == engine.vector3)
    {
        const auto c = Components<3>(type, value);
        return Boxed::From(Platform::Engine::Vector3(c[0], c[1], c[2]));
    }
    if (&type == engine.vector4)
    {
        const auto c = Components<4>(type, value);
        return Boxed::From(Platform::Engine::Vector4(c[0], c[1], c[2], c[3]));
    }
    if (&type == engine.quaternion)
    {
        // A rotation is stored as three Euler angles, not as four quaternion components: [0,90,0]
        // becomes Euler(0,90,0), and a fourth number would be ignored.
        const auto c = Components<3>(type, value);
        return Boxed::From(Platform::Engine::Quaternion::Euler(c[0], c[1], c[2]));
    }
    return std::nullopt;
}

// The entries of a sequence: list items, the units of a text, the bytes of a block.
std::optional<std::vector<Boxed>> SequenceEntries(const Boxed& value)
{
    // An empty list gives a present but empty vector; std::nullopt is kept for values that are no
    // sequence at all, and ConvertSequence treats the two differently.
    if (const auto list = value.AsList())
    {
        return list->Items();
    }
    std::vector<Boxed> entries;
    if (const std::string* text = value.AsString())
    {
        for (const char16_t unit : Utf16::FromUtf8(*text))
        {
            entries.emplace_back(unit);
        }
        return entries;
    }
    if (const std::vector<uint8_t>* bytes = value.AsBytes())
    {
        for (const uint8_t byte : *bytes)
        {
            entries.emplace_back(byte);
        }
        return entries;
    }
    return std::nullopt;
}

Boxed ConvertSequence(const TypeInfo& type, const Boxed& value, Boxed* instance, int depth)
{
    const std::optional<std::vector<Boxed>> entries = SequenceEntries(value);
    if (!entries)
    {
        // A value that is no sequence, such as a number meant for a list, changes nothing: the
        // given instance comes back, or null when there is none.
        return instance != nullptr ? *instance : Boxed();
    }
    Boxed target = instance != nullptr ? *instance : type.CreateInstance();
    const auto list = target.AsList();
    if (!list)
    {
        return target;
    }
    const TypeInfo& element = list->ElementType();
    for (const Boxed& entry : *entries)
    {
        // Entries are appended and the list is not cleared first, so items that a given instance
        // already holds stay in front. Each entry is converted to the list's element type, one
        // level deeper.
        list->Add(JsonDetail::Populate(element, entry, nullptr, depth + 1));
    }
    return target;
}

// As reflection sets a field: null into a value-type field gives its default.
void SetMember(const FieldInfo& member, Boxed& target, Boxed value)
{
    const TypeInfo& type = member.FieldType();
    // A nullable type is left out of this substitution, so its null is stored as null.
    if (value.IsNull() && type.IsValueType() && !type.IsNullable())
    {
        value = type.CreateDefault();
    }
    member.SetValue(target, value);
}

Boxed FillRecord(const TypeInfo& type, const Platform::Runtime::BoxedDictionary& table, Boxed* instance,
                 int depth)
{
    // Declared outside the branch because `instance` may point to it until the function returns.
    Boxed made;
    if (instance == nullptr)
    {
        made = type.CreateInstance();
        instance = &made;
    }
    // Runs once for plain fields and once for writable properties. Fields go first, so a property
    // setter that uses them sees their new values, whatever the order of the keys in the text.
    const auto fill = [&](bool properties)
    {
        for (const FieldInfo* member : type.Fields())
        {
            const bool wanted =
                properties ? member->IsProperty() && member->CanWrite() : !member->IsProperty();
            if (!wanted || !member->IsPublic())
            {
                continue;
            }
            // The lookup goes from member to key: a member without a key keeps its present value,
            // and a key without a public member is ignored. For a record with fields a and b,
            // {"a":1,"c":2} sets a and leaves b alone.
            if (const Boxed* entry = table.Find(Boxed(member->Name())))
            {
                // No instance is passed down, so a nested record or list is built anew and
                // replaces the old one instead of being merged into it.
                SetMember(*member, *instance,
                          JsonDetail::Populate(member->FieldType(), *entry, nullptr, depth + 1));
            }
        }
    };
    fill(false);
    fill(true);
    return *instance;
}

} // namespace

Platform::Runtime::Boxed JsonDetail::Populate(const TypeInfo& type, const Boxed& value, Boxed* instance,
                                              int depth)
{
    // The outermost value has depth 0 and each list entry or record member adds 1, so depth 256 is
    // still converted and 257 throws. This bounds the recursion through FillRecord and
    // ConvertSequence.
    if (depth > JsonSerializerUtility::MAX_DEPTH)
    {
        throw BoxedCastError("value nested deeper than " + std::to_string(JsonSerializerUtility::MAX_DEPTH) +
                             " levels");
    }
    // Null is returned as null whatever the type; for record members SetMember then turns it into
    // a default where the field needs one.
    if (value.IsNull() || value.Type()->IsAssignableTo(type))
    {
        return value;
    }
    if (auto number = ConvertNumber(type, value))
    {
        return *number;
    }
    if (type.IsEnum())
    {
        return ConvertEnum(type, value);
    }
    // Must come before the sequence step: vectors arrive as JSON lists too, and ConvertSequence
    // would look for a list in the target instead of reading components.
    if (auto engineValue = ConvertEngineValue(type, value))
    {
        return *engineValue;
    }
    if (const auto table = value.AsDictionary())
    {
        return FillRecord(type, *table, instance, depth);
    }
    return ConvertSequence(type, value, instance, depth);
}

Platform::Runtime::Boxed JsonSerializerUtility::PopulateObject(const TypeInfo& type, const Boxed& value)
{
    return JsonDetail::Populate(type, value, nullptr, 0);
}

Platform::Runtime::Boxed JsonSerializerUtility::PopulateObject(const TypeInfo& type, const Boxed& value,
                                                               Boxed instance)
{
    // `instance` is this function's own parameter, so its address holds for the whole call, and
    // the result is returned by value. A null box counts as no instance.
    return JsonDetail::Populate(type, value, instance.IsNull() ? nullptr : &instance, 0);
}

void JsonSerializerUtility::Decode(Boxed& instance, std::string_view json)
{
    if (instance.IsNull())
    {
        return; // no type to fill
    }
    // The returned box is dropped; a record is filled through the pointer. A text that does not
    // decode gives null, at which Populate returns at once and the instance stays as it was.
    JsonDetail::Populate(*instance.Type(), Decode(json), &instance, 0);
}

Platform::Runtime::Boxed JsonSerializerUtility::Decode(const TypeInfo& type, std::string_view json)
{
    const Boxed value = PopulateObject(type, Decode(json));
    // Populate can answer null, for instance for a number where a list is wanted, so the result is
    // checked before it is handed out. Exceptions from the conversion are not caught here and
    // reach the caller.
    return !value.IsNull() && value.Type()->IsAssignableTo(type) ? value : Boxed();
}

Platform::Runtime::Boxed JsonSerializerUtility::Decode(const TypeInfo& type, std::span<const uint8_t> bytes)
{
    return Decode(type, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool JsonSerializerUtility::IsNumeric(const Boxed& value)
{
    float number = 0;
    // The test goes by the value's text, so a boxed text "1.5" counts as well as a boxed number;
    // the parsed number itself is discarded.
    return !value.IsNull() && ConvertDetail::TryParseSingle(value.ToString(), number);
}

} // namespace CorvaFramework
