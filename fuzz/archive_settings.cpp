// The settings and chat history, command, friend chat and channel sections, as the archive holds them
// back to back: each reader alone, and the four in order, reads the bytes or refuses them, never
// crashing or making more than the bytes could hold. What the four read writes back in a form that
// reads and writes again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "game/archive/ChannelDataArchiver.h"
#include "game/archive/CommandArchiver.h"
#include "game/archive/FriendChatRecordArchiver.h"
#include "game/archive/SaveRecordArchiver.h"

namespace
{
using Archivers = std::vector<std::unique_ptr<CorvaGame::Archiver>>;

Archivers Fresh()
{
    Archivers archivers;
    archivers.push_back(std::make_unique<CorvaGame::SaveRecordArchiver>());
    archivers.push_back(std::make_unique<CorvaGame::CommandArchiver>());
    archivers.push_back(std::make_unique<CorvaGame::FriendChatRecordArchiver>());
    archivers.push_back(std::make_unique<CorvaGame::ChannelDataArchiver>());
    return archivers;
}

bool Read(CorvaGame::Archiver& archiver, CorvaFramework::BinaryReader& reader)
{
    try
    {
        archiver.SetArchiver(reader);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

bool Read(Archivers& archivers, std::span<const uint8_t> bytes)
{
    CorvaFramework::BinaryReader reader(bytes);
    for (auto& archiver : archivers)
    {
        if (!Read(*archiver, reader))
        {
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> Write(Archivers& archivers)
{
    CorvaFramework::BinaryWriter writer;
    for (auto& archiver : archivers)
    {
        archiver->GetArchiver(writer);
    }
    return writer.TakeBytes();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    for (auto& archiver : Fresh())
    {
        CorvaFramework::BinaryReader reader(bytes);
        (void)Read(*archiver, reader);
    }
    Archivers first = Fresh();
    if (!Read(first, bytes))
    {
        return 0;
    }
    const std::vector<uint8_t> written = Write(first);
    Archivers second = Fresh();
    if (!Read(second, written) || Write(second) != written)
    {
        std::abort();
    }
    return 0;
}
