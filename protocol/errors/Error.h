#pragma once
// The facade over the error-code table: whether a number is a code, descriptions, notify types,
// comparisons and the log lines of codes. Plain integers are tested against the enumeration's
// members first; values already typed EErrCode go to the table as they are. The table is built
// on first use and lives as long as the process. CodeType and the table (m_Info) are function-local
// statics rather than static fields, so no other static initialiser can see them unbuilt.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/log/CDebugFormat.h"
#include "platform/runtime/Boxed.h"
#include "protocol/errors/CErrInfo.h"
#include "protocol/errors/EErrCode.h"
#include "protocol/errors/ErrNotifyType.h"

namespace CorvaGame
{

// A number that is no code where a code is required: the runtime's invalid cast, carrying the
// number as its error number.
class ErrorCodeCastException : public Platform::Runtime::BoxedCastError
{
public:
    static constexpr const char* kMessage = "Undefined ErrorCode .";
    explicit ErrorCodeCastException(int32_t code) : BoxedCastError(kMessage), m_ErrorCode(code) {}
    int32_t ErrorCode() const { return m_ErrorCode; }

private:
    int32_t m_ErrorCode;
};

// A code of any type that converts to a 32-bit integer: integers, enumerations, texts, boxed values.
template <class T>
concept ErrorCodeLike = std::is_enum_v<T> || std::constructible_from<Platform::Runtime::Boxed, const T&>;

class Error
{
public:
    using LogArgs = CorvaFramework::LogArgs;

    // The type descriptor of EErrCode, registered with its member names on first use.
    static const Platform::Runtime::TypeInfo& CodeType();

    // Defined: one of the enumeration's members, ERR_COUNT included.
    static bool IsErrorCodeDefined(int32_t code);
    // Throws ErrorCodeCastException for an undefined code.
    static EErrCode GetErrorCode(int32_t code);

    // Undefined: the empty text.
    static const std::optional<std::string>& GetErrorCodeDesc(int32_t code);
    static const std::optional<std::string>& GetErrorCodeDesc(EErrCode code);
    static const std::optional<std::string>& GetDesc(EErrCode eErrCode);

    // Throws ErrorCodeCastException for an undefined code.
    static ErrNotifyType GetErrorCodeNotifyType(int32_t code);
    static ErrNotifyType GetErrorNotifyTypeByCode(EErrCode code);
    static ErrNotifyType GetNotifyType(EErrCode eErrCode);

    // An integer side must be defined for the codes to be equal.
    static bool ErrorCodeEquals(int32_t code, int32_t otherCode);
    static bool ErrorCodeEquals(int32_t code, EErrCode otherCode);
    static bool ErrorCodeEquals(EErrCode code, int32_t otherCode);
    static bool ErrorCodeEquals(EErrCode code, EErrCode otherCode);

    // Undefined integer codes write nothing.
    static void PrintfErrorCode(int32_t code);
    static void PrintfErrorCode(int32_t code, std::string_view formart, const LogArgs& pars = {});
    static void PrintfErrorCode(EErrCode code);
    static void PrintfErrorCode(EErrCode code, std::string_view formart, const LogArgs& pars = {});

    // "[ERR_<name>] : <description>" through CDebug::Log.
    static void Printf(EErrCode eErrCode);
    // "[ERR_<name> : <description>] : " followed by `formart`, formatted with `pars` by CDebug::Log.
    static void Printf(EErrCode eErrCode, std::string_view formart, const LogArgs& pars = {});

    // The generic forms convert the code to a 32-bit integer (throwing the conversion's error
    // when it cannot) and then act as the EErrCode forms.
    template <ErrorCodeLike T> static void Printf(const T& code) { Printf(ToCode(code)); }
    template <ErrorCodeLike T>
    static void Printf(const T& code, std::string_view formart, const LogArgs& pars = {})
    {
        Printf(ToCode(code), formart, pars);
    }
    template <ErrorCodeLike T> static const std::optional<std::string>& GetDesc(const T& code)
    {
        return GetDesc(ToCode(code));
    }
    template <ErrorCodeLike T> static ErrNotifyType GetNotifyType(const T& code)
    {
        return GetNotifyType(ToCode(code));
    }

    // The member's name, or the code's decimal digits when the enumeration has no such member.
    static std::string CodeName(EErrCode code);

private:
    template <class T> static EErrCode ToCode(const T& code)
    {
        if constexpr (std::is_same_v<T, EErrCode>)
            return code;
        else if constexpr (std::is_same_v<T, int32_t>)
            return static_cast<EErrCode>(code);
        else if constexpr (std::is_enum_v<T>)
            return ToCode(static_cast<std::underlying_type_t<T>>(code));
        else
            return static_cast<EErrCode>(Platform::Runtime::Boxed(code).template ConvertTo<int32_t>());
    }
};

} // namespace CorvaGame
