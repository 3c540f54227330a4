// The name plate over real models: the per-frame budget that plates share, fight actors outside it, the
// name colours and titles, chat slots and bubble sizes, the countdown text and the layout.

#include "tests/game/app/PlayerLineCases.h"
#include "tests/game/role/RoleNameTestSupport.h"
#include "tests/game/role/RoleTestSupport.h"

#include "framework/base/ClassState.h"
#include "framework/gui/CanvasRef.h"
#include "framework/gui/GUILabel.h"
#include "framework/gui/GUIRichText.h"
#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/controls/GUIButton.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/resource/GameObjectPool.h"
#include "framework/text/Utf16.h"
#include "game/app/PlayerTextGate.h"
#include "game/role/base/ShareObjectUtility.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleName.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/CanvasRaycaster.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/presentation.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace RoleModelTesting
{
namespace
{

using Platform::Engine::Vector3;

// Twelve plates with one colour record each meet a budget of ten, so two records are left after
// the first frame and none after the second. The actors are created before and after the plates,
// which puts the last one behind a spent budget, and each gets fifteen calls, more than the whole
// budget.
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
    // The plate made last is updated last, so its record is one of the two that wait. Its colour
    // is therefore checked only after the second frame.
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
        // The line must carry the name the plate was built with. The later rename has already been
        // applied by the time the log is read, so a second line for the same plate would raise the
        // count.
        built += line.text == "RoleName: 3458764513820540929 plate Guide" ? 1 : 0;
    }
    EXPECT_EQ(built, 1u);
    // The brackets and number signs come out as other, three-byte characters, so the name can't
    // open a tag or an image. The literal is split before "b" because a hex escape takes in every
    // hex digit that follows, and b is one.
    EXPECT_EQ(TextOf(role->Name()->NameObject())->GetText(), "\xEF\xBC\x9C"
                                                             "b\xEF\xBC\x9E\xEF\xBC\x83IMAGE1\xEF\xBC\x83");
    // Only the shown text is escaped; the scene object keeps the raw nickname in its own name.
    EXPECT_EQ(role->Name()->NameObject()->Go()->Name(), "<b>#IMAGE1#_name");
}

// Two plates are built so that a warning given per plate would count eight instead of four.
// Calling rfind with position 0 tests for a prefix only and does not search the rest of the line.
TEST_F(RoleNameTest, MissingSettingRowsAreLoggedOnceAndReadZero)
{
    Built(eRoleType::Npc, 0x3000000000000001ull, "One");
    Role* two = Built(eRoleType::Npc, 0x3000000000000002ull, "Two");
    size_t warnings = 0;
    for (const auto& line : log.Lines())
    {
        warnings += line.text.rfind("RoleName: setting row", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(warnings, 4u) << "one for each of the four rows, not per plate";
    EXPECT_EQ(two->Name()->FlyTextSetting().numSizeScale, 0.0f);
}

// The role is added without being built or made visible, and no frame runs, so QueuedCount shows
// just what the setters let through. Of the four calls, the name and the team mark are dropped,
// and the stall and dance records stay.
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
    // The expected counts follow from here: the names' canvas starts at 3, for its handle and two
    // plates. Clearing the plate that was never built leaves the names and team counts at 3 and
    // brings stall to 2. Clearing the built one then brings them to 2, 2 and 1.
    ASSERT_EQ(names->RefCount(), 3) << "the handle's own and one per plate";
    // The record is handed straight to SetData instead of going through a setter and a frame,
    // because the plate is not built. The value "0" makes a stall sign that exists but is hidden,
    // which is the case Clear has to cover.
    auto closed = CorvaGame::RoleNameData::Create();
    closed->type = CorvaGame::RoleNameDataType::Top;
    closed->topName = TopName::Stall;
    closed->value = "0";
    never->Name()->SetData(*closed);
    CorvaGame::RoleNameData::Delete(std::move(closed));
    const auto sign = never->Name()->TopElement(TopName::Stall);
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->Visible());
    never->Clear();
    EXPECT_TRUE(sign->IsDestroy()) << "even a hidden sign of a plate never built is released";
    EXPECT_EQ(names->RefCount(), 3) << "a plate never built gives back only its stall reference";
    EXPECT_EQ(stall->RefCount(), 2);
    EXPECT_EQ(team->RefCount(), 3);
    built->Name()->SetTop(TopName::Team, "lead", {});
    built->Name()->SetChat("hello");
    Frame();
    // These shared pointers keep the elements alive past Clear, so their destroyed state and their
    // entry in the global element table can still be checked. The first bubble of a plate lands in
    // Chat3, the last place of the slot order.
    const std::vector<std::shared_ptr<UIElement>> elements = {built->Name()->TitleElement(),
                                                              built->Name()->TopElement(TopName::Team),
                                                              built->Name()->TopElement(TopName::Chat3)};
    for (const auto& element : elements)
    {
        ASSERT_NE(element, nullptr);
        ASSERT_EQ(UIElement::Elements().count(element->Guid()), 1u);
    }
    built->Clear();
    for (const auto& element : elements)
    {
        EXPECT_TRUE(element->IsDestroy()) << element->Key();
        EXPECT_EQ(UIElement::Elements().count(element->Guid()), 0u) << element->Key();
    }
    EXPECT_EQ(names->RefCount(), 2);
    EXPECT_EQ(team->RefCount(), 2);
    EXPECT_EQ(stall->RefCount(), 1);
    // The stall count is now 1, the handle's own, so no plate uses the canvas any longer.
    EXPECT_FALSE(stall->Canvas()->Go()->GetComponent<Platform::Engine::Canvas>()->Enabled())
        << "the last plate's release switches the canvas off";
}

// One object in use and nine idle make ten in all. The warm-up must not change that sum, and after
// Clear the same ten are all idle.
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
    // The counter is already above 10, so a hundred frames cover the way to 100 even at one step a
    // frame. The frames left over show that it stands still there.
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

// A plate keeps the transform of its name object between moves; a pooled name object that went back and
// was taken by the next plate is placed at that plate's role.
TEST_F(RoleNameTest, APooledNameObjectFollowsTheRoleThatTookItLast)
{
    // The position is read through the plate's current name object on each call, so a stale
    // transform kept inside the plate can't hide behind one kept by the test.
    const auto nameAt = [](Role* role) { return role->Name()->NameObject()->GetTransform()->Position(); };
    const auto near = [](Vector3 a, Vector3 b)
    { return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) < 1e-4f; };
    const Vector3 offset{0.0f, 0.155f, -0.27f};
    Role* first = Built(eRoleType::Npc, 0x3000000000000001ull, "First");
    Platform::Engine::SceneObject* go = first->Name()->NameObject()->Go();
    // Two moves are needed: the first may look the transform up, the second goes through what the
    // plate has kept.
    for (const Vector3 at : {Vector3{1.0f, 0.0f, 2.0f}, Vector3{3.0f, 0.0f, 2.5f}})
    {
        first->Model()->SetLocalPosition(at);
        EXPECT_TRUE(near(nameAt(first), RoleName::GetPositionByModel(at) + offset));
    }
    first->Clear();
    Role* second = Built(eRoleType::Npc, 0x3000000000000002ull, "Second");
    // The rest of the test depends on this. If the second plate got another object, a transform
    // left over from the first plate would go unnoticed.
    ASSERT_EQ(second->Name()->NameObject()->Go(), go) << "the pool hands the idle object out again";
    const Vector3 there{7.0f, 0.0f, -4.0f};
    second->Model()->SetLocalPosition(there);
    const Vector3 placed = nameAt(second);
    EXPECT_TRUE(near(placed, RoleName::GetPositionByModel(there) + offset)) << placed.x << "," << placed.z;
}

TEST(RoleNameRecords, PoolKeepsAHundred)
{
    // Of 150 records handed back, the pool keeps 100 and lets the other 50 go.
    std::vector<std::shared_ptr<CorvaGame::RoleNameData>> taken;
    for (int i = 0; i < 150; ++i)
    {
        taken.push_back(CorvaGame::RoleNameData::Create());
    }
    taken.front()->type = CorvaGame::RoleNameDataType::Name;
    taken.front()->value = "kept";
    // The vector's pointers are moved away below, so this extra reference is what still allows the
    // returned record to be inspected. It shows that only the type is cleared; a setter that takes
    // a pooled record must fill every other field it relies on.
    const auto first = taken.front();
    for (auto& record : taken)
    {
        CorvaGame::RoleNameData::Delete(std::move(record));
    }
    EXPECT_EQ(CorvaGame::RoleNameData::PooledCount(), 100);
    EXPECT_EQ(first->type, CorvaGame::RoleNameDataType::None) << "a returned record has no type";
    EXPECT_EQ(first->value, "kept") << "its other fields stay for the next setter to fill";
    auto again = CorvaGame::RoleNameData::Create();
    // Passed without std::move, the pointer still refers to the record, so the next call hands
    // back the very same one and has to be refused.
    CorvaGame::RoleNameData::Delete(again);
    EXPECT_THROW(CorvaGame::RoleNameData::Delete(again), std::logic_error);
    // The pool belongs to the type and not to this test, so the records kept here would otherwise
    // still be there for whatever runs next.
    CorvaFramework::ClassState::ResetAll();
}

TEST(RoleNameManagerTest, WithoutAScriptTheOffsetsStayEmptyAndTheDanceMarkStays)
{
    CorvaGame::RoleNameManager& manager = CorvaGame::RoleNameManager::Instance();
    // Starting from 7 instead of 0 makes it visible that a failed lookup leaves the caller's value
    // alone.
    float off = 7.0f;
    EXPECT_FALSE(manager.GetRoleNameOffByModel(1, off));
    EXPECT_EQ(off, 7.0f);
    EXPECT_EQ(manager.GetDanceSpName(), "#IMAGE3408500000#");
    EXPECT_EQ(manager.GetFightName(), "") << "asked again on the next call";
    manager.Clear();
}

TEST(RoleNameColors, PkBands)
{
    // The values sit on both sides of the band edges: 49 and 50 fall into different bands, as do
    // 9998 and 9999, and -9998 and -9999. The last one is the smallest int32_t, whose negation
    // does not fit the type; it must get the same colour as -9999. It is written as a subtraction
    // because 2147483648 does not fit an int.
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
    // The fourth pair of digits is the alpha: 80 in hex is 128, which survives the way to a float
    // and back. Six digits give full alpha, 255.
    const Color half = RoleName::HexToColor("FF000080");
    EXPECT_EQ(Color32(half), Color32(255, 0, 0, 128));
    EXPECT_EQ(Color32(RoleName::HexToColor("00FF00")), Color32(0, 255, 0, 255));
    Color colour;
    // A false result means that the caller has to take the colour from the title's row; the other
    // indices tried here give fixed colours.
    EXPECT_FALSE(RoleName::TitleColor(0, colour)) << "index 0 reads the title row";
    ASSERT_TRUE(RoleName::TitleColor(3, colour));
    EXPECT_EQ(Color32(colour), Color32(66, 177, 240, 255));
    ASSERT_TRUE(RoleName::TitleColor(6, colour));
    EXPECT_EQ(Color32(colour), Color32(0, 255, 0, 255));

    using EObjType = CorvaGame::ShareObjectUtility::EObjType;
    // The object type sits in the top four bits of the id and the serial 7 in the low ones, so a
    // type above 15 would lose bits in the shift.
    const auto guid = [](EObjType type) { return std::to_string((static_cast<uint64_t>(type) << 60) | 7u); };
    const std::string item = guid(EObjType::E_OBJ_ITEM);
    const std::string pet = guid(EObjType::E_OBJ_PET);
    // The same field answers differently by object type: an item of grade 3 gives 3, while a pet
    // of grade 4 gives 24. Everything unreadable gives 0: a grade that is no number, an id without
    // the comma after it, and the id 99, which is far below 2^60 and so has type 0.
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
    // All four rows carry the same red text, so a white head in the results comes from the case
    // and not from the row. The rows go into the shared table pool, where SetTitleId finds them by
    // id.
    auto row = [](uint16_t id, uint8_t site, uint64_t pic)
    {
        auto r = std::make_shared<::title>();
        r->Id = id;
        r->Site = site;
        r->Pic = pic;
        r->Color = "255,0,0";
        titleDataPool::Instance().Add(id, r);
    };
    row(1, 1, 0);
    row(2, 1, 77);
    row(3, 2, 0);
    row(4, 0, 0);
    // The cases run on one plate and depend on their order. Row 3 must empty the head that row 2
    // filled, and row 4 must empty the foot that row 3 filled. A row with a picture shows the
    // image mark in place of the title's text.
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
        const auto head = Rich(plate->TopElement(TopName::HeadTitle));
        // The head element is expected even when it is empty: it is made once, then hidden and
        // shown again.
        ASSERT_NE(head, nullptr) << c.name;
        EXPECT_EQ(head->Visible(), c.headShown) << c.name;
        EXPECT_EQ(head->MainGo()->Go()->ActiveSelf(), c.headShown) << c.name;
        EXPECT_EQ(head->TextString(), c.head) << c.name;
        EXPECT_EQ(Color32(head->Color()), c.headColour) << c.name;
        EXPECT_EQ(plate->TitleElement()->TextString(), c.foot) << c.name;
        EXPECT_EQ(plate->HasTitle(), c.hasTitle) << c.name;
    }
}

// Colour index 0 reads the title row's colour text: comma bytes, else the colour serializer's list.
TEST_F(RoleNameTest, TitleRowColourTexts)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Guide");
    RoleName* plate = role->Name();
    auto row = std::make_shared<::title>();
    row->Id = 9;
    row->Site = 2;
    titleDataPool::Instance().Add(row->Id, row);
    // The role must hold the title id before SetTitleName is called with index 0, since that call
    // names no row.
    role->Data()->SetCurrentTitle(row->Id);
    ASSERT_NE(plate->TitleElement(), nullptr);
    // A list of numbers with a decimal point is taken as it stands, and missing channels become 0,
    // alpha included: "0.2,0.4" gives (0.2, 0.4, 0, 0). Whole bytes are divided by 255, so 128
    // becomes about 0.502. Hex digits are not understood here and give all zeros, while a bad byte
    // list or an empty text gives white.
    const struct
    {
        const char* text;
        Color expected;
    } cases[] = {
        {"", {1.0f, 1.0f, 1.0f, 1.0f}},
        {"255,0,0", {1.0f, 0.0f, 0.0f, 1.0f}},
        {"255, 0, 0, 128", {1.0f, 0.0f, 0.0f, 128.0f / 255.0f}},
        {"0.2,0.4", {0.2f, 0.4f, 0.0f, 0.0f}},
        {"FF0000", {0.0f, 0.0f, 0.0f, 0.0f}},
        {"12,x,0", {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const auto& c : cases)
    {
        row->Color = c.text;
        // The first call uses an index that does not read the row, so the colour of the previous
        // case can't carry over and pass for the new one.
        plate->SetTitleName("Hero", 5);
        plate->SetTitleName("Knight", 0);
        ASSERT_TRUE(FrameUntil([&] { return plate->QueuedCount() == 0; })) << c.text;
        const Color got = plate->TitleElement()->Color();
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f) << c.text;
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f) << c.text;
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f) << c.text;
        EXPECT_NEAR(got.a, c.expected.a, 1e-5f) << c.text;
        // The plate and the static parser must agree exactly; the tolerance above is only for the
        // values written out in the table.
        EXPECT_EQ(RoleName::StringToColor(c.text), got) << c.text;
    }
}

TEST_F(RoleNameTest, AnNpcTakesItsTitleFromItsRow)
{
    auto npc = std::make_shared<::npc>();
    npc->Nickname = "Smith";
    npc->Extra1 = 2;
    npcDataPool::Instance().Add(5, npc);
    Role* role = Add(eRoleType::Npc, 0x3000000000000001ull);
    // The template id links the role to row 5. The role's own nickname is set to something else,
    // so "Smith" in the title can only come from the row.
    role->SetTemplateID(5);
    role->Data()->SetNickName("Guide");
    role->Model()->SetModel(1);
    // The plate must be built and its queue empty before the appear message is handled, so the
    // single frame after it is enough to apply the title.
    ASSERT_TRUE(FrameUntil([&] { return role->Name()->IsInit() && role->Name()->QueuedCount() == 0; }));
    role->Name()->OnNpcAppear(*NetworkProtocol::NPCAppearNtf::Create());
    Frame();
    EXPECT_TRUE(role->Name()->HasTitle());
    EXPECT_EQ(role->Name()->TitleElement()->TextString(), "Smith");
    EXPECT_EQ(Rgb(role->Name()->TitleElement()->Color()), Color32(70, 220, 95, 255));
    EXPECT_EQ(role->Name()->TitleObject(), role->Name()->TitleElement()->MainGo());
    EXPECT_EQ(role->Name()->TopObject(TopName::Npc), nullptr) << "no sprite of that logo";
}

TEST_F(RoleNameTest, ChatsFillThreeSlotsThenReuseTheFaintest)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Talker");
    RoleName* plate = role->Name();
    // A frame after each line lets its bubble be made before the next line looks for a slot.
    for (const char* chat : {"one", "two", "three"})
    {
        plate->SetChat(chat);
        Frame();
    }
    std::vector<std::string> texts;
    for (TopName slot : {TopName::Chat1, TopName::Chat2, TopName::Chat3})
    {
        texts.push_back(ChatText(*plate, slot));
    }
    // Which line sits in which slot is not part of the check, so the texts are sorted and compared
    // as a set; "three" comes before "two" in that order.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"one", "three", "two"}));

    // With alphas 0.9, 0.2 and 0.5 the slot order becomes Chat1, Chat3, Chat2. The next line takes
    // the last one, so "four" must appear in Chat2, the faintest. The loop reaches the slots by
    // adding to Chat1 and needs the three values to be consecutive.
    const float alphas[] = {0.9f, 0.2f, 0.5f};
    for (int i = 0; i < 3; ++i)
    {
        plate->TopElement(static_cast<TopName>(static_cast<int>(TopName::Chat1) + i))->GroupAlpha(alphas[i]);
    }
    EXPECT_LT(plate->sort(TopName::Chat1, TopName::Chat3), 0) << "the brighter bubble first";
    EXPECT_GT(plate->sort(TopName::Chat2, TopName::Chat3), 0);
    EXPECT_EQ(plate->sort(TopName::Chat2, TopName::Chat2), 0);
    plate->SetChat("four");
    Frame();
    EXPECT_EQ(ChatText(*plate, TopName::Chat2), "four");
    EXPECT_EQ(plate->ChatSlots()[2], TopName::Chat2);

    Role* quiet = Built(eRoleType::Npc, 0x3000000000000002ull, "Quiet");
    quiet->Name()->SetChat("only");
    Frame();
    const TopName said = quiet->Name()->ChatSlots()[2];
    // Any slot other than the used one will do here. The comparison of two empty slots below needs
    // the remaining third: if Chat3 was used, silent is Chat1 and the other is Chat2; in both
    // other cases the other is Chat3.
    const TopName silent = said == TopName::Chat1 ? TopName::Chat2 : TopName::Chat1;
    EXPECT_LT(quiet->Name()->sort(said, silent), 0) << "a slot with a bubble before one without";
    EXPECT_GT(quiet->Name()->sort(silent, said), 0);
    EXPECT_EQ(quiet->Name()->sort(silent, TopName::Chat3 == said ? TopName::Chat2 : TopName::Chat3), 0);
    EXPECT_EQ(RoleName::GetMainGo(quiet->Name()->TopElement(said)), quiet->Name()->TopObject(said));
    EXPECT_EQ(RoleName::GetMainGo(nullptr), nullptr);
}

TEST_F(RoleNameTest, ABubbleIsASpriteWithATailAndALinkColouredText)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Talker");
    RoleName* plate = role->Name();
    using EObjType = CorvaGame::ShareObjectUtility::EObjType;
    const std::string item = std::to_string((static_cast<uint64_t>(EObjType::E_OBJ_ITEM) << 60) | 7u);
    // The link carries grade 3, so its colour must be the one that title colour index 3 gives,
    // (66, 177, 240), and not the colour of the text around it.
    plate->SetChat("look #ITEMLINK<STR:Sword,<ITEMGRADE:3>ITEMGUID:" + item + ",1># here");
    Frame();
    const auto bubble =
        std::dynamic_pointer_cast<CorvaFramework::GUISprite>(plate->TopElement(plate->ChatSlots()[2]));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->SpriteName(), "1800201070");
    // A bubble floats over the scene and must let clicks through, so both the sprite and its
    // canvas group are checked.
    EXPECT_FALSE(bubble->IsRaycastTarget());
    EXPECT_FALSE(bubble->MainGo()->Go()->GetComponent<Platform::Engine::CanvasGroup>()->BlocksRaycasts());
    const auto tail =
        std::dynamic_pointer_cast<CorvaFramework::GUISprite>(bubble->FindChild(RoleName::chatSpKey, false));
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->SpriteName(), "1800201080");
    EXPECT_EQ(tail->Anchor(), CorvaFramework::UIAnchor::Bottom);
    const auto text = Rich(bubble->FindChild(RoleName::chatTextKey, false));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->FontSize(), 32);
    // The bubble is its text plus 20 in both directions, so its size has to be set after the text
    // has been laid out.
    EXPECT_EQ(bubble->Width(), text->Width() + 20);
    EXPECT_EQ(bubble->Height(), text->Height() + 20);
    const auto& links = text->mRichText()->Model().GetAllUrlInfo();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_TRUE(links[0].useMyLinkColor);
    EXPECT_EQ(Color32(links[0].r, links[0].g, links[0].b, links[0].a), Color32(66, 177, 240, 255));
}

// The cap applies to the whole bubble: 276 leaves 256 for the text once the 20 of padding is taken
// off. A small text is not widened: 40 by 38 gives 60 by 58.
TEST_F(RoleNameTest, BubbleWidthIsCappedAt276)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Talker");
    role->Name()->SetChat(std::string(200, 'w'));
    Frame();
    const auto bubble = role->Name()->TopElement(role->Name()->ChatSlots()[2]);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->Width(), 276);
    // The element's width and the scene rectangle are stored apart, so both are checked.
    EXPECT_EQ(bubble->MainGo()->Go()->GetRectTransform()->SizeDelta().x, 276.0f);

    const RoleName::ChatSize small = RoleName::ChatBubbleSize(40.0f, 38.0f, 32);
    EXPECT_EQ(small.textWidth, 40.0f);
    EXPECT_EQ(small.bubble.x, 60.0f);
    EXPECT_EQ(small.bubble.y, 58.0f);
}

// What another player said reaches a bubble through the gate; a script's line comes as it is. Either
// way the bubble stays within its width and its lines, and only the gate's links are live.
TEST_F(RoleNameTest, BubblesStayWithinTheirCapsWhateverThePlayerWrote)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Talker");
    RoleName* plate = role->Name();
    // The limits are built from the plate's own constants, so they move with the font size. The 20
    // is the bubble's padding, which comes on top of the capped text.
    const int fontSize = RoleName::fontScale * 16;
    const int widest = RoleName::ChatWidthFactor * fontSize + 20;
    const int tallest = RoleName::ChatMaxLines * fontSize + RoleName::ChatLinePadding + 20;
    for (const PlayerLines::Line& line : PlayerLines::Lines())
    {
        // Each line is tried twice. The size and length limits must hold in both runs, but the
        // links are compared only after the gate, because a script's line keeps whatever links it
        // brings.
        for (const bool gated : {true, false})
        {
            const std::string text = gated ? CorvaGame::PlayerTextGate::Pass(line.text) : line.text;
            plate->SetChat("<color=#FFFFFFFF>" + text + "</color>");
            Frame();
            const auto bubble = plate->TopElement(plate->ChatSlots()[2]);
            ASSERT_NE(bubble, nullptr) << line.what;
            const auto rich = Rich(bubble->FindChild(RoleName::chatTextKey, false));
            ASSERT_NE(rich, nullptr) << line.what;
            EXPECT_LE(bubble->Width(), widest) << line.what << (gated ? "" : " from a script");
            EXPECT_LE(bubble->Height(), tallest) << line.what << (gated ? "" : " from a script");
            EXPECT_LE(CorvaFramework::Utf16::Length(rich->mRichText()->Model().text()),
                      CorvaFramework::RichText::MaxPlayerTextLength)
                << line.what;
            if (gated)
            {
                std::vector<std::string> links;
                for (const auto& link : rich->mRichText()->Model().GetAllUrlInfo())
                {
                    links.push_back(link.name);
                }
                EXPECT_EQ(links, line.links) << line.what;
            }
        }
    }
    // An absurd height is cut to four lines: 4 x 32 + 6 = 134 for the text and 154 for the bubble.
    const RoleName::ChatSize capped = RoleName::ChatBubbleSize(40.0f, 34'000'000.0f, 32);
    EXPECT_EQ(capped.textHeight, 4.0f * 32 + 6);
    EXPECT_EQ(capped.bubble.y, 4.0f * 32 + 6 + 20);
}

TEST_F(RoleNameTest, CountdownSigns)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Keeper");
    RoleName* plate = role->Name();
    // The value is a role id and the seconds left, joined by an underscore. The id decides whose
    // countdown it is, whichever plate shows it; 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    plate->SetTop(TopName::CountDown, "4294967298_3725", {});
    Frame();
    const auto sign =
        std::dynamic_pointer_cast<CorvaFramework::GUISprite>(plate->TopElement(TopName::CountDown));
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(plate->CountDownTimerKey().empty());
    EXPECT_EQ(plate->CountDownTimerKey().rfind("CountDown_", 0), 0u);
    EXPECT_EQ(sign->Width(), 172);
    EXPECT_EQ(sign->Height(), 55);
    EXPECT_EQ(sign->SpriteName(), "1801400070") << "another role's sign";
    const auto text = Rich(sign->FindChild("CountDownText", true));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->TextString(), "01:02:05");
    EXPECT_EQ(Color32(text->Color()), Color32(255, 0, 0, 255)) << "red without the colour row";
    const auto fight =
        std::dynamic_pointer_cast<CorvaFramework::GUISprite>(sign->FindChild("FightSprite", true));
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(fight->SpriteName(), "1801402080");
    EXPECT_TRUE(fight->Visible()) << "another role's countdown";
    const auto tip = Rich(fight->FindChild("TipText", true));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->TextString(), "<color=#662F16FF>\xE5\x8D\xA0\xE9\xA2\x86</color>");
    EXPECT_EQ(tip->FontSize(), 24);

    Role* own = Add(eRoleType::Player, 4294967297ull, true);
    // An own player is not visible by default here, so the limit flag, the name and the model are
    // set by hand before the wait for its plate.
    own->Data()->SetIsLimitVisible(true);
    own->Data()->SetNickName("Self");
    own->Model()->SetModel(1);
    ASSERT_TRUE(FrameUntil([&] { return own->Name()->IsInit() && own->Name()->QueuedCount() == 0; }));
    CorvaTest::TestRoleRegistry registry;
    registry.selfId = own->ID();
    // The registry tells which role is the own one, and it must be in place while the frame builds
    // the sign. It is a local object handed over by pointer, so it is taken out before it can go
    // out of scope, and before the next ASSERT could return early.
    CorvaGame::IRoleRegistry::Install(&registry);
    // Only the first underscore separates, so the seconds are -3, and a countdown that has run out
    // shows zero instead of a negative time.
    own->Name()->SetTop(TopName::CountDown, "4294967297_-3", {});
    Frame();
    CorvaGame::IRoleRegistry::Uninstall(&registry);
    const auto ownSign =
        std::dynamic_pointer_cast<CorvaFramework::GUISprite>(own->Name()->TopElement(TopName::CountDown));
    ASSERT_NE(ownSign, nullptr);
    EXPECT_FALSE(ownSign->FindChild("FightSprite", true)->Visible()) << "the own role's countdown";
    EXPECT_EQ(ownSign->SpriteName(), "1801400080") << "the own role's sprite";
    EXPECT_EQ(Rich(ownSign->FindChild("CountDownText", true))->TextString(), "00:00:00");
    plate->SetTop(TopName::CountDown, "0_x", {});
    Frame();
    EXPECT_EQ(text->TextString(), "01:02:05") << "unreadable seconds leave the text";
}

TEST_F(RoleNameTest, StallSigns)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Keeper");
    RoleName* plate = role->Name();
    const std::string preparing = "\xE5\x87\x86\xE5\xA4\x87\xE6\x91\x86\xE6\x91\x8A";
    // The shop name is shown with its brackets replaced. The literal is split because the b would
    // otherwise be read as part of the hex escape before it.
    const std::string shop = "Fine \xEF\xBC\x9C"
                             "b\xEF\xBC\x9Egoods";
    // The order of the cases matters, since a value without a name keeps the label set before it.
    // "3_2" and "2_7" still show the shop of the second case, and "0" only hides the sign, leaving
    // sprite and label as they were.
    const struct
    {
        const char* value;
        bool shown;
        const char* sprite;
        std::string label;
    } stalls[] = {{"1", true, "1800201223", preparing},
                  {"2_1_Fine <b>goods", true, "1800201222", shop},
                  {"3_2", true, "1800201221", shop},
                  {"2_7", true, "1800201221", shop},
                  {"0", false, "1800201221", shop}};
    for (const auto& c : stalls)
    {
        plate->SetTop(TopName::Stall, c.value, {});
        Frame();
        const auto sign =
            std::dynamic_pointer_cast<CorvaFramework::GUIButton>(plate->TopElement(TopName::Stall));
        ASSERT_NE(sign, nullptr) << c.value;
        EXPECT_EQ(sign->Key(), "Keeper_stall");
        EXPECT_EQ(sign->Visible(), c.shown) << c.value;
        EXPECT_EQ(sign->GetButtonSpriteName().value_or("<none>"), c.sprite) << c.value;
        const auto label =
            std::dynamic_pointer_cast<CorvaFramework::GUILabel>(sign->FindChild("stallNameText", true));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->TextString(), c.label) << c.value;
        EXPECT_EQ(label->FontSize(), 24);
    }
    auto* canvas = CorvaGame::RoleNamePlates::Current()
                       .m_TopCanvas.at(TopName::Stall)
                       ->Canvas()
                       ->Go()
                       ->GetComponent<Platform::Engine::Canvas>();
    EXPECT_EQ(canvas->SortingOrder(), 2);
    // The stall sign is a button, so its canvas needs a raycaster to receive clicks, unlike the
    // bubbles, which let them pass.
    EXPECT_NE(canvas->GetSceneObject().GetComponent<Platform::Engine::CanvasRaycaster>(), nullptr);
}

TEST_F(RoleNameTest, AFightActorsBlockIsReusedFromTheSparesAndOtherRolesGetNone)
{
    Role* npc = Built(eRoleType::Npc, 0x3000000000000001ull, "Guide");
    npc->Name()->SetTop(TopName::InFight, "Infight", {});
    Frame();
    EXPECT_EQ(npc->Name()->TopElement(TopName::InFight), nullptr) << "only fight actors have the block";

    Role* first = Built(eRoleType::Actor, 9001, "A1");
    // The block is asked for through the same call as for the Npc above; only the role's type
    // decides whether it is made.
    first->Name()->SetTop(TopName::InFight, "Infight", {});
    Frame();
    const auto block = first->Name()->TopElement(TopName::InFight);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Key(), "A1_InFight");
    EXPECT_TRUE(block->Visible());
    for (const char* child :
         {"bloodBg", "bloodSlider", "inPrepare", "skillNameBg", "skillName", "criticalSp", "damageTextParent",
          "cureTextParent", "magicTextParent", "commandSprite", "commandText"})
    {
        EXPECT_NE(block->FindChild(child, true), nullptr) << child;
    }
    EXPECT_EQ(block->FindChild("damageTextParent", false)->GetChildCount(), 4) << "four digit places";
    const auto slider =
        std::dynamic_pointer_cast<CorvaFramework::GUISprite>(block->FindChild("bloodSlider", true));
    EXPECT_EQ(slider->ImageType(), CorvaFramework::SpriteType::Filled);
    EXPECT_EQ(slider->ImageFillAmount(), 1.0f);
    const auto command = block->FindChild("commandSprite", true);
    EXPECT_FALSE(command->Visible());
    EXPECT_EQ(command->Y(), -205) << "(2 + 0.05) x 100, kept by the elements in scene orientation";

    // What the last fight left in the block.
    command->Visible(true);
    std::dynamic_pointer_cast<CorvaFramework::GUILabel>(block->FindChild("commandText", true))
        ->TextString("Attack");
    block->FindChild("criticalSp", true)->Visible(true);
    first->Clear();
    auto& spares = CorvaGame::RoleNamePlates::Current().InfightNamePool2;
    ASSERT_EQ(spares.size(), 1u);
    EXPECT_FALSE(block->IsDestroy()) << "kept as a spare";

    Role* second = Built(eRoleType::Actor, 9002, "A2");
    // The height must be set before the block is asked for, because the block is placed when the
    // frame takes it. The height 3.0 becomes 3.1 over the role's position, and the command sits at
    // (3.1 + 0.05) x 100 = 315, negated like the first one.
    second->Name()->SetTopUIHeightInFight(3.0f, 0.5f, 0.0f);
    second->Name()->SetTop(TopName::InFight, "Infight", {});
    Frame();
    // Comparing the pointers proves that this is the same element and not a fresh one that merely
    // looks clean.
    EXPECT_EQ(second->Name()->TopElement(TopName::InFight), block) << "the spare is taken again";
    EXPECT_TRUE(spares.empty());
    EXPECT_FALSE(command->Visible());
    EXPECT_EQ(command->Y(), -315) << "placed for the new height";
    EXPECT_EQ(std::dynamic_pointer_cast<CorvaFramework::GUILabel>(block->FindChild("commandText", true))
                  ->TextString(),
              "");
    EXPECT_FALSE(block->FindChild("criticalSp", true)->Visible());
    const Vector3 P = RoleName::GetPositionByModel(second->Model()->LocalPosition());
    const Vector3 at = block->MainGo()->GetTransform()->Position();
    EXPECT_NEAR(at.x, P.x + 0.5f, 1e-4f);
    EXPECT_NEAR(at.y, P.y + 3.1f, 1e-4f);
    EXPECT_NEAR(at.z, P.z, 1e-4f);
}

TEST_F(RoleNameTest, ABlockHandedBackToTwentyFiveSparesIsDestroyedAndTheSparesGoWithTheRoleManager)
{
    // The vector holds references of its own, so the elements can still be asked for their state
    // after the spares have let them go. The limit is 25: the 26th block is destroyed at once and
    // the earlier ones are left alone.
    std::vector<std::shared_ptr<UIElement>> spares;
    for (int i = 0; i < 25; ++i)
    {
        spares.push_back(
            UIElement::Create<UIElement>("spare" + std::to_string(i), nullptr, 0, 0, 0, 0, false));
        RoleName::RemoveInfightName(spares.back());
    }
    const auto last = UIElement::Create<UIElement>("last", nullptr, 0, 0, 0, 0, false);
    RoleName::RemoveInfightName(last);
    EXPECT_EQ(CorvaGame::RoleNamePlates::Current().InfightNamePool2.size(), 25u);
    EXPECT_FALSE(spares.back()->IsDestroy());
    EXPECT_TRUE(last->IsDestroy());

    // Released with the role manager: no spare outlives the engine.
    CorvaGame::RoleNamePlates::ReleaseSpares();
    EXPECT_TRUE(CorvaGame::RoleNamePlates::Current().InfightNamePool2.empty());
    EXPECT_TRUE(spares.front()->IsDestroy());
}

TEST_F(RoleNameTest, HiddenHeadItemsTakeNoRoomInTheStack)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Stacked");
    RoleName* plate = role->Name();
    // The accessor throws when the plate has no such mark, so a caller must know that one was set.
    EXPECT_THROW(plate->m_TeamName(), std::out_of_range) << "no team mark yet";
    plate->SetTop(TopName::Team, "lead", {});
    plate->SetTop(TopName::Dance, "dance", {});
    Frame();
    EXPECT_EQ(plate->m_TeamName(), plate->TopObject(TopName::Team));
    const auto y = [&](TopName type) { return plate->TopObject(type)->GetTransform()->Position().y; };
    // The base height is taken while the team mark is still shown. An empty value hides the mark
    // but keeps its element, so the stack has to go by visibility and not by presence; the dance
    // mark then drops to exactly this height.
    const float base = y(TopName::Team);
    EXPECT_GT(y(TopName::Dance), base) << "stacked above the team mark";
    plate->SetTop(TopName::Team, "", {});
    Frame();
    EXPECT_FALSE(plate->TopElement(TopName::Team)->Visible());
    EXPECT_FLOAT_EQ(y(TopName::Dance), base) << "the hidden mark leaves its place";
}

TEST(RoleNameItems, CountdownText)
{
    const struct
    {
        int64_t seconds;
        // Hours are not wrapped at a day or cut to two digits: 360000 / 3600 gives "100:00:00".
        // Negative input counts as zero.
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
    // This is read before the title is set and the role does not move afterwards, so the
    // difference measured below comes from the title alone.
    const Vector3 bare = plate->NameObject()->GetTransform()->Position();
    EXPECT_TRUE(near(bare, P + Vector3{0.0f, 0.155f, -0.27f})) << bare.x << "," << bare.y << "," << bare.z;

    plate->SetTitleName("Captain", 1);
    Frame();
    ASSERT_TRUE(plate->HasTitle());
    const auto& footTitle = *plate->TitleObject();
    // A foot title pushes the name down by its own height plus 12, scaled to world units, and by a
    // further 0.35. A title 40 high at scale 0.01 would give (40 + 12) x 0.01 = 0.52, so the name
    // would sit 0.87 lower.
    const float full = (footTitle.Go()->GetRectTransform()->SizeDelta().y + 12.0f) *
                       footTitle.GetTransform()->LossyScale().y;
    const Vector3 named = plate->NameObject()->GetTransform()->Position();
    EXPECT_TRUE(near(named, bare - Vector3{0.0f, full + 0.35f, 0.0f})) << named.y << " vs " << bare.y;
}

// The plate keeps its parents' inverse between moves; the name must land where the engine's own
// world-to-local placement puts it after the names' canvas moves, turns, rescales and is re-hung.
TEST_F(RoleNameTest, TheNameFollowsItsRoleWhereverTheCanvasIs)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Walker");
    Platform::Engine::Transform* name = role->Name()->NameObject()->GetTransform();
    Platform::Engine::Transform* canvas = name->Parent();
    ASSERT_NE(canvas, nullptr);
    Platform::Engine::SceneObject* holder = Platform::Engine::SceneObject::Create("holder");
    holder->GetTransform().SetLocalPosition({2, 3, 4});
    holder->GetTransform().SetLocalRotation(Platform::Engine::Quaternion::Euler(0, 30, 0));
    struct Step
    {
        const char* what;
        std::function<void()> change;
    };
    // The changes pile up, so the last steps test a canvas that is moved, turned and unevenly
    // scaled under a turned holder. The final step touches only the holder, which a check of the
    // direct parent alone would miss.
    const Step steps[] = {
        {"as made", [] {}},
        {"moved",
         [&] {
             canvas->SetLocalPosition({5, -2, 1});
         }},
        {"turned", [&] { canvas->SetLocalRotation(Platform::Engine::Quaternion::Euler(20, 45, 0)); }},
        {"rescaled",
         [&] {
             canvas->SetLocalScale({2, 0.5f, 3});
         }},
        {"under a turned holder", [&] { canvas->GetSceneObject().SetParent(holder); }},
        {"holder moved",
         [&] {
             holder->GetTransform().SetLocalPosition({-6, 0, 9});
         }},
    };
    float x = 1.0f;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        const Vector3 at{x, 0.0f, 2.0f};
        // Each step moves the role to a new x, so the name is placed afresh after every change of
        // the canvas.
        x += 0.5f;
        role->Model()->SetLocalPosition(at);
        const Vector3 world = RoleName::GetPositionByModel(at) + Vector3{0.0f, 0.155f, -0.27f};
        // The expected value comes from the canvas as it is now, and the comparison is exact: the
        // kept inverse must give the engine's result without any rounding difference.
        const Vector3 expected = canvas->InverseTransformPoint(world);
        const Vector3 local = name->LocalPosition();
        EXPECT_EQ(local.x, expected.x);
        EXPECT_EQ(local.y, expected.y);
        EXPECT_EQ(local.z, expected.z);
    }
    // The canvas is shared by the plates and must be taken out from under the holder before the
    // holder is destroyed.
    canvas->GetSceneObject().SetParent(nullptr);
    Platform::Engine::Object::DestroyImmediate(holder);
}

} // namespace
} // namespace RoleModelTesting
