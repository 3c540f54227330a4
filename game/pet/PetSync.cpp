#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "game/pet/PetDataManager.h"
#include "game/pet/PetSupport.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Logic_define::pet_container_type;

// ---- the pet notice ----------------------------------------------------------------------------------

void PetDataManager::OnRecv_PetInfoNtf(const NetworkProtocol::PetInfoNtf& protocol)
{
    if (protocol.info == nullptr)
    {
        CDebug::LogError("PetInfoNtf without a pet record");
        return;
    }
    const NetworkProtocol::PET_INFO& info = *protocol.info;
    const auto container = static_cast<pet_container_type>(info.container_type);
    if (container != pet_container_type::pet_panel && container != pet_container_type::pet_warehouse)
    {
        CDebug::LogWarning("PetInfoNtf for pet {0} names container {1}; ignored", std::to_string(info.guid),
                           std::to_string(info.container_type));
        return;
    }
    const bool toWarehouse = container == pet_container_type::pet_warehouse;
    PetPtr record;
    if (toWarehouse)
    {
        if (const PetPtr* kept = m_PetWarehouseMap.Find(info.guid))
        {
            record = *kept;
        }
        else if (auto carried = m_PetMap.find(info.guid); carried != m_PetMap.end())
        {
            record = carried->second;
            m_PetMap.erase(carried);
        }
    }
    else if (auto carried = m_PetMap.find(info.guid); carried != m_PetMap.end())
    {
        record = carried->second;
    }
    else if (const PetPtr* kept = m_PetWarehouseMap.Find(info.guid))
    {
        record = *kept;
        m_PetWarehouseMap.Remove(info.guid);
    }
    if (record == nullptr)
    {
        record = std::make_shared<ClientPetInfo>();
    }
    // Everything else stays: a pet moving between the maps keeps its attributes, dye and level.
    record->guid = info.guid;
    record->name = info.name;
    record->container_type = info.container_type;
    record->role = info.role;
    record->role_up_exp = info.role_up_exp;
    record->life_time = info.life_time;
    if (toWarehouse)
    {
        m_PetWarehouseMap.Set(info.guid, record);
    }
    else
    {
        // The carried map keeps ascending GUID order by itself.
        m_PetMap[info.guid] = record;
    }
    if (CorvaFramework::MessageModule* bus = PetSupport::Bus())
    {
        bus->Send(GM::PetListUpdate, static_cast<int32_t>(toWarehouse ? 1 : 0));
    }
}

} // namespace CorvaGame
