// The recommended auto-fight skill as a script sets it through "LD" in real LuaJIT: the pet manager picks
// the carried pet's manual skill of the highest grade and the fight manager's request reaches the
// loopback game server; a pet that is not carried, or has no skill list, sends nothing.

#include "tests/game/pet/PetRequestTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PetRequestTest
{
namespace
{

using Strings = std::vector<std::string>;

const uint64_t Carried = PetGuid(1);
const uint64_t Stranger = PetGuid(9);

void AddSkillRow(uint16_t id, uint8_t type, uint8_t grade)
{
    auto row = std::make_shared<skill>();
    row->Id = id;
    row->Type = type;
    row->SubType = grade;
    skillDataPool::Instance().Add(id, row);
}

class PetRecommendScriptTest : public CorvaTest::ScriptFaceFixture<PetFixture>
{
protected:
    std::optional<std::string> Recommend(uint64_t guid)
    {
        return Lua("LD.SetPetRecommendAutoSkill(uint64.new('" + std::to_string(guid) + "')) return 'done'");
    }
};

TEST_F(PetRecommendScriptTest, TheScriptSetsTheCarriedPetsHighestManualSkill)
{
    AddSkillRow(102, 1, 2);
    AddSkillRow(104, 1, 3);
    AddSkillRow(105, 2, 5); // passive: never chosen
    AddPet(Carried);
    auto automatic = self->Data()->GetAutoFightDate();
    ASSERT_NE(automatic, nullptr);
    automatic->auto_switch = true;
    automatic->skill_id = 7;

    EXPECT_EQ(Recommend(Stranger), "done");
    EXPECT_EQ(Recommend(Carried), "done") << "no skill list yet";
    EXPECT_EQ(Sent(), Strings{});

    auto notice = PetSkillListNtf::Create();
    notice->pet_guid = Carried;
    for (const uint16_t id : {102, 104, 105})
    {
        auto entry = SKILL_INFO::Create();
        entry->skill_id = id;
        notice->info.push_back(std::move(entry));
    }
    notice->num = static_cast<uint16_t>(notice->info.size());
    Pets().OnRecv_PetSkillListNtf(*notice);
    EXPECT_EQ(Recommend(Carried), "done");
    EXPECT_EQ(Sent(), Strings{"autoskill 1 7 104"});
}

} // namespace
} // namespace PetRequestTest
