#pragma once
// The operations of the quick, channel, role list and role creation states that the login reply
// handlers call on the current state. Those states implement them as they land; a current state that
// does not is left alone.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/net/ProtocolObjectPool.h"
#include "game/app/GameDataManager.h"

namespace NetworkProtocol
{
class ROLE_BRIEF_INFO;
} // namespace NetworkProtocol

namespace CorvaGame
{

using RoleBriefList = std::vector<CorvaFramework::ProtocolPtr<NetworkProtocol::ROLE_BRIEF_INFO>>;

class IQuickLoginReplies
{
public:
    virtual ~IQuickLoginReplies() = default;
    virtual void OnLoginSuccessed(uint32_t objID) = 0;
    virtual void OnLoginFailed(const std::string& errmsg, int32_t errcode) = 0;
    virtual void OnGetRolelistSuccessed(uint64_t lastRole) = 0;
    virtual void OnGetRolelistFailed() = 0;
};

class ISdkLoginReplies
{
public:
    virtual ~ISdkLoginReplies() = default;
    virtual void OnConnectSuccess() = 0;
    virtual void OnLoginSuccess(uint32_t objID) = 0;
    virtual void OnLoginFailed(const std::string& errmsg, int32_t errcode) = 0;
    virtual void GetRoleListSuccessed(uint64_t lastRole, uint8_t rolenum, const RoleBriefList& rolelist) = 0;
};

class IRoleListReplies
{
public:
    virtual ~IRoleListReplies() = default;
    virtual void OnRoleList(uint8_t rolenum, uint64_t lastRole, const RoleBriefList& rolelist) = 0;
};

class ICreateRoleReplies
{
public:
    virtual ~ICreateRoleReplies() = default;
    virtual void OnRefreshRoleList(uint8_t rolenum, uint64_t lastRole, const RoleBriefList& rolelist) = 0;
    virtual void OnCreateRoleSuccess(const GameDataManager::RoleBrief& role) = 0;
};

} // namespace CorvaGame
