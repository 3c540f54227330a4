#pragma once
// What the friend manager needs of the mail manager's role base-info cache, which it does not include.
// Neutral defaults: no query is sent and no record is found. Class-wide; tests reset it with
// FriendHooks::Current() = {}.

#include <cstdint>
#include <functional>
#include <string>

namespace CorvaGame
{

struct FriendHooks
{
    // MailDataManager.SendRoleBaseInfoQueryReq.
    std::function<void(const std::string& name, int32_t sn, uint64_t guid)> QueryRoleBaseInfo;
    // MailDataManager.GetPlayerBaseInfoByName finds a record under the name.
    std::function<bool(const std::string& name)> HasRoleBaseInfo;

    static FriendHooks& Current();
};

} // namespace CorvaGame
