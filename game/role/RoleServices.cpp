/*
 * Connects the role code to the rest of the client by registering the role manager's factory and
 * the name manager, filling other modules' hook tables and routing the sight messages to their
 * handlers. Those modules thus call into roles through hooks without depending on the role
 * classes. Most hooks fetch the role manager when called, not when installed, so registration can
 * run before the manager exists. RegisterRoleServices is the entry point and runs the preview,
 * scene and update installers as part of its work.
 */
#include "game/role/RoleServices.h"

#include "framework/gui/controls/GUIRawImageChildHooks.h"
#include "framework/model/CGameObject.h"
#include "game/app/InGameState.h"
#include "game/app/LogicDataManager.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverHooks.h"
#include "game/login/LoginManager.h"
#include "game/net/GameServerHooks.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/NetManager.h"
#include "game/role/core/FightState.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/base/RoleNameManager.h"
#include "game/role/base/RoleRequests.h"
#include "game/role/RoleSceneHooks.h"
#include "game/role/RoleSight.h"
#include "game/role/RoleUpdates.h"
#include "game/role/base/RoleUtility.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

// The client is tested first, so the manager lookup is not tried without one. The result can be
// null, and callers have to check it each time.
RoleManager* Managers::Role()
{
    return Client::Exists() ? Get<RoleManager>(ManagerType::RoleManager) : nullptr;
}

void InstallRolePreviewHooks()
{
    auto& hooks = CorvaFramework::GUIRawImageChildHooks::Current();
    hooks.TransformMovement = [](uint16_t model, uint16_t weapon, int32_t movement)
    {
        // The hook carries movements as int32_t, so the GUI framework needs no knowledge of
        // eRoleMovement; the value is cast to the enum on the way in and back on the way out.
        return static_cast<int32_t>(
            RoleUtility::TransformMovement(model, weapon, static_cast<eRoleMovement>(movement)));
    };
    hooks.TakeWeapon = [](const std::shared_ptr<CorvaFramework::CGameObject>& model, uint16_t modelId,
                          uint16_t weapon, std::function<void(const RoleUtility::WeaponList&)> callback,
                          uint64_t& id1, uint64_t& id2)
    { return RoleUtility::TakeWeapon(model, modelId, weapon, std::move(callback), id1, id2); };
    // Helpers whose parameters already fit the hook are assigned directly; only those taking an
    // eRoleMovement, or needing the callback moved on, are wrapped.
    hooks.CancelCreateWeapon = &RoleUtility::CancelCreateWeapon;
    hooks.DestoryWeapon = &RoleUtility::DestoryWeapon;
    hooks.SetWeaponAnimation =
        [](const RoleUtility::WeaponList& list, uint16_t model, uint16_t weapon, int32_t movement)
    { RoleUtility::SetWeaponAnimation(list, model, weapon, static_cast<eRoleMovement>(movement)); };
    hooks.SwitchWeaponChild = &RoleUtility::SwitchWeaponChild;
    hooks.RefreshDyeSkin = &RoleUtility::RefreshDyeSkin;
}

void RegisterRoleServices()
{
    InstallRolePreviewHooks();
    ManagerFactory::Register<RoleManager>("CorvaGame.RoleManager");
    // The lambda returns the singleton by reference and runs only when asked, so registering does
    // not itself create the name manager.
    LogicDataManager::RegisterFeature("RoleNameManager", 7,
                                      []() -> IBaseDataManager& { return RoleNameManager::Instance(); });
    GameServerHooks::Current().CreateSelf = [](uint64_t guid)
    {
        if (RoleManager* roles = Managers::Role())
        {
            roles->CreateSelf(eRoleType::Player, guid);
        }
    };
    InGameStateHooks::Current().DeleteAllRoles = []
    {
        if (RoleManager* roles = Managers::Role())
        {
            // The flag separates the two clean-up hooks: false here, where all roles go, and true
            // in DeleteOtherRoles below.
            roles->DeleteAllRole(false);
        }
    };
    InstallSceneRoleHooks();
    // The role requests' guards: the own role, the fight (the team answers whether it follows a leader).
    RoleRequestHooks& requests = RoleRequestHooks::Current();
    // Having an own ID is not enough: the registry must also hold a role under it.
    requests.SelfExists = [] { return IRoleRegistry::Find(IRoleRegistry::CurrentSelfID()) != nullptr; };
    requests.IsFighting = [] { return FightState::IsFighting(); };
    // The archivers keep chat commands and names per own role.
    ArchiverHooks::Current().SelfNickName = []
    {
        RoleManager* roles = Managers::Role();
        const Role* self = roles != nullptr ? roles->Self() : nullptr;
        // No manager, no own role and a role without data all give an empty name, so the archivers
        // cannot tell these cases apart.
        return self != nullptr && self->Data() != nullptr ? self->Data()->NickName() : std::string();
    };
    // The account web service's suggestion names the own role while one is in game.
    LoginManagerHooks::Current().OwnRoleNickName = []() -> std::optional<std::string>
    {
        RoleManager* roles = Managers::Role();
        const Role* self = roles != nullptr ? roles->Self() : nullptr;
        if (self == nullptr || self->Data() == nullptr)
        {
            // An empty optional says that no own role is in game, which differs from a role whose
            // name is an empty string.
            return std::nullopt;
        }
        return self->Data()->NickName();
    };
    NetManagerHooks::Current().DeleteOtherRoles = []
    {
        if (RoleManager* roles = Managers::Role())
        {
            roles->DeleteAllRole(true);
        }
    };
    ClientResourceHooks& resources = ClientResourceHooks::Current();
    resources.RoleResources = []
    {
        RoleManager* roles = Managers::Role();
        if (roles == nullptr)
        {
            // Without a role manager the lists are left at their defaults, so the reader must
            // allow for that.
            return RoleResourceLists{};
        }
        // These are addresses of the manager's own lists, not copies: they show later changes and
        // must not be used after the manager is gone. The order has to match the members of
        // RoleResourceLists.
        return RoleResourceLists{&roles->NonMajorModelRes, &roles->SelfModelRes, &roles->SelfAnimationRes,
                                 &roles->TeammateModelRes, &roles->TeammateAnimationRes};
    };
    resources.EnemyEffectRes = [] { return &FightState::EnemyEffectRes(); };
    using namespace NetworkProtocol;
    // Each handler is bound to the protocol id of the message type it takes, so id and handler
    // must be changed together.
    GameServerRouting::Install<PlayerAppearNtf::protocolid>("role", &RoleSight::OnRecv_PlayerAppearNtf);
    GameServerRouting::Install<ItemAppearNtf::protocolid>("role", &RoleSight::OnRecv_ItemAppearNtf);
    GameServerRouting::Install<NPCAppearNtf::protocolid>("role", &RoleSight::OnRecv_NPCAppearNtf);
    GameServerRouting::Install<ObjDisappearNtf::protocolid>("role", &RoleSight::OnRecv_ObjDisappearNtf);
    RoleUpdates::Install();
}

} // namespace CorvaGame
