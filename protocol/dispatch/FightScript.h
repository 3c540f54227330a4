#pragma once
// Runs a bout's fight script through a fight-command parser. The script is a run of records,
// each a 4-byte head (module id 16, command id 0 to 43) and the command's body with no length of
// its own, so a record that cannot be decoded ends the script.

#include "protocol/fight/FightCommand.h"

#include <cstdint>
#include <span>
#include <vector>

class FightData;

namespace CorvaFramework
{
class WireReader;
}

class FightScript
{
public:
    // Decodes the body of one record whose head the caller has read and hands the command to its
    // handler; false, reading nothing, for another module or an unknown command id.
    static bool DispatchFightData(FightData& parser, uint16_t moudleid, uint16_t protocolid,
                                  CorvaFramework::WireReader& reader);

    // Hands every record of the script to the parser and returns how many it handled. An unknown
    // command or a cut record stops the script with one log line; what came before stands.
    // Errors of the handlers propagate.
    static int Run(FightData& parser, std::span<const uint8_t> script);

    // Every command of the script in script order, kept decoded for the fight client to group
    // and play. Stops as Run does, with the same log lines.
    static std::vector<NetworkProtocol::FightCommand> Decode(std::span<const uint8_t> script);
    // The same appended to `into`, so a caller that decodes bout after bout keeps the list's room.
    static void Decode(std::span<const uint8_t> script, std::vector<NetworkProtocol::FightCommand>& into);
};
