#pragma once
// The guild: for now the server clock's offset and the player's guild record, which the activity
// calendar and the script clock read. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/app/BaseDataManager.h"
#include "game/guild/GuildRecords.h"

namespace CorvaGame
{

class FactionDataManager : public BaseDataManager<FactionDataManager>
{
public:
    // The server's time stamp minus the client's seconds when the server's version request arrived.
    int32_t m_timeInternal = 0;

    void Initialization() override;
    // The offset stays: it belongs to the connection, not to the game data.
    void Clear() override;

    // The player's guild record; none until the guild's information arrives.
    std::shared_ptr<const Guild_Info> GetSelfGuildInfo() const;

    // The pinyin key of a member name's first character (GuildPinYin::GetPY_ByChinese).
    std::optional<std::string> GetPY_ByChinese(std::string_view str) const;
};

} // namespace CorvaGame
