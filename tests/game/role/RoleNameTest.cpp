// The name plate over real models: the per-frame budget that plates share, fight actors outside it, the
// name colours and titles, chat slots and bubble sizes, the countdown text and the layout.

#include "tests/game/role/RoleModelTestSupport.h"
#include "tests/game/role/RoleTestSupport.h"

#include "framework/base/ClassState.h"
#include "framework/gui/CanvasRef.h"
#include "framework/resource/GameObjectPool.h"
#include "game/role/RoleName.h"
#include "game/role/ShareObjectUtility.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/presentation.h"

#include <algorithm>

namespace RoleModelTesting
{
namespace
{

using CorvaGame::RoleName;
using CorvaGame::TopName;
using Platform::Engine::Color;
using Platform::Engine::Color32;
using Platform::Engine::Text;
using Platform::Engine::Vector3;

class RoleNameTest : public RoleModelFixture
{
protected:
    void TearDown() override
    {
        titleDataPool::Instance().Clear();
        GameColorDataPool::Instance().Clear();
        RoleModelFixture::TearDown();
    }

    // A role with a loaded model whose plate has applied everything it queued.
    Role* Built(eRoleType type, uint64_t guid, const std::string& nick)
    {
        Role* role = Add(type, guid);
        role->Data()->SetNickName(nick);
        role->Model()->SetModel(1);
        EXPECT_TRUE(FrameUntil([&] { return role->Model()->ModelCompleted(); }));
        EXPECT_TRUE(FrameUntil([&] { return role->Name()->IsInit() && role->Name()->QueuedCount() == 0; }));
        return role;
    }

    static size_t Queued(const std::vector<Role*>& plates)
    {
        size_t n = 0;
        for (Role* role : plates)
        {
            n += role->Name()->QueuedCount();
        }
        return n;
    }

    static Text* TextOf(const std::shared_ptr<CorvaFramework::CGameObject>& object)
    {
        return object != nullptr ? object->GetComponent<Text>() : nullptr;
    }

    static Color32 Rgb(Color c) { return Color32(c); }
};

TEST_F(RoleNameTest, TwelvePlatesShareTenRecordsAFrameAndFightActorsStayOutside)
{
    Role* firstActor = Built(eRoleType::Actor, 9001, "A1");
    std::vector<Role*> plates;
    for (uint64_t i = 0; i < 12; ++i)
    {
        plates.push_back(Built(eRoleType::Npc, 0x3000000000000001ull + i, "N" + std::to_string(i)));
    }
    Role* lastActor = Built(eRoleType::Actor, 9002, "A2");
    for (Role* role : plates)
    {
        role->Name()->SetNameColorByPkValue(50);
    }
    for (Role* actor : {firstActor, lastActor})
    {
        for (int i = 0; i < 15; ++i)
        {
            actor->Name()->SetNameColorByPkValue(i);
        }
    }
    Frame();
    EXPECT_EQ(Queued(plates), 2u) << "ten of twelve in the first frame";
    EXPECT_EQ(firstActor->Name()->QueuedCount(), 0u) << "an actor applies its whole queue";
    EXPECT_EQ(lastActor->Name()->QueuedCount(), 0u) << "even when the budget is spent";
    EXPECT_EQ(plates.back()->Name()->QueuedCount(), 1u) << "plates are served in update order";
    Frame();
    EXPECT_EQ(Queued(plates), 0u);
    EXPECT_EQ(Rgb(TextOf(plates.back()->Name()->NameObject())->GetColor()), Color32(0, 228, 255, 255));
}

TEST_F(RoleNameTest, ABuiltPlateLogsOnceAndEscapesTheName)
{
    Role* role = Built(eRoleType::Npc, 3458764513820540929ull, "Guide");
    role->Data()->SetNickName("<b>#IMAGE1#");
    Frame();
    size_t built = 0;
    for (const auto& line : log.Lines())
    {
        built += line.text == "RoleName: 3458764513820540929 plate Guide" ? 1 : 0;
    }
    EXPECT_EQ(built, 1u);
    EXPECT_EQ(TextOf(role->Name()->NameObject())->GetText(), "\xEF\xBC\x9C"
                                                             "b\xEF\xBC\x9E\xEF\xBC\x83IMAGE1\xEF\xBC\x83");
    EXPECT_EQ(role->Name()->NameObject()->Go()->Name(), "<b>#IMAGE1#_name");
}

TEST_F(RoleNameTest, MissingSettingRowsAreLoggedOnceAndReadZero)
{
    Built(eRoleType::Npc, 0x3000000000000001ull, "One");
    Built(eRoleType::Npc, 0x3000000000000002ull, "Two");
    size_t warnings = 0;
    for (const auto& line : log.Lines())
    {
        warnings += line.text.rfind("RoleName: setting row", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(warnings, 4u) << "one for each of the four rows, not per plate";
    EXPECT_EQ(CorvaGame::RoleNamePlates::Current().numSizeScale, 0.0f);
}

TEST_F(RoleNameTest, OutsideTheLimitOnlyDanceAndStallWait)
{
    Role* player = Add(eRoleType::Player, 4294967298ull);
    RoleName* plate = player->Name();
    ASSERT_FALSE(player->Data()->IsLimitVisible());
    EXPECT_EQ(plate->QueuedCount(), 0u) << "no build is queued outside the limit";
    plate->SetName("Wanderer");
    plate->SetTop(TopName::Team, "lead", {});
    plate->SetTop(TopName::Stall, "1", {});
    plate->SetTop(TopName::Dance, "#IMAGE1#", {});
    EXPECT_EQ(plate->QueuedCount(), 2u);
}

TEST_F(RoleNameTest, ClearingPlatesGivesTheirCanvasReferencesBack)
{
    Role* built = Built(eRoleType::Npc, 0x3000000000000001ull, "Built");
    Role* never = Add(eRoleType::Player, 4294967298ull);
    auto& plates = CorvaGame::RoleNamePlates::Current();
    const auto names = plates.m_Canvas;
    const auto stall = plates.m_TopCanvas.at(TopName::Stall);
    const auto team = plates.m_TopCanvas.at(TopName::Team);
    ASSERT_EQ(names->RefCount(), 3) << "the handle's own and one per plate";
    never->Clear();
    EXPECT_EQ(names->RefCount(), 3) << "a plate never built gives back only its stall reference";
    EXPECT_EQ(stall->RefCount(), 2);
    EXPECT_EQ(team->RefCount(), 3);
    built->Clear();
    EXPECT_EQ(names->RefCount(), 2);
    EXPECT_EQ(team->RefCount(), 2);
    EXPECT_EQ(stall->RefCount(), 1);
    EXPECT_FALSE(stall->Canvas()->Go()->GetComponent<Platform::Engine::Canvas>()->Enabled())
        << "the last plate's release switches the canvas off";
}

TEST_F(RoleNameTest, TheNamePoolWarmsUpOnQuietFramesAndTakesClearedNamesBack)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Pooled");
    auto& plates = CorvaGame::RoleNamePlates::Current();
    ASSERT_NE(plates.namePool, nullptr);
    Platform::Engine::SceneObject* go = role->Name()->NameObject()->Go();
    ASSERT_TRUE(plates.namePool->Owns(*go)) << "the name object comes from the pool";
    EXPECT_EQ(plates.namePool->Count(), 1);
    EXPECT_EQ(plates.namePool->IdleCount(), 9u);
    EXPECT_GT(plates.rolenamepoolCnt, 10) << "warmed up on the frames the plate was built in";
    for (int i = 0; i < 100; ++i)
    {
        Frame();
    }
    EXPECT_EQ(plates.rolenamepoolCnt, 100) << "the warm-up stops once past 99";
    EXPECT_EQ(plates.namePool->IdleCount(), 9u) << "a warm-up take is given back at once";
    role->Clear();
    EXPECT_EQ(plates.namePool->Count(), 0);
    EXPECT_EQ(plates.namePool->IdleCount(), 10u);
    EXPECT_FALSE(go->ActiveSelf()) << "idle under the pool's root";
}

TEST(RoleNameRecords, PoolKeepsAHundred)
{
    std::vector<std::shared_ptr<CorvaGame::RoleNameData>> taken;
    for (int i = 0; i < 150; ++i)
    {
        taken.push_back(CorvaGame::RoleNameData::Create());
    }
    taken.front()->type = CorvaGame::RoleNameDataType::Name;
    taken.front()->value = "kept";
    const auto first = taken.front();
    for (auto& record : taken)
    {
        CorvaGame::RoleNameData::Delete(std::move(record));
    }
    EXPECT_EQ(CorvaGame::RoleNameData::PooledCount(), 100);
    EXPECT_EQ(first->type, CorvaGame::RoleNameDataType::None) << "a returned record has no type";
    EXPECT_EQ(first->value, "kept") << "its other fields stay for the next setter to fill";
    auto again = CorvaGame::RoleNameData::Create();
    CorvaGame::RoleNameData::Delete(again);
    EXPECT_THROW(CorvaGame::RoleNameData::Delete(again), std::logic_error);
    CorvaFramework::ClassState::ResetAll();
}

TEST(RoleNameManagerTest, WithoutAScriptTheOffsetsStayEmptyAndTheDanceMarkStays)
{
    CorvaGame::RoleNameManager& manager = CorvaGame::RoleNameManager::Instance();
    float off = 7.0f;
    EXPECT_FALSE(manager.GetRoleNameOffByModel(1, off));
    EXPECT_EQ(off, 7.0f);
    EXPECT_EQ(manager.GetDanceSpName(), "#IMAGE3408500000#");
    EXPECT_EQ(manager.GetFightName(), "") << "asked again on the next call";
    manager.Clear();
}

TEST(RoleNameColors, PkBands)
{
    const struct
    {
        int32_t pk;
        Color32 colour;
    } cases[] = {{0, {0, 255, 0, 255}},     {49, {0, 255, 240, 255}},   {50, {0, 228, 255, 255}},
                 {9998, {0, 78, 255, 255}}, {9999, {0, 255, 0, 255}},   {-1, {252, 166, 209, 255}},
                 {-9998, {255, 6, 0, 255}}, {-9999, {0, 78, 255, 255}}, {-2147483647 - 1, {0, 78, 255, 255}}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(Color32(RoleName::GetNameColor(c.pk)), c.colour) << c.pk;
    }
}

TEST(RoleNameColors, HexTitleIndexAndLinkGrades)
{
    const Color half = RoleName::HexToColor("FF000080");
    EXPECT_EQ(Color32(half), Color32(255, 0, 0, 128));
    EXPECT_EQ(Color32(RoleName::HexToColor("00FF00")), Color32(0, 255, 0, 255));
    Color colour;
    EXPECT_FALSE(RoleName::TitleColor(0, colour)) << "index 0 reads the title row";
    ASSERT_TRUE(RoleName::TitleColor(3, colour));
    EXPECT_EQ(Color32(colour), Color32(66, 177, 240, 255));
    ASSERT_TRUE(RoleName::TitleColor(6, colour));
    EXPECT_EQ(Color32(colour), Color32(0, 255, 0, 255));

    using EObjType = CorvaGame::ShareObjectUtility::EObjType;
    const auto guid = [](EObjType type) { return std::to_string((static_cast<uint64_t>(type) << 60) | 7u); };
    const std::string item = guid(EObjType::E_OBJ_ITEM);
    const std::string pet = guid(EObjType::E_OBJ_PET);
    const struct
    {
        std::string link;
        int32_t type;
    } cases[] = {{"<ITEMGRADE:3>ITEMGUID:" + item + ",1", 3},
                 {"<ITEMGRADE:4>ITEMGUID:" + pet + ",1", 24},
                 {"<ITEMGRADE:x>ITEMGUID:" + item + ",1", 0},
                 {"<ITEMGRADE:3>ITEMGUID:" + item, 0},
                 {"<ITEMGRADE:3>ITEMGUID:99,1", 0},
                 {"", 0},
                 {"no guid", 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(RoleName::GetItemType(c.link), c.type) << c.link;
    }
}

TEST_F(RoleNameTest, TitlesByTheirRowsSite)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Guide");
    RoleName* plate = role->Name();
    auto row = [](uint16_t id, uint8_t site, uint64_t pic)
    {
        auto r = std::make_shared<::title>();
        r->Id = id;
        r->Site = site;
        r->Pic = pic;
        r->Color = "FF0000";
        titleDataPool::Instance().Add(id, r);
    };
    row(1, 1, 0);
    row(2, 1, 77);
    row(3, 2, 0);
    row(4, 0, 0);
    const struct
    {
        const char* name;
        uint16_t id;
        std::string head;
        Color32 headColour;
        bool headShown;
        std::string foot;
        bool hasTitle;
    } cases[] = {
        {"head text in the row's colour", 1, "Hero", {255, 0, 0, 255}, true, "", false},
        {"head sprite in white", 2, "#IMAGE77#", {255, 255, 255, 255}, true, "", false},
        {"foot text, the head emptied", 3, "", {255, 255, 255, 255}, false, "Hero", true},
        {"hidden: both emptied", 4, "", {255, 255, 255, 255}, false, "", false},
    };
    for (const auto& c : cases)
    {
        plate->SetTitleId(c.id, "Hero");
        Frame();
        const auto head = plate->TopObject(TopName::HeadTitle);
        ASSERT_NE(head, nullptr) << c.name;
        EXPECT_EQ(head->Go()->ActiveSelf(), c.headShown) << c.name;
        EXPECT_EQ(TextOf(head)->GetText(), c.head) << c.name;
        EXPECT_EQ(Color32(TextOf(head)->GetColor()), c.headColour) << c.name;
        EXPECT_EQ(TextOf(plate->TitleObject())->GetText(), c.foot) << c.name;
        EXPECT_EQ(plate->HasTitle(), c.hasTitle) << c.name;
    }
}

TEST_F(RoleNameTest, AnNpcTakesItsTitleFromItsRow)
{
    auto npc = std::make_shared<::npc>();
    npc->Nickname = "Smith";
    npc->Extra1 = 2;
    npcDataPool::Instance().Add(5, npc);
    Role* role = Add(eRoleType::Npc, 0x3000000000000001ull);
    role->SetTemplateID(5);
    role->Data()->SetNickName("Guide");
    role->Model()->SetModel(1);
    ASSERT_TRUE(FrameUntil([&] { return role->Name()->IsInit() && role->Name()->QueuedCount() == 0; }));
    role->Name()->OnNpcAppear(*NetworkProtocol::NPCAppearNtf::Create());
    Frame();
    EXPECT_TRUE(role->Name()->HasTitle());
    EXPECT_EQ(TextOf(role->Name()->TitleObject())->GetText(), "Smith");
    EXPECT_EQ(Rgb(TextOf(role->Name()->TitleObject())->GetColor()), Color32(70, 220, 95, 255));
    EXPECT_EQ(role->Name()->TopObject(TopName::Npc), nullptr) << "no sprite of that logo";
}

TEST_F(RoleNameTest, ChatsFillThreeSlotsThenReuseTheFaintest)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Talker");
    RoleName* plate = role->Name();
    for (const char* chat : {"one", "two", "three"})
    {
        plate->SetChat(chat);
        Frame();
    }
    std::vector<std::string> texts;
    for (TopName slot : {TopName::Chat1, TopName::Chat2, TopName::Chat3})
    {
        const auto bubble = plate->TopObject(slot);
        ASSERT_NE(bubble, nullptr);
        texts.push_back(
            bubble->FindChild(RoleName::chatTextKey)->GetSceneObject().GetComponent<Text>()->GetText());
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "three", "two"}));

    const float alphas[] = {0.9f, 0.2f, 0.5f};
    for (int i = 0; i < 3; ++i)
    {
        plate->TopObject(static_cast<TopName>(static_cast<int>(TopName::Chat1) + i))
            ->Go()
            ->GetComponent<Platform::Engine::CanvasGroup>()
            ->SetAlpha(alphas[i]);
    }
    plate->SetChat("four");
    Frame();
    EXPECT_EQ(plate->TopObject(TopName::Chat2)
                  ->FindChild(RoleName::chatTextKey)
                  ->GetSceneObject()
                  .GetComponent<Text>()
                  ->GetText(),
              "four");
    EXPECT_EQ(plate->ChatSlots()[2], TopName::Chat2);
}

TEST_F(RoleNameTest, BubbleWidthIsCappedAt276)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Talker");
    role->Name()->SetChat(std::string(200, 'w'));
    Frame();
    const auto bubble = role->Name()->TopObject(role->Name()->ChatSlots()[2]);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->Go()->GetRectTransform()->SizeDelta().x, 276.0f);

    const RoleName::ChatSize small = RoleName::ChatBubbleSize(40.0f, 38.0f, 32);
    EXPECT_EQ(small.textWidth, 40.0f);
    EXPECT_EQ(small.bubble.x, 60.0f);
    EXPECT_EQ(small.bubble.y, 58.0f);
}

TEST_F(RoleNameTest, CountdownAndStallSigns)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Keeper");
    RoleName* plate = role->Name();
    plate->SetTop(TopName::CountDown, "4294967298_3725", {});
    Frame();
    const auto sign = plate->TopObject(TopName::CountDown);
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(plate->CountDownTimerKey().empty());
    EXPECT_EQ(sign->FindChild("CountDownText")->GetSceneObject().GetComponent<Text>()->GetText(), "01:02:05");
    EXPECT_TRUE(sign->FindChild("FightSprite")->GetSceneObject().ActiveSelf()) << "another role's countdown";
    Role* own = Add(eRoleType::Player, 4294967297ull, true);
    own->Data()->SetIsLimitVisible(true);
    own->Data()->SetNickName("Self");
    own->Model()->SetModel(1);
    ASSERT_TRUE(FrameUntil([&] { return own->Name()->IsInit() && own->Name()->QueuedCount() == 0; }));
    CorvaTest::TestRoleRegistry registry;
    registry.selfId = own->ID();
    CorvaGame::IRoleRegistry::Install(&registry);
    own->Name()->SetTop(TopName::CountDown, "4294967297_-3", {});
    Frame();
    CorvaGame::IRoleRegistry::Uninstall(&registry);
    const auto ownSign = own->Name()->TopObject(TopName::CountDown);
    ASSERT_NE(ownSign, nullptr);
    EXPECT_FALSE(ownSign->FindChild("FightSprite")->GetSceneObject().ActiveSelf())
        << "the own role's countdown";
    EXPECT_EQ(ownSign->FindChild("CountDownText")->GetSceneObject().GetComponent<Text>()->GetText(),
              "00:00:00");
    plate->SetTop(TopName::CountDown, "0_x", {});
    Frame();
    EXPECT_EQ(sign->FindChild("CountDownText")->GetSceneObject().GetComponent<Text>()->GetText(), "01:02:05")
        << "unreadable seconds leave the text";

    const struct
    {
        const char* value;
        bool shown;
        const char* label;
    } stalls[] = {{"1", true, "\xE5\x87\x86\xE5\xA4\x87\xE6\x91\x86\xE6\x91\x8A"},
                  {"2_1_Fine <b>goods", true,
                   "Fine \xEF\xBC\x9C"
                   "b\xEF\xBC\x9Egoods"},
                  {"3_2", true,
                   "Fine \xEF\xBC\x9C"
                   "b\xEF\xBC\x9Egoods"},
                  {"0", false,
                   "Fine \xEF\xBC\x9C"
                   "b\xEF\xBC\x9Egoods"}};
    for (const auto& c : stalls)
    {
        plate->SetTop(TopName::Stall, c.value, {});
        Frame();
        const auto stall = plate->TopObject(TopName::Stall);
        ASSERT_NE(stall, nullptr) << c.value;
        EXPECT_EQ(stall->Go()->ActiveSelf(), c.shown) << c.value;
        EXPECT_EQ(stall->FindChild("stallNameText")->GetSceneObject().GetComponent<Text>()->GetText(),
                  c.label)
            << c.value;
    }
}

TEST(RoleNameItems, CountdownText)
{
    const struct
    {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {3725, "01:02:05"}, {0, "00:00:00"}, {-5, "00:00:00"}, {59, "00:00:59"}, {360000, "100:00:00"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(RoleName::GetTimeString(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(RoleNameTest, LayoutWithAndWithoutATitle)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Walker");
    RoleName* plate = role->Name();
    const Vector3 at{1.0f, 0.0f, 2.0f};
    role->Model()->SetLocalPosition(at);
    const Vector3 P = RoleName::GetPositionByModel(at);
    const auto near = [](Vector3 a, Vector3 b)
    { return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < 1e-4f; };
    const Vector3 bare = plate->NameObject()->GetTransform()->Position();
    EXPECT_TRUE(near(bare, P + Vector3{0.0f, 0.155f, -0.27f})) << bare.x << "," << bare.y << "," << bare.z;

    plate->SetTitleName("Captain", 1);
    Frame();
    ASSERT_TRUE(plate->HasTitle());
    const auto& footTitle = *plate->TitleObject();
    const float full = (footTitle.Go()->GetRectTransform()->SizeDelta().y + 12.0f) *
                       footTitle.GetTransform()->LossyScale().y;
    const Vector3 named = plate->NameObject()->GetTransform()->Position();
    EXPECT_TRUE(near(named, bare - Vector3{0.0f, full + 0.35f, 0.0f})) << named.y << " vs " << bare.y;
}

} // namespace
} // namespace RoleModelTesting
