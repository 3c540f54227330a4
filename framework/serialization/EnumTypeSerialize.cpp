#include "framework/serialization/EnumTypeSerialize.h"

#include "framework/serialization/EnumValueText.h"
#include "platform/runtime/FormatException.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;
using Platform::Runtime::FormatException;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeRegistry;

namespace
{

// Type names come from files: longer ones, and deeper nesting, name no enumeration here.
constexpr size_t kMaxTypeNameLength = 512;
constexpr int kMaxNesting = 8;

// The enumeration that the type part names, written with "." also before nested types: the name as
// it stands, then with the last dots taken for nesting one after another, so that what TextOf writes
// for a nested enumeration reads back instead of naming no type.
const TypeInfo* EnumNamed(std::string_view typePart)
{
    if (typePart.size() > kMaxTypeNameLength)
    {
        return nullptr;
    }
    std::string name(typePart);
    for (int nesting = 0; nesting <= kMaxNesting; ++nesting)
    {
        const TypeInfo* type = TypeRegistry::Instance().Find(name);
        if (type != nullptr && type->IsEnum())
        {
            return type;
        }
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos)
        {
            break;
        }
        name[dot] = '+';
    }
    return nullptr;
}

// The XML form reads a type part that names no enumeration as no value and takes a member name or a
// number; the other forms take member names only and answer the text "Unknow" for anything else.
Boxed FromEnumText(std::string_view text, bool xmlForm)
{
    const size_t dot = text.rfind('.');
    if (dot == std::string_view::npos)
    {
        throw FormatException("enumeration text " + std::string(text) + " has no type part");
    }
    const TypeInfo* type = EnumNamed(text.substr(0, dot));
    if (type == nullptr)
    {
        if (xmlForm)
        {
            return Boxed();
        }
        throw FormatException("enumeration text " + std::string(text) + " names no enumeration type");
    }
    const std::string_view member = text.substr(dot + 1);
    if (xmlForm)
    {
        return Boxed::Enum(*type, EnumValueText::Parse(*type, member));
    }
    // A text where an enumeration is read: the hub refuses it with a logged error.
    const auto* named = type->FindEnumMember(member);
    return named != nullptr ? Boxed::Enum(*type, named->value) : Boxed("Unknow");
}

} // namespace

std::string EnumTypeSerialize::TextOf(const Boxed& data) const
{
    const TypeInfo* type = data.Type();
    if (type == nullptr || !type->IsEnum())
    {
        throw Platform::Runtime::BoxedCastError("EnumTypeSerialize serves enumeration values");
    }
    std::string name = type->FullName();
    for (char& c : name)
    {
        c = c == '+' ? '.' : c;
    }
    return name + "." + type->EnumToString(*data.AsEnum());
}

Boxed EnumTypeSerialize::FromText(std::string_view text) const
{
    return FromEnumText(text, false);
}

Boxed EnumTypeSerialize::FromXmlText(const std::optional<std::string>& text) const
{
    if (!text)
    {
        throw std::invalid_argument("the enumeration value has no attribute value");
    }
    return FromEnumText(*text, true);
}

} // namespace CorvaFramework
