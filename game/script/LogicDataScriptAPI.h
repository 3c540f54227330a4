#pragma once
// The scripts' global "LD" (described in Game.bind): the state of the feature managers. Here the
// login's game data: each function reads or writes one stored value of GameDataManager; its operations
// are rows of their own. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/config/RowMapView.h"

namespace CorvaGame
{

struct Role_Brief_Info;

class LogicDataScriptAPI
{
public:
    using RoleBrief = std::shared_ptr<Role_Brief_Info>;
    using RoleBriefs = std::optional<std::vector<RoleBrief>>;
    // The game data's own array of summaries; nil while it has none.
    using RoleBriefList = CorvaFramework::KeyListView<RoleBrief>;

    // ---- game data of the login --------------------------------------------------------------------
    static std::string GetGameDataServerName();
    static void SetGameDataInputLimit(bool inputlimit);
    static bool GetGameDataInputLimit();
    static void SetGameDataGroupID(int32_t groupid);
    static int32_t GetGameDataGroupID();
    static void SetGameDataServerName(const std::string& servername);
    static void SetGameDataServerIndex(uint32_t serverindex);
    static uint32_t GetGameDataServerIndex();
    static void SetGameDataLastSelectRole(uint64_t lastselectrole);
    static uint64_t GetGameDataLastSelectRole();
    static void SetCurrentEnterPlayer(const std::string& currententerplayer);
    static std::string GetCurrentEnterPlayer();
    static void SetFangChenMi(bool fangchenmi);
    static bool GetFangChenMi();
    static void SetGameDataLastEnterRole(uint64_t lastenterrole);
    static uint64_t GetGameDataLastEnterRole();
    // Null (nil) until the role list has arrived.
    static RoleBriefList GetRoleBriefInfos();
    static void SetRoleBriefInfos(RoleBriefs rolebriefinfos);

    LogicDataScriptAPI() = delete;
};

} // namespace CorvaGame
