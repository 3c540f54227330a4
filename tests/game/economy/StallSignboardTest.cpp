// The stall signboard on a built name plate: what the stall manager's notices and marks write on the
// plate's stall line shows as the sign's sprite and name.

#include "framework/gui/GUILabel.h"
#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/controls/GUIButton.h"
#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/economy/StallDataManager.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleName.h"
#include "game/role/RoleServices.h"
#include "game/world/WorldServices.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/framework/gui/FontTestSupport.h"
#include "tests/game/role/RoleModelTestSupport.h"
#include "tests/game/role/RoleTestSupport.h"

namespace RoleModelTesting
{
namespace
{

using CorvaGame::StallDataManager;
using CorvaGame::TopName;

constexpr uint64_t Seller = 4294967400ull;

class StallSignboardTest : public RoleModelFixture
{
protected:
    void SetUp() override
    {
        RoleModelFixture::SetUp();
        CorvaTest::AddFontRows();
        CorvaFramework::SetTextElementServices(&fonts);
        StallDataManager::ResetInstanceForTests();
        // The stall manager finds the seller through the role manager.
        CorvaGame::RegisterWorldServices();
        CorvaGame::RegisterRoleServices();
        CorvaGame::Client::Instance().OnInitialization();
        ASSERT_NE(CorvaGame::Managers::Role(), nullptr);
    }
    void TearDown() override
    {
        StallDataManager::ResetInstanceForTests();
        if (CorvaGame::RoleManager* manager = CorvaGame::Managers::Role())
        {
            manager->DeleteAllRole(false);
        }
        if (CorvaGame::Client::Exists())
        {
            CorvaGame::Client::Instance().Release();
        }
        CorvaGame::ManagerFactory::Unregister("CorvaGame.RoleManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
        RoleModelFixture::TearDown();
        CorvaFramework::SetTextElementServices(nullptr);
        CorvaTest::ClearFontRows();
    }

    static StallDataManager& Stall() { return StallDataManager::Instance(); }

    // A seller whose model and plate are built.
    Role* BuiltSeller()
    {
        Role* role = CorvaGame::Managers::Role()->CreateRole(eRoleType::Player, Seller);
        role->Data()->SetIsLimitVisible(true);
        role->Data()->SetNickName("Seller");
        role->Model()->SetModel(1);
        EXPECT_TRUE(
            RoleUntil(role, [&] { return role->Name()->IsInit() && role->Name()->QueuedCount() == 0; }));
        return role;
    }

    // Frames, updating the role as its manager does, until the condition holds.
    bool RoleUntil(Role* role, const std::function<bool()>& condition)
    {
        return StepUntil(
            [&]
            {
                role->Update();
                return condition();
            });
    }

    // The sign's sprite and name once the plate has applied what was queued.
    struct Sign
    {
        bool visible = false;
        std::string sprite;
        std::string name;
    };
    Sign Read(Role* role)
    {
        EXPECT_TRUE(RoleUntil(role, [&] { return role->Name()->QueuedCount() == 0; }));
        const auto sign =
            std::dynamic_pointer_cast<CorvaFramework::GUIButton>(role->Name()->TopElement(TopName::Stall));
        if (sign == nullptr)
        {
            return {false, "<no sign>", ""};
        }
        const auto label =
            std::dynamic_pointer_cast<CorvaFramework::GUILabel>(sign->FindChild("stallNameText", true));
        return {sign->Visible(), sign->GetButtonSpriteName().value_or("<none>"),
                label != nullptr ? label->TextString() : "<no label>"};
    }

    CorvaTest::InstantFonts fonts;
};

TEST_F(StallSignboardTest, TheStallNoticesAndMarksShowOnTheSellersPlate)
{
    Role* seller = BuiltSeller();

    auto opened = NetworkProtocol::TradeStallNtf::Create();
    opened->player_guid = Seller;
    opened->stall_name = "Fine goods";
    Stall().OnRev_StallNtf(*opened);
    Sign sign = Read(seller);
    EXPECT_TRUE(sign.visible);
    EXPECT_EQ(sign.sprite, "1800201220") << "an open stall nobody has looked at: the ordinary sign";
    EXPECT_EQ(sign.name, "Fine goods");

    // Looking at the stall marks it as looked at ("3_1"); the name stays.
    auto looked = NetworkProtocol::TradeStallQueryNtf::Create();
    looked->player_guid = Seller;
    looked->stall_name = "Fine goods";
    Stall().OnRev_StallQueryNtf(*looked);
    sign = Read(seller);
    EXPECT_TRUE(sign.visible);
    EXPECT_EQ(sign.sprite, "1800201222");
    EXPECT_EQ(sign.name, "Fine goods");

    // Following it ("3_2"), and no longer following it (back to looked at).
    Stall().AddSpecialFocusPlayerGuid(Seller);
    EXPECT_EQ(Read(seller).sprite, "1800201221");
    Stall().RemoveSpecialFocusPlayerGuid(Seller);
    EXPECT_EQ(Read(seller).sprite, "1800201222");

    // A renamed stall keeps the looked-at mark in its "2_" text.
    opened->stall_name = "Better <b>goods";
    Stall().OnRev_StallNtf(*opened);
    sign = Read(seller);
    EXPECT_EQ(sign.sprite, "1800201222");
    EXPECT_EQ(sign.name, "Better \xEF\xBC\x9C"
                         "b\xEF\xBC\x9Egoods")
        << "the server's name is shown as text, never as mark-up";
}

} // namespace
} // namespace RoleModelTesting
