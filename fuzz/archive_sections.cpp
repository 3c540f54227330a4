// The device archive's plain sections, as they are read after deciphering: every archiver reads its
// section in order, or the load refuses, never crashing or over-allocating. What is read writes back
// in a form that reads and writes again to the same bytes, and the sections kept for archivers not
// built yet come back as they were read.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "game/archive/KeptSectionArchiver.h"
#include "game/archive/LocalArchiver.h"
#include "game/archive/UserArchiver.h"

namespace
{
using Archivers = std::vector<std::unique_ptr<CorvaGame::Archiver>>;

Archivers Fresh()
{
    Archivers archivers;
    archivers.push_back(std::make_unique<CorvaGame::UserArchiver>());
    archivers.push_back(CorvaGame::KeptSectionArchiver::SaveRecord());
    archivers.push_back(CorvaGame::KeptSectionArchiver::Command());
    archivers.push_back(CorvaGame::KeptSectionArchiver::FriendChatRecord());
    archivers.push_back(std::make_unique<CorvaGame::LocalArchiver>());
    archivers.push_back(CorvaGame::KeptSectionArchiver::ChannelData());
    return archivers;
}

// The bytes read, or none when a section refused.
bool Read(Archivers& archivers, std::span<const uint8_t> bytes)
{
    CorvaFramework::BinaryReader reader(bytes);
    try
    {
        for (auto& archiver : archivers)
        {
            archiver->SetArchiver(reader);
        }
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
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
    Archivers first = Fresh();
    if (!Read(first, std::span<const uint8_t>(data, size)))
    {
        return 0;
    }
    const std::vector<uint8_t> written = Write(first);
    Archivers second = Fresh();
    if (!Read(second, written) || Write(second) != written)
    {
        std::abort();
    }
    for (size_t i = 1; i < first.size(); ++i)
    {
        auto* kept = dynamic_cast<CorvaGame::KeptSectionArchiver*>(first[i].get());
        auto* again = dynamic_cast<CorvaGame::KeptSectionArchiver*>(second[i].get());
        if (kept != nullptr && (again == nullptr || kept->Section() != again->Section()))
        {
            std::abort();
        }
    }
    return 0;
}
