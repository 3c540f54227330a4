#include "protocol/dispatch/FightScript.h"

#include "framework/log/CDebug.h"
#include "framework/net/WireReader.h"
#include "protocol/dispatch/FightData.h"

using CorvaFramework::CDebug;
using CorvaFramework::WireReader;
using CorvaFramework::WireReadError;

bool FightScript::DispatchFightData(FightData& parser, uint16_t moudleid, uint16_t protocolid,
                                    WireReader& reader)
{
    return moudleid == FightData::ModuleId && parser.DispatchProtocol(protocolid, reader);
}

int FightScript::Run(FightData& parser, std::span<const uint8_t> script)
{
    WireReader reader(script);
    int handled = 0;
    while (reader.Remaining() > 0)
    {
        const size_t at = reader.Position();
        try
        {
            const uint16_t moudleid = reader.Read<uint16_t>();
            const uint16_t protocolid = reader.Read<uint16_t>();
            if (!DispatchFightData(parser, moudleid, protocolid, reader))
            {
                CDebug::LogWarning("fight script: unknown command {0}:{1} at byte {2} of {3}", moudleid,
                                   protocolid, at, script.size());
                break;
            }
        }
        catch (const WireReadError& e)
        {
            CDebug::Test("fight script cut at byte {0} of {1}: {2}", at, script.size(), e.what());
            break;
        }
        ++handled;
    }
    return handled;
}
