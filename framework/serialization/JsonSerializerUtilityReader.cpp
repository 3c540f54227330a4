// The lax recursive-descent reader over UTF-16 units.
#include "framework/serialization/JsonSerializerUtility.h"
#include "framework/serialization/RuntimeValueTypes.h"

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/serialization/ConvertUtility.h"
#include "framework/serialization/JsonSerializerUtilityDetail.h"
#include "framework/text/HexDigit.h"
#include "framework/text/LogText.h"
#include "framework/text/Utf16.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/NumberText.h"

#include <algorithm>

namespace CorvaFramework
{

namespace
{

using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedDictionary;
using Platform::Runtime::BoxedList;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeKind;
using Platform::Runtime::TypeRegistry;
using J = JsonSerializerUtility;

// Only membership is checked here, not order, so a run such as "1-2" is collected whole and
// ReadNumber decides whether it is a number.
constexpr std::u16string_view kNumberUnits = u"0123456789+-.eE";

const TypeInfo& TableType()
{
    // Looked up once, on the first call, and dereferenced directly, so the type must be registered
    // before the first object is read.
    static const TypeInfo& type = *TypeRegistry::Instance().Find("System.Collections.Hashtable");
    return type;
}

const TypeInfo& ArrayListType()
{
    static const TypeInfo& type =
        TypeRegistry::Instance().ListOf(TypeRegistry::Instance().Builtin(TypeKind::Object));
    return type;
}

bool IsNumberUnit(char16_t unit)
{
    return kNumberUnits.find(unit) != std::u16string_view::npos;
}

// The index must not exceed the length, or the unsigned subtraction wraps; NextToken checks that
// first. Only the word itself is compared, so "nullx" matches "null" and leaves the "x" for the
// next token.
bool Matches(std::u16string_view json, size_t index, std::u16string_view word)
{
    return json.size() - index >= word.size() && json.substr(index, word.size()) == word;
}

// The member "__type" naming a record type of the registry that can be made; others stay tables.
// The name comes from outside: a type that is no record, or cannot be made, would only raise out of
// the decoder in the conversion, so it is logged like an unknown name.
Boxed RecordOrTable(const std::shared_ptr<BoxedDictionary>& table, int depth)
{
    const Boxed tableValue = Boxed::Dictionary(table);
    const Boxed* typeName = table->Find(Boxed("__type"));
    if (typeName == nullptr)
    {
        return tableValue;
    }
    const std::string* name = typeName->AsString();
    if (name == nullptr)
    {
        // This leaves the decoder as an exception and not through the success flag: {"__type":5}
        // throws, while an unknown name falls back to the table.
        throw Platform::Runtime::BoxedCastError("the \"__type\" member is not a text");
    }
    // The base library's values that records may name are known before the lookup.
    RuntimeValueTypes::Register();
    const TypeInfo* type = TypeRegistry::Instance().Find(*name);
    Boxed instance;
    if (type != nullptr && type->IsRecord())
    {
        try
        {
            instance = type->CreateInstance();
        }
        catch (const std::logic_error&)
        {
            // A registered record without a parameterless constructor cannot come from a text.
        }
    }
    // Null covers three cases at once: an unknown name, a type that is no record, and a record
    // whose construction threw. The members already read are kept in the table.
    if (instance.IsNull())
    {
        // The name comes from a web answer or an SDK callback: escaped, and one line a second at most.
        static ReceivedValueLine s_unknownType;
        s_unknownType.Error("Could not find type: {0}", LogSafeText(*name));
        return tableValue;
    }
    return JsonDetail::Populate(*type, tableValue, &instance, depth);
}

// One pass over the text. The cursor and the success flag are references to the caller's
// variables, so nested calls advance the same position and a failure at any level reaches the top.
// Nothing in the class sets the flag back to true.
class Reader
{
public:
    Reader(std::u16string_view json, size_t& index, bool& success)
        : m_Json(json), m_Index(index), m_Success(success)
    {
    }

    Boxed Value(int depth)
    {
        // LookAhead leaves the cursor in place because the string, number and container readers
        // consume their own first unit; the three literals have to be consumed here. A value
        // starting with "+" or "." gets TOKEN_NONE and fails, although both units may appear later
        // in a number.
        switch (J::LookAhead(m_Json, m_Index))
        {
        case J::TOKEN_STRING:
            return Checked(Boxed(J::ParseString(m_Json, m_Index, m_Success)));
        case J::TOKEN_NUMBER:
            return Checked(Boxed(J::ParseNumber(m_Json, m_Index, m_Success)));
        case J::TOKEN_CURLY_OPEN:
            return Object(depth + 1);
        case J::TOKEN_SQUARED_OPEN:
            return Array(depth + 1);
        case J::TOKEN_TRUE:
            J::NextToken(m_Json, m_Index);
            return Boxed(true);
        case J::TOKEN_FALSE:
            J::NextToken(m_Json, m_Index);
            return Boxed(false);
        case J::TOKEN_NULL:
            J::NextToken(m_Json, m_Index);
            return Boxed();
        default:
            return Fail();
        }
    }

    Boxed Object(int depth)
    {
        auto table = BoxedDictionary::Create(TableType());
        const auto member = [&]
        {
            std::string name = J::ParseString(m_Json, m_Index, m_Success);
            // The flag is tested first, so nothing more is consumed after a broken name. A missing
            // colon only returns false; Object then sets the flag through Fail.
            if (!m_Success || J::NextToken(m_Json, m_Index) != J::TOKEN_COLON)
            {
                return false;
            }
            Boxed value = Value(depth);
            // A value that failed is stored as null too, but the false returned next makes Object
            // discard the whole table.
            table->Set(Boxed(std::move(name)), std::move(value));
            return m_Success;
        };
        // The depth is tested before the opening token is consumed. The conversion waits until the
        // closing brace, since "__type" may stand anywhere among the members; inner objects are
        // therefore converted before the outer one.
        return WithinDepth(depth) && Entries(J::TOKEN_CURLY_CLOSE, member) ? RecordOrTable(table, depth)
                                                                           : Fail();
    }

    Boxed Array(int depth)
    {
        auto list = BoxedList::Create(ArrayListType());
        const auto element = [&]
        {
            list->Add(Value(depth));
            return m_Success;
        };
        return WithinDepth(depth) && Entries(J::TOKEN_SQUARED_CLOSE, element) ? Boxed::List(list) : Fail();
    }

private:
    // The argument is evaluated before the body runs, so the flag already tells how that parse
    // ended.
    Boxed Checked(Boxed value) const { return m_Success ? std::move(value) : Boxed(); }

    // Null is also the result of a valid "null" literal, so only the flag tells a failure from a
    // null value.
    Boxed Fail()
    {
        m_Success = false;
        return Boxed();
    }

    // From the opening token to the closing one; commas may stand anywhere between the entries.
    template <class ReadEntry> bool Entries(int closing, ReadEntry readEntry)
    {
        // Consumes the opening token without checking it: Value has already seen it, while callers
        // of ParseObject and ParseArray must place the index there themselves.
        J::NextToken(m_Json, m_Index);
        for (;;)
        {
            const int token = J::LookAhead(m_Json, m_Index);
            // TOKEN_NONE means either the end of the text or a unit that starts no token; both end
            // the container as a failure.
            if (token == J::TOKEN_NONE)
            {
                return false;
            }
            // Commas are skipped and never required: "[,1,,2,]" and "[1 2]" both give 1 and 2.
            // Every turn either moves the cursor or returns, so the loop ends.
            if (token == J::TOKEN_COMMA || token == closing)
            {
                J::NextToken(m_Json, m_Index);
                if (token == closing)
                {
                    return true;
                }
            }
            else if (!readEntry())
            {
                return false;
            }
        }
    }

    bool WithinDepth(int depth) const
    {
        // Each level is a nested native call, so this limit bounds the stack that a text can use.
        // Containers count from 1, so exactly MAX_DEPTH of them may nest.
        if (depth <= J::MAX_DEPTH)
        {
            return true;
        }
        // The text is the sender's: one line a second at most, without a stack.
        static ReceivedValueLine s_tooDeep;
        s_tooDeep.Error("JSON text nested deeper than {0} levels", J::MAX_DEPTH);
        return false;
    }

    std::u16string_view m_Json;
    size_t& m_Index;
    bool& m_Success;
};

} // namespace

Platform::Runtime::Boxed JsonSerializerUtility::Decode(std::optional<std::string_view> json, bool& success)
{
    // Set before anything else because the parser only ever clears it. An absent text is a
    // successful null, whereas an empty one finds no token and fails.
    success = true;
    if (!json)
    {
        return Boxed();
    }
    const std::u16string units = Utf16::FromUtf8(*json);
    size_t index = 0;
    // The index is dropped afterwards, so text behind the first value is not examined: "1 x"
    // decodes to 1.
    return ParseValue(units, index, success);
}

Platform::Runtime::Boxed JsonSerializerUtility::Decode(std::optional<std::string_view> json)
{
    bool success = true;
    // The flag is lost here, so a null result may mean a failure, an absent text or the literal
    // null.
    return Decode(json, success);
}

Platform::Runtime::Boxed JsonSerializerUtility::Decode(std::span<const uint8_t> bytes)
{
    return Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Platform::Runtime::Boxed JsonSerializerUtility::ParseValue(std::u16string_view json, size_t& index,
                                                           bool& success)
{
    // The flag is not reset here. Callers must pass it as true, otherwise strings and numbers come
    // back null and containers fail at their first entry.
    return Reader(json, index, success).Value(0);
}

Platform::Runtime::Boxed JsonSerializerUtility::ParseObject(std::u16string_view json, size_t& index,
                                                            bool& success)
{
    // Starts at 1, the depth Value would pass for an outermost container, so the nesting limit is
    // the same through either entry.
    return Reader(json, index, success).Object(1);
}

Platform::Runtime::Boxed JsonSerializerUtility::ParseArray(std::u16string_view json, size_t& index,
                                                           bool& success)
{
    return Reader(json, index, success).Array(1);
}

std::string JsonSerializerUtility::ParseString(std::u16string_view json, size_t& index, bool& success)
{
    EatWhitespace(json, index);
    if (index >= json.size())
    {
        success = false;
        return {};
    }
    ++index; // the opening unit, whatever it is
    std::u16string units;
    while (index < json.size())
    {
        const char16_t unit = json[index++];
        if (unit == u'"')
        {
            // The only successful exit; the index then stands just past the closing quote.
            return Utf16::ToUtf8(units);
        }
        if (unit != u'\\')
        {
            // Raw control characters, line breaks included, are accepted as they are.
            units += unit;
            continue;
        }
        if (index >= json.size())
        {
            // Leaves the loop, not a switch, so a text ending in a lone backslash reaches the
            // failure at the bottom.
            break;
        }
        switch (const char16_t escaped = json[index++])
        {
        case u'"':
        case u'\\':
        case u'/':
            units += escaped;
            break;
        case u'b':
            units += u'\b';
            break;
        case u'f':
            units += u'\f';
            break;
        case u'n':
            units += u'\n';
            break;
        case u'r':
            units += u'\r';
            break;
        case u't':
            units += u'\t';
            break;
        case u'u':
        {
            if (json.size() - index < 4)
            {
                success = false;
                return {};
            }
            int code = 0;
            for (size_t i = 0; i < 4; ++i)
            {
                const int digit = HexDigitValue(json[index + i]);
                if (digit < 0)
                {
                    success = false;
                    return {};
                }
                code = code * 16 + digit;
            }
            // A surrogate half stays a unit, so an escaped pair forms one character.
            units += static_cast<char16_t>(code);
            index += 4;
            break;
        }
        default:
            break; // an unknown escape drops both units
        }
    }
    // Reached only when the text ends before a closing quote.
    success = false;
    return {};
}

double JsonSerializerUtility::ParseNumber(std::u16string_view json, size_t& index, bool& success)
{
    // GetLastIndexOfNumber clamps its own copy; without the same clamp here the end could lie
    // before the start.
    index = std::min(index, json.size());
    EatWhitespace(json, index);
    // The helper returns the last index inclusively, so adding one gives the end; with no number
    // unit the run is empty. The run holds only ASCII units, so narrowing them to char loses
    // nothing.
    const size_t end = static_cast<size_t>(GetLastIndexOfNumber(json, index) + 1);
    std::string run(json.begin() + static_cast<std::ptrdiff_t>(index),
                    json.begin() + static_cast<std::ptrdiff_t>(end));
    // Moves past the run even when ReadNumber then refuses it.
    index = end;
    // A trailing sign ("5-") is the number's sign when there is no leading one.
    if (run.size() > 1 && (run.back() == '-' || run.back() == '+') && run.front() != '-' &&
        run.front() != '+')
    {
        run.insert(run.begin(), run.back());
        run.pop_back();
    }
    double number = 0;
    if (Platform::Runtime::ReadNumber(run, number) != Platform::Runtime::ParseResult::Ok)
    {
        success = false;
        return 0;
    }
    return number;
}

// Consumes one token, but for strings and numbers only their first unit. ParseString and
// ParseNumber therefore have to start from the position before this call, which is why callers
// peek with LookAhead.
int JsonSerializerUtility::NextToken(std::u16string_view json, size_t& index)
{
    EatWhitespace(json, index);
    if (index >= json.size())
    {
        return TOKEN_NONE;
    }
    const char16_t unit = json[index++];
    switch (unit)
    {
    case u'{':
        return TOKEN_CURLY_OPEN;
    case u'}':
        return TOKEN_CURLY_CLOSE;
    case u'[':
        return TOKEN_SQUARED_OPEN;
    case u']':
        return TOKEN_SQUARED_CLOSE;
    case u':':
        return TOKEN_COLON;
    case u',':
        return TOKEN_COMMA;
    case u'"':
        return TOKEN_STRING;
    case u'-':
        return TOKEN_NUMBER;
    default:
        break;
    }
    if (unit >= u'0' && unit <= u'9')
    {
        return TOKEN_NUMBER;
    }
    // Steps back so that the words are compared from their first letter, and so that an unknown
    // unit stays unread when TOKEN_NONE is returned.
    --index;
    if (Matches(json, index, u"false"))
    {
        index += 5;
        return TOKEN_FALSE;
    }
    if (Matches(json, index, u"true"))
    {
        index += 4;
        return TOKEN_TRUE;
    }
    if (Matches(json, index, u"null"))
    {
        index += 4;
        return TOKEN_NULL;
    }
    return TOKEN_NONE;
}

int JsonSerializerUtility::LookAhead(std::u16string_view json, size_t index)
{
    // The index is a by-value copy, so the advance made by NextToken stays here.
    return NextToken(json, index);
}

void JsonSerializerUtility::EatWhitespace(std::u16string_view json, size_t& index)
{
    while (index < json.size() &&
           (json[index] == u' ' || json[index] == u'\t' || json[index] == u'\n' || json[index] == u'\r'))
    {
        ++index;
    }
}

std::ptrdiff_t JsonSerializerUtility::GetLastIndexOfNumber(std::u16string_view json, size_t index)
{
    size_t last = std::min(index, json.size());
    while (last < json.size() && IsNumberUnit(json[last]))
    {
        ++last;
    }
    // Without any number unit this is index - 1, which is -1 at the start of the text; hence the
    // signed result.
    return static_cast<std::ptrdiff_t>(last) - 1;
}

} // namespace CorvaFramework
