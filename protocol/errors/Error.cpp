/*
 * Answers questions about error codes from two sources: ErrCodeTable's sorted members, which tell
 * whether a number is a code and what it is called, and a CErrInfo built on first use, which holds
 * descriptions and notify types. The int32_t overloads defined here go through MemberIndex first;
 * the EErrCode ones skip that test, so looking up a negative EErrCode ends in the exception
 * CErrInfo throws.
 */
#include "protocol/errors/Error.h"

#include <algorithm>
#include <iterator>

#include "framework/log/CDebug.h"

namespace CorvaGame
{

namespace
{

// The class's static state: set once, before the first definedness test or lookup, never released. The
// code type is not part of it: its registration holds every member's name, and only CodeType asks for it.
struct ErrorStatics
{
    const CErrInfo* m_Info;
};

const ErrorStatics& Statics()
{
    // The static's initialisation runs once even with several threads, and since the table is
    // never deleted, references to its descriptions stay valid until the process ends.
    static const ErrorStatics statics{new CErrInfo()};
    return statics;
}

const CErrInfo& Info()
{
    return *Statics().m_Info;
}

const std::optional<std::string>& EmptyText()
{
    static const std::optional<std::string> empty{std::string()};
    return empty;
}

// Position of `code` among the sorted member values, or -1.
std::ptrdiff_t MemberIndex(int32_t code)
{
    // The result is unused: the call only makes sure the table is built before the first
    // definedness test.
    Statics();
    const auto values = ErrCodeTable::MemberValues();
    // The binary search needs the values ascending; lower_bound stops at the first value not below
    // the code, so the equality test tells a hit from a gap.
    const auto found = std::lower_bound(values.begin(), values.end(), code);
    return found != values.end() && *found == code ? std::distance(values.begin(), found) : -1;
}

std::string_view TextOf(const std::optional<std::string>& desc)
{
    // A slot without a row has no description and logs as empty text. The view borrows from the
    // optional, so it must not outlive it.
    return desc ? std::string_view(*desc) : std::string_view{};
}

} // namespace

const Platform::Runtime::TypeInfo& Error::CodeType()
{
    return ErrCodeTable::Type();
}

bool Error::IsErrorCodeDefined(int32_t code)
{
    return MemberIndex(code) >= 0;
}

EErrCode Error::GetErrorCode(int32_t code)
{
    if (!IsErrorCodeDefined(code))
    {
        throw ErrorCodeCastException(code);
    }
    return static_cast<EErrCode>(code);
}

const std::optional<std::string>& Error::GetErrorCodeDesc(int32_t code)
{
    // ERR_COUNT is a member but has no slot, so it passes the test and still gets the empty text,
    // from CErrInfo.
    return IsErrorCodeDefined(code) ? GetDesc(code) : EmptyText();
}

const std::optional<std::string>& Error::GetErrorCodeDesc(EErrCode code)
{
    return GetDesc(code);
}

const std::optional<std::string>& Error::GetDesc(EErrCode eErrCode)
{
    return Info().GetErrDesc(eErrCode);
}

ErrNotifyType Error::GetErrorCodeNotifyType(int32_t code)
{
    return GetNotifyType(GetErrorCode(code));
}

ErrNotifyType Error::GetErrorNotifyTypeByCode(EErrCode code)
{
    return GetNotifyType(code);
}

ErrNotifyType Error::GetNotifyType(EErrCode eErrCode)
{
    return Info().GetNotifyType(eErrCode);
}

bool Error::ErrorCodeEquals(int32_t code, int32_t otherCode)
{
    // Equal numbers are not enough: the same undefined number on both sides gives false.
    return IsErrorCodeDefined(code) && IsErrorCodeDefined(otherCode) && code == otherCode;
}

bool Error::ErrorCodeEquals(int32_t code, EErrCode otherCode)
{
    return IsErrorCodeDefined(code) && static_cast<EErrCode>(code) == otherCode;
}

bool Error::ErrorCodeEquals(EErrCode code, int32_t otherCode)
{
    return IsErrorCodeDefined(otherCode) && static_cast<EErrCode>(otherCode) == code;
}

bool Error::ErrorCodeEquals(EErrCode code, EErrCode otherCode)
{
    return code == otherCode;
}

void Error::PrintfErrorCode(int32_t code)
{
    if (IsErrorCodeDefined(code))
    {
        Printf(code);
    }
}

void Error::PrintfErrorCode(int32_t code, std::string_view formart, const LogArgs& pars)
{
    if (IsErrorCodeDefined(code))
    {
        Printf(code, formart, pars);
    }
}

void Error::PrintfErrorCode(EErrCode code)
{
    Printf(code);
}

void Error::PrintfErrorCode(EErrCode code, std::string_view formart, const LogArgs& pars)
{
    Printf(code, formart, pars);
}

void Error::Printf(EErrCode eErrCode)
{
    const std::string name = CodeName(eErrCode);
    // For a negative code this lookup throws, so nothing is logged.
    const std::optional<std::string>& desc = GetDesc(eErrCode);
    CorvaFramework::CDebug::Log("[ERR_{0}] : {1}", name, TextOf(desc));
}

void Error::Printf(EErrCode eErrCode, std::string_view formart, const LogArgs& pars)
{
    const std::string name = CodeName(eErrCode);
    const std::optional<std::string>& desc = GetDesc(eErrCode);
    // Name and description become part of the format; neither holds a brace.
    std::string format = Platform::Runtime::Format("[ERR_{0} : {1}] : ", name, TextOf(desc));
    // Appended only after the prefix is formatted, so {0} in the caller's text means the first of
    // pars and not the name: "x={0}" with 7 ends the line in "x=7".
    format.append(formart);
    CorvaFramework::CDebug::Log(format, pars);
}

std::string Error::CodeName(EErrCode code)
{
    const std::ptrdiff_t index = MemberIndex(static_cast<int32_t>(code));
    // Names and values are parallel lists, so the index found among the values picks the name.
    return index >= 0 ? std::string(ErrCodeTable::MemberNames()[static_cast<std::size_t>(index)])
                      : std::to_string(static_cast<int32_t>(code));
}

} // namespace CorvaGame
