// The friend chat-record file and the auto-reply file: each reader reads the bytes or refuses them,
// never crashing or holding more records than the bytes could; what it reads writes back in a form that
// reads again to the same messages and writes to the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "game/friend/FriendChatRecordStore.h"

using CorvaGame::FriendChatRecordStore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    if (const auto records = FriendChatRecordStore::ParseRecordFile(bytes))
    {
        if (records->size() > static_cast<size_t>(FriendChatRecordStore::MAX_RECORD_NUM) ||
            records->size() > size / 26)
        {
            std::abort();
        }
        const auto written = FriendChatRecordStore::RecordFileBytes(*records);
        const auto again = FriendChatRecordStore::ParseRecordFile(written);
        const auto sameMessage = [](const auto& a, const auto& b) { return *a == *b; };
        if (!again ||
            !std::equal(again->begin(), again->end(), records->begin(), records->end(), sameMessage) ||
            FriendChatRecordStore::RecordFileBytes(*again) != written)
        {
            std::abort();
        }
    }
    if (const auto text = FriendChatRecordStore::ParseAutoReply(bytes))
    {
        const auto written = FriendChatRecordStore::AutoReplyBytes(*text);
        const auto again = FriendChatRecordStore::ParseAutoReply(written);
        if (!again || *again != *text || FriendChatRecordStore::AutoReplyBytes(*again) != written)
        {
            std::abort();
        }
    }
    return 0;
}
