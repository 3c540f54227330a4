/*
 * Keeps an open flag for each id of the function-open table and answers whether the own role meets
 * a configured level. Entering the game rebuilds the map with every flag false; after that ids can
 * only be opened, quietly through one method and with a message through the other. An id outside
 * the map is ignored when opened and reads as closed.
 */
#include "game/growth/FunctionOpenDataManager.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_game.h"
#include "tables/world.h"

namespace CorvaGame
{

void FunctionOpenDataManager::Initialization()
{
    CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message();
    if (bus != nullptr)
    {
        // Registered before any script's handler, so the scripts' marks come after the table's reset.
        bus->Register(GM::EnterGame, CorvaFramework::OnMessage(this, &FunctionOpenDataManager::OnEnterGame));
    }
}

void FunctionOpenDataManager::OnEnterGame(const CorvaFramework::BaseMessage& /*message*/)
{
    Init();
}

void FunctionOpenDataManager::Init()
{
    isFunctionOpen.Clear();
    for (const uint16_t id : function_openDataPool::Instance().GetAllKeys())
    {
        if (const auto row = function_openDataPool::Instance().Get(id))
        {
            isFunctionOpen.Set(row->Id, false);
        }
    }
}

void FunctionOpenDataManager::InitFunctionOpen(uint16_t id)
{
    if (bool* open = isFunctionOpen.Find(id))
    {
        *open = true;
    }
}

void FunctionOpenDataManager::SetFunctionOpen(uint16_t id)
{
    bool* open = isFunctionOpen.Find(id);
    if (open == nullptr || *open)
    {
        return;
    }
    *open = true;
    // The flag is already true at this point, so a handler that opens the same id again raises no
    // second message.
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        bus->Send(GM::Function_open, id);
    }
}

bool FunctionOpenDataManager::GetFunctionOpen(uint16_t id) const
{
    const bool* open = isFunctionOpen.Find(id);
    return open != nullptr && *open;
}

int32_t FunctionOpenDataManager::IsFunctionReachLevelLimit(const std::string& FuncName) const
{
    const auto row = GameGlobalConfigDataPool::Instance().Get(FuncName);
    int32_t required = 0;
    // The limit is stored as text; a missing row and a text that is no number are treated alike.
    if (!row || !Platform::Runtime::TryParse(row->Value, required))
    {
        return 1;
    }
    const RoleManager* roles = Managers::Role();
    const Role* self = roles != nullptr ? roles->Self() : nullptr;
    if (!RoleManager::IsLive(self) || self->Data() == nullptr)
    {
        return 1;
    }
    // With a limit of 30, level 30 gives -1 and level 29 gives 30.
    return self->Data()->Level() >= required ? -1 : required;
}

} // namespace CorvaGame
