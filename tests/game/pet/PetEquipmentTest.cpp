// Pet equipment lists from the bag and the equipment table, the ornament a pet kind takes from the
// scripts' ornament configuration (real LuaJIT), the ornament a pet wears and the effect node of a model.

#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/lua/ScriptPackFixture.h"
#include "tests/game/pet/PetEquipmentTestSupport.h"

#include <gmock/gmock.h>

namespace PetCatalogueTest
{
namespace
{

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The ornament configuration: a pet key name and a field name to the field's text, nil when the pet
// has no entry.
const char* kOrnaments = R"lua(MainUI = MainUI or {}
local entries = {
  Cat = { Item_KeyName1 = "CatBell", Effect1 = "fx_cat_bell" },
  Mute = { Item_KeyName1 = "" },
}
function MainUI.GetPetOrnamentsInfoByKeyName(keyName, field)
  local entry = entries[keyName]
  return entry and entry[field]
end
)lua";

// The unscoped enum lets these ids pass as uint16_t arguments and compare directly with the ids in
// a result list. Ids and levels disagree on order: sorted by id alone the collars would run 200,
// 300, 310, 320, 330, while level then id gives 320, 200, 300, 330, 310.
enum : uint16_t
{
    CollarA = 310, // level 10
    CollarB = 300, // level 5
    CollarC = 200, // level 5
    CollarLow = 320,
    CollarMid = 330,
    CollarRowless = 340, // equipment row without an item row
    Armor = 400,
    PlayerRing = 410, // equipment kind 3 at site 1
    CatBell = 500,
    DogBone = 510,
    CatKind = 60,
    MuteKind = 61,
    UnknownKind = 62,
};

// Fixture that gives each test fresh table rows and managers. The script modules are not started
// by SetUp; a test that needs the ornament configuration calls StartScripts itself.
class PetEquipmentTest : public CorvaTest::ScriptPackTest
{
protected:
    void SetUp() override
    {
        ScriptPackTest::SetUp();
        rows = std::make_unique<PetCatalogueRows>();
        PetCatalogueRows::AddPetEquip(CollarA, 1, 10);
        PetCatalogueRows::AddPetEquip(CollarB, 1, 5);
        PetCatalogueRows::AddPetEquip(CollarC, 1, 5);
        PetCatalogueRows::AddPetEquip(CollarMid, 1, 7);
        PetCatalogueRows::AddPetEquip(CollarLow, 1, 1);
        PetCatalogueRows::AddPetEquip(Armor, 2, 1);
        // Shares site 1 with the collars and differs by its equipment kind, so a collar list that
        // contains it has ignored the kind.
        PetCatalogueRows::AddPetEquip(PlayerRing, 1, 1, {}, 3);
        PetCatalogueRows::AddPetEquip(CatBell, 4, 3, "CatBell");
        PetCatalogueRows::AddPetEquip(DogBone, 4, 2, "DogBone");
        // Built by hand because AddPetEquip would also add an item row, and the case needs an
        // equipment row whose item lookup finds nothing.
        auto rowless = std::make_shared<item_equip>();
        rowless->Id = CollarRowless;
        rowless->Type = PetDataManager::PET_EQUIP_TYPE;
        rowless->SubType = 1;
        item_equipDataPool::Instance().Add(rowless->Id, rowless);
        // Ornament lookups go from the pet kind to its row's KeyName and from there to the
        // configuration. UnknownKind gets no row, so its lookup ends at the first step.
        PetCatalogueRows::AddPetRow(CatKind, 1, [](pet& row) { row.KeyName = "Cat"; });
        PetCatalogueRows::AddPetRow(MuteKind, 1, [](pet& row) { row.KeyName = "Mute"; });
    }
    // Undoes the setup in reverse: rows and managers go first, then the kernel, then the module's
    // factory registration, and the base fixture last. In tests that never called StartScripts the
    // kernel pointer is null and resetting it does nothing.
    void TearDown() override
    {
        rows.reset();
        kernel.reset();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
        ScriptPackTest::TearDown();
    }

    // The script module with the ornament configuration loaded.
    void StartScripts()
    {
        // A failed ASSERT returns from StartScripts only, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to end the test as well. Main is empty here because the
        // configuration is loaded separately below.
        ASSERT_EQ(Pack({{"Script/Script/Main.lua", "function Main() end"}}), 0);
        // The factory has to be registered before the kernel modules start, since the module
        // fetched below is one of those they create.
        CorvaFramework::LuaModule::RegisterFactory();
        kernel = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
        ASSERT_NE(lua, nullptr);
        // The configuration text is loaded only once the module reports that it is running.
        ASSERT_TRUE(RunUntil([&] { return lua->IsRuning(); }, 30));
        ASSERT_TRUE(lua->LoadString(kOrnaments, "ornaments"));
    }

    // Guids of the bag items that fit the site. A null list becomes the single value 999999, a
    // guid no test uses, so a null result cannot pass for an empty one.
    static std::vector<uint64_t> Available(int32_t site, int32_t petId)
    {
        const auto list = Pets().GetAvailableEquip(site, petId, 1);
        return list != nullptr ? *list : std::vector<uint64_t>{999999};
    }
    // Ids of the catalogue items the bag lacks, with 9999 standing for a null list in the same
    // way.
    static std::vector<uint16_t> NotGained(int32_t site, int32_t petId)
    {
        const auto list = Pets().GetNotGainEquip(site, petId, 1);
        return list != nullptr ? *list : std::vector<uint16_t>{9999};
    }
    static PetDataManager& Pets() { return PetCatalogueRows::Pets(); }

    // Held by pointer so that it can be created after the base SetUp and destroyed before the base
    // TearDown.
    std::unique_ptr<PetCatalogueRows> rows;
    std::unique_ptr<CorvaTest::StartedKernelModules> kernel;
};

// With 6 usable slots, slots 0 to 5 count and slot 7 does not. Site 1 then offers guid 4 (level 5,
// id 200), guid 2 (level 5, id 300) and guid 1 (level 10), the id settling the tie at level 5. The
// ring in slot 4 is left out for its kind and the armor for its site.
TEST_F(PetEquipmentTest, ListsSortByItemLevelThenIdAndSkipWhatDoesNotFitTheSite)
{
    Pets().LoadAllPetEquipment();
    PetCatalogueRows::MakeBag(6);
    PetCatalogueRows::PutInBag(0, 1, CollarA);
    PetCatalogueRows::PutInBag(1, 2, CollarB);
    PetCatalogueRows::PutInBag(2, 3, Armor);
    PetCatalogueRows::PutInBag(3, 4, CollarC);
    PetCatalogueRows::PutInBag(4, 5, PlayerRing);
    PetCatalogueRows::PutInBag(7, 6, CollarLow); // beyond the usable slots

    EXPECT_THAT(Available(1, CatKind), ElementsAre(4u, 2u, 1u));
    // The high bytes of the site are not read.
    EXPECT_THAT(Available(0x101, CatKind), ElementsAre(4u, 2u, 1u));
    EXPECT_THAT(Available(2, CatKind), ElementsAre(3u));
    // The collar beyond the usable slots counts as missing; the row without an item row is skipped.
    EXPECT_THAT(NotGained(1, CatKind), ElementsAre(CollarLow, CollarMid));
    EXPECT_THAT(NotGained(2, CatKind), IsEmpty());
    // A site without a catalogue list has nothing missing.
    EXPECT_THAT(NotGained(5, CatKind), IsEmpty());
    // A usable count beyond the slot array reaches every slot and no further.
    PetCatalogueRows::MakeBag(INT32_MAX);
    // The second MakeBag changes the usable count but keeps the items. Guid 6 in slot 7 now counts
    // and leads the list with level 1.
    EXPECT_THAT(Available(1, CatKind), ElementsAre(6u, 4u, 2u, 1u));
}

// The catalogue is loaded, so the missing bag alone makes the results null. An existing bag with
// nothing to list gives an empty list instead.
TEST_F(PetEquipmentTest, WithoutABagBothListsAreNull)
{
    Pets().LoadAllPetEquipment();
    EXPECT_EQ(Pets().GetAvailableEquip(1, CatKind, 1), nullptr);
    EXPECT_EQ(Pets().GetNotGainEquip(1, CatKind, 1), nullptr);
}

// Item 350 is added after the first load with level 0, so a rebuilt catalogue would list it ahead
// of CollarLow. It stays absent after a second load and after Clear, and the five collars remain
// because the bag is empty.
TEST_F(PetEquipmentTest, TheCatalogueIsBuiltOnceAndOutlivesClear)
{
    PetCatalogueRows::MakeBag(4);
    Pets().LoadAllPetEquipment();
    PetCatalogueRows::AddPetEquip(350, 1, 0);
    Pets().LoadAllPetEquipment();
    Pets().Clear();
    EXPECT_THAT(NotGained(1, CatKind), ElementsAre(CollarLow, CollarC, CollarB, CollarMid, CollarA));
}

TEST_F(PetEquipmentTest, TheOrnamentSiteTakesOnlyThePetKindsConfiguredOrnament)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    Pets().LoadAllPetEquipment();
    EXPECT_EQ(Pets().GetPetOrnamentsItemByKeyName("Cat"), "CatBell");
    EXPECT_EQ(Pets().GetPetEffectIdByKeyName("Cat"), "fx_cat_bell");
    EXPECT_EQ(Pets().GetPetOrnamentsItemByKeyName("Nobody"), "");
    PetCatalogueRows::MakeBag(4);
    // Another ornament for the same site, present in every case below. It never appears in a
    // result, since a kind is matched to its configured item and not to the site alone.
    PetCatalogueRows::PutInBag(0, 7, DogBone);

    struct Case
    {
        const char* name;
        int32_t petId;
        bool ownsBell;
        std::vector<uint64_t> available;
        std::vector<uint16_t> missing;
    };
    // The order matters: the bell enters the bag at the second case and stays there, so the first
    // case has to run before it. The last two cases own the bell and still expect both lists
    // empty.
    const Case cases[] = {
        {"configured, not owned", CatKind, false, {}, {CatBell}},
        {"configured and owned", CatKind, true, {8}, {}},
        {"configured key empty", MuteKind, true, {}, {}},
        {"kind without rows", UnknownKind, true, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The lookup by guid keeps later cases from putting the same bell into slot 1 again.
        if (c.ownsBell && PetCatalogueRows::Items().GetItemInfoInBag(uint64_t{8}) == nullptr)
        {
            PetCatalogueRows::PutInBag(1, 8, CatBell);
        }
        EXPECT_EQ(Available(4, c.petId), c.available);
        EXPECT_EQ(NotGained(4, c.petId), c.missing);
    }
}

TEST_F(PetEquipmentTest, WithoutTheOrnamentFunctionNoOrnamentFits)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    // Removes the whole table after the configuration was loaded, so the module still runs but the
    // function it is asked for is gone. The lookups then answer empty text, and even the owned
    // bell fits no pet.
    ASSERT_TRUE(CorvaFramework::Modules::Script()->LoadString("MainUI = nil", "no ornaments"));
    Pets().LoadAllPetEquipment();
    PetCatalogueRows::MakeBag(4);
    PetCatalogueRows::PutInBag(0, 8, CatBell);
    EXPECT_EQ(Pets().GetPetEffectIdByKeyName("Cat"), "");
    EXPECT_THAT(Available(4, CatKind), IsEmpty());
    EXPECT_THAT(NotGained(4, CatKind), IsEmpty());
}

// Pet 21 wears a collar and the bell, and only the bell is reported. Pet 22 wears just a collar
// and gives 0. Pet 23 wears an ornament but sits in the warehouse, so it gives 0 too.
TEST_F(PetEquipmentTest, TheWornOrnamentIsFoundOnCarriedPetsOnly)
{
    log.Clear();
    PetCatalogueRows::AddPet(21, CatKind);
    PetCatalogueRows::AddPet(22, CatKind);
    PetCatalogueRows::AddPet(23, CatKind, 1);
    const container_type worn = container_type::container_type_pet_equip;
    PetCatalogueRows::PutItem(worn, 0, 31, CollarA, 21);
    PetCatalogueRows::PutItem(worn, 1, 32, CatBell, 21);
    PetCatalogueRows::PutItem(worn, 2, 33, CollarB, 22);
    PetCatalogueRows::PutItem(worn, 3, 34, DogBone, 23);

    EXPECT_EQ(Pets().IsPetWearOrnaments(uint64_t{21}), CatBell);
    // The text overload parses the guid, so "21" must answer the same as the number.
    EXPECT_EQ(Pets().IsPetWearOrnaments(std::optional<std::string>("21")), CatBell);
    EXPECT_EQ(Pets().IsPetWearOrnaments(uint64_t{22}), 0);
    EXPECT_EQ(Pets().IsPetWearOrnaments(uint64_t{23}), 0);
    EXPECT_FALSE(log.Contains("is not a GUID"));
    EXPECT_EQ(Pets().IsPetWearOrnaments(std::optional<std::string>("bell")), 0);
    EXPECT_EQ(Pets().IsPetWearOrnaments(std::optional<std::string>()), 0);
    EXPECT_TRUE(log.Contains("IsPetWearOrnaments: \"bell\" is not a GUID"));
    // Counts the warnings for text that is no guid: one for "bell" and one for the optional
    // without a value. The valid "21" adds none, as checked before those two calls.
    int warnings = 0;
    for (const auto& line : log.Lines())
    {
        warnings += line.kind == CorvaFramework::LogKind::Warning &&
                    line.text.find("is not a GUID") != std::string::npos;
    }
    EXPECT_EQ(warnings, 2);
}

// Model 70 has two Spine1 bones after a pelvis, and the earlier one in BoneData wins. Model 71 has
// a configuration without a Spine1 bone and model 72 has none at all; both fall back to "Bip001".
TEST_F(PetEquipmentTest, TheEffectNodeIsTheFirstSpine1Bone)
{
    const auto bone = [](eModelBoneType type, const char* path)
    {
        auto made = std::make_shared<ModelBone>();
        made->BoneType = type;
        made->NodePath = path;
        return made;
    };
    auto model = std::make_shared<ModelBoneConfig>();
    model->MathModelID = 70;
    model->BoneData = {bone(eModelBoneType::Pelvis, "root/pelvis"),
                       bone(eModelBoneType::Spine1, "root/spine_a"),
                       bone(eModelBoneType::Spine1, "root/spine_b")};
    ModelBoneConfigDataPool::Instance().Add(model->MathModelID, model);
    auto plain = std::make_shared<ModelBoneConfig>();
    plain->MathModelID = 71;
    plain->BoneData = {bone(eModelBoneType::Head, "root/head")};
    ModelBoneConfigDataPool::Instance().Add(plain->MathModelID, plain);

    EXPECT_EQ(PetDataManager::GetEffectMountNodeByModelId(70), "root/spine_a");
    EXPECT_EQ(PetDataManager::GetEffectMountNodeByModelId(71), "Bip001");
    EXPECT_EQ(PetDataManager::GetEffectMountNodeByModelId(72), "Bip001");
}

} // namespace
} // namespace PetCatalogueTest
