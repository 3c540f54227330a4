#pragma once
// A window request's number parameter read the way the bus's typed read converts it: a missing one
// reads as 0, and one that does not convert (a text that is no number of T, a value out of T's range)
// is logged and reads as 0 as well, so the request still goes out and the server answers it. The value
// may carry what another client sent (a link, a queried card), so the line is the handler's bounded one,
// without a stack, and a text goes through LogSafeText. Declare one line per handler:
//     static CorvaFramework::ReceivedValueLine s_unreadable;
//     request->guid = RequestParam::Converted<uint64_t>(s_unreadable, "OnRepairReq", message, 0);

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/text/LogText.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame::RequestParam
{

template <class T>
T Converted(CorvaFramework::ReceivedValueLine& line, std::string_view caller,
            const CorvaFramework::BaseMessage& message, int32_t index)
{
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "a whole number of the wire");
    const Platform::Runtime::Boxed& value = message.Get(index);
    if (value.IsNull())
    {
        return T{};
    }
    if (const std::string* text = value.AsString())
    {
        T parsed{};
        if (Platform::Runtime::TryParse(*text, parsed))
        {
            return parsed;
        }
        line.Error("{0}: parameter {1} \"{2}\" is not a number of its field; read as 0", std::string(caller),
                   index, CorvaFramework::LogSafeText(*text));
        return T{};
    }
    if (const auto* plain = value.PlainIf<T>())
    {
        return static_cast<T>(*plain);
    }
    try
    {
        return CorvaFramework::ConvertParam<T>(value);
    }
    catch (const std::exception&)
    {
        line.Error("{0}: parameter {1} ({2}) does not convert to its field; read as 0", std::string(caller),
                   index, CorvaFramework::LogSafeText(CorvaFramework::DescribeParam(value)));
        return T{};
    }
}

} // namespace CorvaGame::RequestParam
