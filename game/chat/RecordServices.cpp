/*
 * Answers the voice module's questions about the player from the live game state.
 * RegisterRecordServices installs the object, and each later question looks the role up again
 * through SelfData, so no role pointer is kept between calls.
 */
#include "game/chat/RecordServices.h"

#include <memory>

#include "framework/record/IRecordServices.h"
#include "framework/record/RecordModule.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"

namespace CorvaGame
{

namespace
{

// Null when there is no client, role manager or own role; the client is checked before the
// managers are asked.
RoleData* SelfData()
{
    if (!Client::Exists())
    {
        return nullptr;
    }
    RoleManager* roles = Managers::Role();
    Role* self = roles != nullptr ? roles->Self() : nullptr;
    return self != nullptr ? self->Data() : nullptr;
}

class GameRecordServices final : public CorvaFramework::IRecordServices
{
public:
    std::string NickName() const override
    {
        const RoleData* data = SelfData();
        return data != nullptr ? data->NickName() : std::string();
    }
    // Zero stands for no role, as the empty string does in NickName.
    uint64_t RoleGuid() const override
    {
        const RoleData* data = SelfData();
        return data != nullptr ? data->player_guid() : 0;
    }
    uint32_t AreaId() const override { return GameDataManager::Instance().AreaID(); }
};

} // namespace

void RegisterRecordServices()
{
    CorvaFramework::RecordModule::RegisterFactory();
    CorvaFramework::IRecordServices::Install(std::make_shared<GameRecordServices>());
}

} // namespace CorvaGame
