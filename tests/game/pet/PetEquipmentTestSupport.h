/*
 * Fills the global table pools and the item and pet managers with small hand-made data, so that
 * pet tests run without real tables or a server. A test keeps one PetCatalogueRows alive for its
 * duration: its constructor starts from reset managers, and its destructor empties the pools
 * again. The helpers in between are static and write straight into the shared singletons, so rows
 * added by one helper are visible to the managers at once. Rows should be in place before a
 * manager builds a catalogue from them, because the pet manager keeps what it built.
 */
#pragma once
// Pet catalogue cases: table rows of pets, skills, items, equipment and training materials, the player's
// bag and pet-equipment containers, and pets fed to a fresh pet manager through its pet notice.

#include "game/item/ItemData.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/item/m_ITEM_INFO.h"
#include "game/pet/PetDataManager.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/settings_game.h"
#include "tables/skills.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace PetCatalogueTest
{

using CorvaGame::ItemDataManager;
using CorvaGame::PetDataManager;
using container_type = CorvaGame::Logic_define::container_type;

// Scope guard for the shared state. The object holds no data of its own; its lifetime marks when
// the state is valid, and copying is deleted because a destroyed copy would wipe the pools under
// the original.
class PetCatalogueRows
{
public:
    PetCatalogueRows()
    {
        CorvaGame::ItemPools::ResetState();
        ResetManagers();
    }
    // Drops the managers before the rows they were built from, then empties each pool the helpers
    // and tests fill, so no row reaches the next test.
    ~PetCatalogueRows()
    {
        ResetManagers();
        itemDataPool::Instance().Clear();
        item_equipDataPool::Instance().Clear();
        item_materialDataPool::Instance().Clear();
        petDataPool::Instance().Clear();
        skillDataPool::Instance().Clear();
        skill_groupDataPool::Instance().Clear();
        ModelBoneConfigDataPool::Instance().Clear();
        CorvaGame::ItemPools::ResetState();
    }
    PetCatalogueRows(const PetCatalogueRows&) = delete;
    PetCatalogueRows& operator=(const PetCatalogueRows&) = delete;

    // Also discards the pet manager's built catalogue and handbook, which its own Clear keeps.
    static void ResetManagers()
    {
        PetDataManager::ResetInstanceForTests();
        ItemDataManager::ResetInstanceForTests();
    }
    static PetDataManager& Pets() { return PetDataManager::Instance(); }
    static ItemDataManager& Items() { return ItemDataManager::Instance(); }

    static void AddItemRow(uint16_t id, int type, uint16_t level = 0, uint8_t silhouette = 1)
    {
        auto row = std::make_shared<item>();
        row->Id = id;
        row->Type = static_cast<uint8_t>(type);
        row->Level = level;
        row->Silhouette = silhouette;
        itemDataPool::Instance().Add(row->Id, row);
    }
    // A pet equipment item of `site` (equipment kind 7) with its item row.
    static void AddPetEquip(uint16_t id, int site, uint16_t level = 0, const std::string& keyName = {},
                            int equipType = PetDataManager::PET_EQUIP_TYPE)
    {
        // The equipment row and the item row share one id: the level used for sorting comes from
        // the item row, the site and kind from the equipment row.
        AddItemRow(id, 1, level);
        auto row = std::make_shared<item_equip>();
        row->Id = id;
        row->Type = static_cast<uint8_t>(equipType);
        row->SubType = static_cast<uint8_t>(site);
        row->KeyName = keyName;
        item_equipDataPool::Instance().Add(row->Id, row);
    }
    // A training material of `kind` (material kind 13), with an item row whose Silhouette is given.
    static void AddTrainingItem(uint16_t id, int kind, uint8_t silhouette = 1,
                                int materialType = PetDataManager::PET_TRAINING)
    {
        AddItemRow(id, 3, 0, silhouette);
        auto row = std::make_shared<item_material>();
        row->Id = id;
        row->Type = static_cast<uint8_t>(materialType);
        row->SubType = static_cast<uint8_t>(kind);
        item_materialDataPool::Instance().Add(row->Id, row);
    }
    // Rows are keyed by id and level together, so one pet kind can have several rows, such as 29
    // at levels 0 and 1. The key is read after `fill` has run.
    static void AddPetRow(uint16_t id, uint32_t level, const std::function<void(pet&)>& fill = {})
    {
        auto row = std::make_shared<pet>();
        row->Id = id;
        row->Level = level;
        // Calling an empty std::function throws, so the default argument has to be skipped.
        if (fill)
        {
            fill(*row);
        }
        petDataPool::Instance().Add(row->Id, row->Level, row);
    }

    // The player's bag with `usable` slots.
    static std::shared_ptr<CorvaGame::Bag> MakeBag(int32_t usable)
    {
        auto bag = Items().AddBag(container_type::container_type_bag);
        // The count of usable slots is separate from the slots themselves: an item can be put
        // beyond it and is then ignored by the equipment lists.
        bag->limitIndex = usable;
        return bag;
    }
    // Puts an item into any container. `owner` goes into the role field, which for worn pet
    // equipment holds the guid of the pet wearing it. The container must already accept the slot,
    // otherwise the assertion fails the test but returns from this helper only.
    static void PutItem(container_type type, int32_t slot, uint64_t guid, uint16_t id, uint64_t owner = 0)
    {
        auto info = CorvaGame::m_ITEM_INFO::Create();
        info->guid = guid;
        info->id = id;
        info->site = static_cast<uint16_t>(slot);
        info->role = owner;
        info->container = static_cast<uint16_t>(type);
        ASSERT_TRUE(Items().AddItemInfoInBag(slot, CorvaGame::ItemData::Create(type, info), type));
    }
    static void PutInBag(int32_t slot, uint64_t guid, uint16_t id)
    {
        PutItem(container_type::container_type_bag, slot, guid, id);
    }

    // A carried (container 0) or warehouse (container 1) pet of kind `id`.
    static void AddPet(uint64_t guid, uint16_t id, uint8_t container = 0)
    {
        auto notice = NetworkProtocol::PetInfoNtf::Create();
        notice->info = NetworkProtocol::PET_INFO::Create();
        notice->info->guid = guid;
        notice->info->container_type = container;
        notice->info->name = "pet" + std::to_string(guid);
        // Goes through the real notice handler, so the pet is filed as carried or in the warehouse
        // just as in the game.
        Pets().OnRecv_PetInfoNtf(*notice);
        const auto record = Pets().GetPetInfoByGUID(guid);
        ASSERT_NE(record, nullptr);
        // The notice is sent without a kind, so the kind is written into the manager's own record
        // afterwards.
        record->id = id;
    }
};

} // namespace PetCatalogueTest
