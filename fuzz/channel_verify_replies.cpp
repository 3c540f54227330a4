// The second channel's verification replies (login and pay) on arbitrary text: the reader takes or
// drops each; nothing may crash, hang or over-allocate.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/TableRowsFuzz.h"
#include "game/channel/SmallSevenSDKPlugin.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TableRowsFuzz::Quiet();
    std::string error;
    CorvaGame::SmallSevenSDKPlugin::ReadReply(std::string_view(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
