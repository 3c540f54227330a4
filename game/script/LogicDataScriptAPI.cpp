#include "game/script/LogicDataScriptAPI.h"

#include "game/app/GameDataManager.h"
#include "platform/lua/LuaBinder.h"

namespace CorvaGame
{

namespace
{

GameDataManager& Data()
{
    return GameDataManager::Instance();
}

// A field scripts read but never write: the summaries are the game's own.
template <class T, auto Member> auto Reader()
{
    return [](const std::shared_ptr<T>& self)
    {
        Platform::Lua::Detail::RequireSelf(self.get());
        return (*self).*Member;
    };
}

void BindRoleBrief(Platform::Lua::LuaBinder& binder)
{
    binder.Class<Dye_Info>("Dye_Info")
        .Property("color_plan1", Reader<Dye_Info, &Dye_Info::color_plan1>())
        .Property("color_plan2", Reader<Dye_Info, &Dye_Info::color_plan2>());
    using R = Role_Brief_Info;
    binder.Class<R>("Role_Brief_Info")
        .Property("guid", Reader<R, &R::guid>())
        .Property("name", Reader<R, &R::name>())
        .Property("level", Reader<R, &R::level>())
        .Property("sn", Reader<R, &R::sn>())
        .Property("roleid", Reader<R, &R::roleid>())
        .Property("job", Reader<R, &R::job>())
        .Property("status", Reader<R, &R::status>())
        .Property("gssvrid", Reader<R, &R::gssvrid>())
        .Property("delete_time", Reader<R, &R::delete_time>())
        .Property("dye", Reader<R, &R::dye>())
        .Property("weapon", Reader<R, &R::weapon>())
        .Property("amulet", Reader<R, &R::amulet>())
        .Property("mount", Reader<R, &R::mount>())
        .Property("weapon_effect", Reader<R, &R::weapon_effect>())
        .Property("weapon_effect_id", Reader<R, &R::weapon_effect_id>());
}

} // namespace

std::string LogicDataScriptAPI::GetGameDataServerName()
{
    return Data().ServerName;
}

void LogicDataScriptAPI::SetGameDataInputLimit(bool inputlimit)
{
    Data().InputLimit = inputlimit;
}

bool LogicDataScriptAPI::GetGameDataInputLimit()
{
    return Data().InputLimit;
}

void LogicDataScriptAPI::SetGameDataGroupID(int32_t groupid)
{
    Data().GroupID = groupid;
}

int32_t LogicDataScriptAPI::GetGameDataGroupID()
{
    return Data().GroupID;
}

void LogicDataScriptAPI::SetGameDataServerName(const std::string& servername)
{
    Data().ServerName = servername;
}

void LogicDataScriptAPI::SetGameDataServerIndex(uint32_t serverindex)
{
    Data().ServerIndex = serverindex;
}

uint32_t LogicDataScriptAPI::GetGameDataServerIndex()
{
    return Data().ServerIndex;
}

void LogicDataScriptAPI::SetGameDataAreaID(uint32_t areaid)
{
    Data().SetAreaID(areaid);
}

uint32_t LogicDataScriptAPI::GetGameDataAreaID()
{
    return Data().AreaID();
}

void LogicDataScriptAPI::SetGameDataLastSelectRole(uint64_t lastselectrole)
{
    Data().LastSelectRole = lastselectrole;
}

uint64_t LogicDataScriptAPI::GetGameDataLastSelectRole()
{
    return Data().LastSelectRole;
}

void LogicDataScriptAPI::SetCurrentEnterPlayer(const std::string& currententerplayer)
{
    Data().CurrentEnterPlayer = currententerplayer;
}

std::string LogicDataScriptAPI::GetCurrentEnterPlayer()
{
    return Data().CurrentEnterPlayer;
}

void LogicDataScriptAPI::SetFangChenMi(bool fangchenmi)
{
    Data().FangChenMi = fangchenmi;
}

bool LogicDataScriptAPI::GetFangChenMi()
{
    return Data().FangChenMi;
}

void LogicDataScriptAPI::SetGameDataLastEnterRole(uint64_t lastenterrole)
{
    Data().LastEnterRole = lastenterrole;
}

uint64_t LogicDataScriptAPI::GetGameDataLastEnterRole()
{
    return Data().LastEnterRole;
}

LogicDataScriptAPI::RoleBriefs LogicDataScriptAPI::GetRoleBriefInfos()
{
    return Data().RoleBriefInfos;
}

void LogicDataScriptAPI::SetRoleBriefInfos(RoleBriefs rolebriefinfos)
{
    Data().RoleBriefInfos = std::move(rolebriefinfos);
}

LogicDataScriptAPI::RoleBrief LogicDataScriptAPI::FindRoleBriefByID(uint64_t guid)
{
    return Data().FindRoleBriefByID(guid);
}

LogicDataScriptAPI::RoleBrief LogicDataScriptAPI::FindRoleBriefInfoByName(const std::string& nickName)
{
    return Data().FindRoleBriefInfoByName(nickName);
}

void LogicDataScriptAPI::Bind(Platform::Lua::LuaState& state)
{
    Platform::Lua::LuaBinder binder(state);
    BindRoleBrief(binder);
    using Api = LogicDataScriptAPI;
    binder.Static("LD")
        .Function("GetGameDataServerName", &Api::GetGameDataServerName)
        .Function("SetGameDataInputLimit", &Api::SetGameDataInputLimit)
        .Function("GetGameDataInputLimit", &Api::GetGameDataInputLimit)
        .Function("SetGameDataGroupID", &Api::SetGameDataGroupID)
        .Function("GetGameDataGroupID", &Api::GetGameDataGroupID)
        .Function("SetGameDataServerName", &Api::SetGameDataServerName)
        .Function("SetGameDataServerIndex", &Api::SetGameDataServerIndex)
        .Function("GetGameDataServerIndex", &Api::GetGameDataServerIndex)
        .Function("SetGameDataAreaID", &Api::SetGameDataAreaID)
        .Function("GetGameDataAreaID", &Api::GetGameDataAreaID)
        .Function("SetGameDataLastSelectRole", &Api::SetGameDataLastSelectRole)
        .Function("GetGameDataLastSelectRole", &Api::GetGameDataLastSelectRole)
        .Function("SetCurrentEnterPlayer", &Api::SetCurrentEnterPlayer)
        .Function("GetCurrentEnterPlayer", &Api::GetCurrentEnterPlayer)
        .Function("SetFangChenMi", &Api::SetFangChenMi)
        .Function("GetFangChenMi", &Api::GetFangChenMi)
        .Function("SetGameDataLastEnterRole", &Api::SetGameDataLastEnterRole)
        .Function("GetGameDataLastEnterRole", &Api::GetGameDataLastEnterRole)
        .Function("GetRoleBriefInfos", &Api::GetRoleBriefInfos)
        .Function("SetRoleBriefInfos", &Api::SetRoleBriefInfos)
        .Function("FindRoleBriefByID", &Api::FindRoleBriefByID)
        .Function("FindRoleBriefInfoByName", &Api::FindRoleBriefInfoByName);
}

} // namespace CorvaGame
