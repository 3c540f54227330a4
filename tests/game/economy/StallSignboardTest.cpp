// The stall signboard on a built name plate: what the stall manager's notices and marks write on the
// plate's stall line shows as the sign's sprite and name.

#include "framework/gui/CanvasRef.h"
#include "framework/gui/GUILabel.h"
#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/controls/GUIButton.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/economy/StallDataManager.h"
#include "game/role/RoleServices.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleName.h"
#include "game/world/WorldServices.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/Screen.h"
#include "platform/testkit/WorldDriver.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/framework/gui/FontTestSupport.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/role/RoleModelTestSupport.h"
#include "tests/game/role/RoleTestSupport.h"

namespace RoleModelTesting
{
namespace
{

using CorvaGame::StallDataManager;
using CorvaGame::TopName;

constexpr uint64_t Self = 4294967297ull;
constexpr uint64_t Seller = 4294967400ull;

// The kernel's modules (the bus among them) are made with the resource module of the fixture.
class StallSignboardTest : private CorvaTest::KernelModulesFirst, public RoleModelFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleModelFixture::SetUp());
        ASSERT_TRUE(CorvaTest::StartFramework(harness));
        CorvaTest::AddFontRows();
        CorvaFramework::SetTextElementServices(&fonts);
        StallDataManager::ResetInstanceForTests();
        // The stall manager finds the seller through the role manager.
        CorvaGame::RegisterWorldServices();
        CorvaGame::RegisterRoleServices();
        CorvaGame::Client::Instance().OnInitialization();
        ASSERT_NE(CorvaGame::Managers::Role(), nullptr);
        // The plates' sub-state and clicks go to the stall manager as the game registers them.
        CorvaGame::RegisterStallServices();
        auto* bus = CorvaFramework::Modules::Message();
        ASSERT_NE(bus, nullptr);
        for (int32_t id : WindowIds())
        {
            bus->Register(id, CorvaFramework::OnMessage(this, &StallSignboardTest::OnWindow));
        }
    }
    void TearDown() override
    {
        if (auto* bus = CorvaFramework::Modules::Message())
        {
            for (int32_t id : WindowIds())
            {
                bus->UnRegister(id, CorvaFramework::OnMessage(this, &StallSignboardTest::OnWindow));
            }
        }
        CorvaGame::RoleNameStallHooks::Current() = {};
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
        CorvaTest::UnregisterKernelModules();
        CorvaFramework::SetTextElementServices(nullptr);
        CorvaTest::ClearFontRows();
    }

    static StallDataManager& Stall() { return StallDataManager::Instance(); }

    // A seller whose model and plate are built, appearing with that stall state.
    Role* BuiltSeller(int32_t stall = 0)
    {
        Role* role = CorvaGame::Managers::Role()->CreateRole(eRoleType::Player, Seller);
        if (stall != 0)
        {
            role->Attribute()->Set(CorvaGame::RoleAttribute::role_attr::role_stall, stall);
        }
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

    static std::vector<int32_t> WindowIds()
    {
        return {static_cast<int32_t>(CorvaGame::NOTIFY::OpenWnd),
                static_cast<int32_t>(CorvaGame::GM::ShowWnd)};
    }

    // The window messages the stall manager raised, as "OpenWnd StallQueryUI" (opened) or "ShowWnd …"
    // (told to an open window).
    void OnWindow(const CorvaFramework::BaseMessage& message)
    {
        const char* kind =
            message.ID() == static_cast<int32_t>(CorvaGame::NOTIFY::OpenWnd) ? "OpenWnd " : "ShowWnd ";
        windows.push_back(kind + message.Get<std::string>(0));
    }
    // Those raised so far, once a frame has let the bus deliver its queue.
    std::vector<std::string> TakeWindows()
    {
        Step();
        return std::exchange(windows, {});
    }

    // The stall query's answer for the seller, as the server sends it after a click.
    static void AnswerQuery()
    {
        auto answer = NetworkProtocol::TradeStallQueryNtf::Create();
        answer->player_guid = Seller;
        answer->stall_name = "Fine goods";
        Stall().OnRev_StallQueryNtf(*answer);
    }

    // The sign's button as the plate shows it.
    static std::shared_ptr<CorvaFramework::GUIButton> SignOf(Role* role)
    {
        return std::dynamic_pointer_cast<CorvaFramework::GUIButton>(role->Name()->TopElement(TopName::Stall));
    }

    CorvaTest::InstantFonts fonts;
    std::vector<std::string> windows;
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

// A seller who appears with an open stall shows the mark the stall manager keeps for it: none, looked at,
// or followed; a click on the sign asks the stall manager about that role, whose answer then opens the
// stall's window, where an answer nobody clicked for only tells an open window.
TEST_F(StallSignboardTest, AnAppearingSellersSignShowsTheStallManagersMarkAndItsClickOpensTheStall)
{
    struct Case
    {
        const char* what;
        std::function<void()> mark;
        const char* sprite;
    };
    const std::vector<Case> cases = {
        {"never looked at", [] {}, "1800201220"},
        {"looked at before it left",
         [this]
         {
             AnswerQuery();
             TakeWindows();
         },
         "1800201222"},
        {"followed", [] { Stall().AddSpecialFocusPlayerGuid(Seller); }, "1800201221"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.mark();
        Role* seller = BuiltSeller(2);
        const Sign sign = Read(seller);
        EXPECT_TRUE(sign.visible);
        EXPECT_EQ(sign.sprite, c.sprite);
        CorvaGame::Managers::Role()->DeleteRole(Seller);
        Step();
    }

    Stall().RemoveSpecialFocusPlayerGuid(Seller);
    Role* seller = BuiltSeller(2);
    AnswerQuery();
    EXPECT_EQ(TakeWindows(), (std::vector<std::string>{"ShowWnd StallQueryUI"}))
        << "no click: no window opens";
    ASSERT_NE(SignOf(seller), nullptr);
    SignOf(seller)->ButtonComponent()->onClick.Invoke();
    AnswerQuery();
    EXPECT_EQ(TakeWindows(), (std::vector<std::string>{"OpenWnd StallQueryUI"}));
}

// The stall canvas takes the own role's role camera as the camera element makes and places it; a tap on
// a sign away from the screen centre, seen through that camera, is the click that reaches the stall
// manager: the own sign opens the own stall, the seller's the seller's once the answer comes.
TEST_F(StallSignboardTest, ATapOnAStallSignOffCentreThroughTheOwnRoleCameraReachesTheStallManager)
{
    Platform::Engine::Screen::SetResolution(1280, 720);
    Role* own = CorvaGame::Managers::Role()->CreateSelf(eRoleType::Player, Self);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own->Camera(), nullptr);
    own->Camera()->OnMoveCamera({0.0f, 0.0f});
    own->Attribute()->Set(CorvaGame::RoleAttribute::role_attr::role_stall, 2);
    own->Data()->SetIsLimitVisible(true);
    own->Data()->SetNickName("Me");
    own->Model()->SetModel(1);
    ASSERT_TRUE(RoleUntil(own, [&] { return own->Name()->IsInit() && own->Name()->QueuedCount() == 0; }));
    Role* seller = BuiltSeller(2);
    seller->Model()->SetLocalPositionXZ(4.0f, -1.5f);
    for (int i = 0; i < 2; ++i)
    {
        own->Update();
        seller->Update();
        Step();
    }
    auto* canvas = CorvaGame::RoleNamePlates::Current()
                       .m_TopCanvas.at(TopName::Stall)
                       ->Canvas()
                       ->Go()
                       ->GetComponent<Platform::Engine::Canvas>();
    ASSERT_EQ(canvas->WorldCamera(), own->Camera()->RoleCam());
    // A sign takes its sprite's size, which no atlas of this test gives: the size a sprite would, set again
    // before each tap since a new mark sets the sprite again.
    const auto pointOf = [](Role* role)
    {
        Platform::Engine::RectTransform& rect = *SignOf(role)->MainGo()->Go()->GetRectTransform();
        rect.SetSizeDelta({120.0f, 48.0f});
        return Platform::Engine::RectTransformUtility::ScreenPointOf(rect);
    };
    ASSERT_NE(SignOf(seller), nullptr);
    ASSERT_NE(SignOf(own), nullptr);
    const Platform::Engine::Vector2 sellerPoint = pointOf(seller);
    EXPECT_GT((sellerPoint - Platform::Engine::Vector2{640.0f, 360.0f}).magnitude(), 250.0f);
    for (const auto& point : {sellerPoint, pointOf(own)})
    {
        ASSERT_TRUE(point.x > 0.0f && point.x < 1280.0f && point.y > 0.0f && point.y < 720.0f);
    }

    // Beside the signs: nothing is asked, so the answer opens nothing.
    Platform::Testkit::WorldDriver::Tap({sellerPoint.x, sellerPoint.y - 150.0f});
    AnswerQuery();
    EXPECT_EQ(TakeWindows(), (std::vector<std::string>{"ShowWnd StallQueryUI"}));
    Platform::Testkit::WorldDriver::Tap(pointOf(own));
    EXPECT_EQ(TakeWindows(), (std::vector<std::string>{"OpenWnd StallUI"}));
    Platform::Testkit::WorldDriver::Tap(pointOf(seller));
    EXPECT_TRUE(TakeWindows().empty());
    AnswerQuery();
    EXPECT_EQ(TakeWindows(), (std::vector<std::string>{"OpenWnd StallQueryUI"}));
}

} // namespace
} // namespace RoleModelTesting
