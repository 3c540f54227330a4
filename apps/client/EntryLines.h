#pragma once
// Prints on stdout what the game server's notices left in the managers, as the windows hear of it: the
// items of every container on each bag refresh, each school skill reported, the carried pets and the
// pet slots on each pet list change, the quests on each rebuild of the tracking panel, the goods of an
// opened shop and the ids of a contact group. One "entry: " line each, printed only when it differs from
// the last line of its kind; main thread (the bus's).

#include <string>

namespace CorvaClient
{

class EntryLines
{
public:
    // Starts listening on the game bus; a second call changes nothing.
    static void Install();

    // The lines, from the managers as they stand now.
    static std::string Items();
    static std::string Skill(const std::string& idAndLevel); // the notice's "SKILLID_LEVEL"
    static std::string Pets();
    static std::string Quests();
    static std::string Shop();
    static std::string Friends(int group);

    EntryLines() = delete;
};

} // namespace CorvaClient
