// The channel bridge's answer readers on arbitrary text: a login answer is read into a user or dropped
// with one error line; nothing may crash, hang or over-allocate, and a user is only made from an answer
// within the size and nesting bounds whose members have their types.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/TableRowsFuzz.h"
#include "game/channel/ChannelSdk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TableRowsFuzz::Quiet();
    using namespace CorvaGame::ChannelSdk;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool fits = AnswerFits("onLoginSuccess", text);
    if (ReadUserInfo(text).has_value() && !fits)
    {
        std::abort();
    }
    return 0;
}
