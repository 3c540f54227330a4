// The agency web service's reply (JSON around a URL-escaped XML list) on arbitrary text: each agency
// element it hands out is read into an agency record; nothing may crash, hang or over-allocate.
#include <cstdint>
#include <string_view>

#include "fuzz/TableRowsFuzz.h"
#include "game/app/SelectAgencyState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TableRowsFuzz::Quiet();
    CorvaGame::SelectAgencyState::ReadAgencyListReply(
        std::string_view(reinterpret_cast<const char*>(data), size),
        [](pugi::xml_node item) { CorvaGame::AgencyInfo info(item); });
    return 0;
}
