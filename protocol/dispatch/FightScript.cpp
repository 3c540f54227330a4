#include "protocol/dispatch/FightScript.h"

#include "framework/log/ReceivedValueLine.h"
#include "framework/net/WireReader.h"
#include "framework/text/LogText.h"
#include "protocol/dispatch/FightData.h"
#include "protocol/dispatch/ProtocolCatalog.h"

#include <algorithm>
#include <array>

using CorvaFramework::WireReader;
using CorvaFramework::WireReadError;

namespace
{

// Protocol ids of the fight-script commands run from 0 to 43.
constexpr uint16_t kFightCommandIds = 44;

// The end of the bytes ends the script: the reader's own message (it names the offset in the script) at
// test level, bounded as every line a received value causes. One call site for every reading loop.
void LogCut(const WireReadError& error)
{
    static CorvaFramework::ReceivedValueLine s_cut;
    s_cut.Test("{0}", CorvaFramework::LogSafeText(error.what()));
}

// Reads heads and lets takeBody decode each body; returns the number of records taken.
template <class TakeBody> int ReadRecords(std::span<const uint8_t> script, TakeBody takeBody)
{
    WireReader reader(script);
    int taken = 0;
    while (reader.Remaining() > 0)
    {
        const size_t at = reader.Position();
        try
        {
            const uint16_t moudleid = reader.Read<uint16_t>();
            const uint16_t protocolid = reader.Read<uint16_t>();
            if (!takeBody(moudleid, protocolid, reader))
            {
                static CorvaFramework::ReceivedValueLine s_unknown;
                s_unknown.Warning("fight script: unknown command {0}:{1} at byte {2} of {3}", moudleid,
                                  protocolid, at, script.size());
                break;
            }
        }
        catch (const WireReadError& e)
        {
            LogCut(e);
            break;
        }
        ++taken;
    }
    return taken;
}

} // namespace

bool FightScript::DispatchFightData(FightData& parser, uint16_t moudleid, uint16_t protocolid,
                                    WireReader& reader)
{
    return moudleid == FightData::ModuleId && parser.DispatchProtocol(protocolid, reader);
}

int FightScript::Run(FightData& parser, std::span<const uint8_t> script)
{
    return ReadRecords(script, [&parser](uint16_t moudleid, uint16_t protocolid, WireReader& reader)
                       { return DispatchFightData(parser, moudleid, protocolid, reader); });
}

std::vector<NetworkProtocol::FightCommand> FightScript::Decode(std::span<const uint8_t> script)
{
    std::vector<NetworkProtocol::FightCommand> commands;
    Decode(script, commands);
    return commands;
}

void FightScript::Decode(std::span<const uint8_t> script, std::vector<NetworkProtocol::FightCommand>& into)
{
    // The catalog's decoders of the fight commands by protocol id, looked up once.
    using Decoder = decltype(NetworkProtocol::ProtocolEntry::decode);
    static const std::array<Decoder, kFightCommandIds> decoders = []
    {
        std::array<Decoder, kFightCommandIds> table{};
        for (uint16_t id = 0; id < kFightCommandIds; ++id)
        {
            const NetworkProtocol::ProtocolEntry* entry =
                NetworkProtocol::ProtocolCatalog::Find(FightData::ModuleId, id);
            table[id] = entry != nullptr ? entry->decode : nullptr;
        }
        return table;
    }();
    // A record takes at least its four head bytes.
    into.reserve(into.size() + std::min<size_t>(script.size() / 4, 4096));
    ReadRecords(script,
                [&into](uint16_t moudleid, uint16_t protocolid, WireReader& reader)
                {
                    const Decoder decode = moudleid == FightData::ModuleId && protocolid < kFightCommandIds
                                               ? decoders[protocolid]
                                               : nullptr;
                    if (decode == nullptr)
                    {
                        return false;
                    }
                    into.emplace_back(decode(reader), protocolid);
                    return true;
                });
}
