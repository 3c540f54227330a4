// The item extension layouts on arbitrary bytes: the first byte picks the layout, the rest is the block.
// A block decodes exactly when it holds the whole layout; a short one fails with the reader's error and
// leaves its record in the pool. The server record copy never keeps more bytes than arrived.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "framework/net/WireReader.h"
#include "game/item/ItemExtensionData.h"
#include "game/item/m_ITEM_INFO.h"

namespace
{

template <class T> void Decode(std::span<const uint8_t> block)
{
    const int idle = T::m_Pools().GetCurCount();
    try
    {
        std::shared_ptr<T> record = T::Create(block);
        if (block.size() < T::ByteSize)
        {
            std::abort(); // decoded a block shorter than its layout
        }
        record->Clean();
    }
    catch (const CorvaFramework::WireReadError&)
    {
        if (block.size() >= T::ByteSize || T::m_Pools().GetCurCount() < idle)
        {
            std::abort(); // refused a whole block, or lost the record taken for it
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
    {
        return 0;
    }
    const std::vector<uint8_t> bytes(data + 1, data + size); // exact size, so a read past it is caught
    const std::span<const uint8_t> block(bytes);
    switch (data[0] % 7)
    {
    case 0:
        Decode<CorvaGame::Equip>(block);
        break;
    case 1:
        Decode<CorvaGame::Consumable>(block);
        break;
    case 2:
        Decode<CorvaGame::ItemMaterial>(block);
        break;
    case 3:
        Decode<CorvaGame::TaskData>(block);
        break;
    case 4:
        Decode<CorvaGame::Surprise>(block);
        break;
    case 5:
        Decode<CorvaGame::MailPetData>(block);
        break;
    default:
        Decode<CorvaGame::Flight>(block);
        break;
    }

    NetworkProtocol::ITEM_INFO wire;
    wire.ext_len = static_cast<uint16_t>(data[0] * 3u);
    wire.ext_data = bytes;
    std::shared_ptr<CorvaGame::m_ITEM_INFO> copy = CorvaGame::m_ITEM_INFO::Create(wire);
    if (copy->ext_data.size() > bytes.size() || copy->ext_data.size() > wire.ext_len ||
        copy->ext_len != copy->ext_data.size() ||
        !std::equal(copy->ext_data.begin(), copy->ext_data.end(), bytes.begin()))
    {
        std::abort();
    }
    copy->Clean();
    return 0;
}
