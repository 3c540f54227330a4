#pragma once
// The friend manager's way to the mail manager's role base-info cache: the friend registration installs
// the mail manager's calls, and tests put their own in its place after it. Neutral defaults: no query is
// sent and no record is found. Class-wide; tests reset it with FriendHooks::Current() = {}.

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
