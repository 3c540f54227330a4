// A fight actor's in-fight block over a real model: the HP bar, the tips and when they hide, the skill and
// command banners, the floating digits of damage, cure and magic with the critical mark, and the head buff
// icon. Time moves by whole frames of 1/32 s.

#include "tests/framework/gui/FontTestSupport.h"
#include "tests/game/role/RoleNameFontSupport.h"
#include "tests/game/role/RoleTestSupport.h"

#include "framework/gui/GUILabel.h"
#include "framework/gui/GUIRichText.h"
#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/UIElement.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/richtext/RichText.h"
#include "framework/serialization/SpriteData.h"
#include "framework/text/Utf16.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleName.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/presentation.h"
#include "tables/settings_game.h"
#include "tables/skills.h"

#include <memory>
#include <string>
#include <vector>

namespace RoleModelTesting
{
namespace
{

using CorvaFramework::GUILabel;
using CorvaFramework::GUISprite;
using CorvaFramework::UIElement;
using CorvaGame::eFlyText;
using CorvaGame::eTipsType;
using CorvaGame::RoleName;
using CorvaGame::TopName;

constexpr int kFramesPerSecond = 32;
// Must agree with the "SpaceBetween" row that SetUp writes, since the expected digit positions are
// computed from it.
constexpr int32_t kSpace = 20;
constexpr int32_t kDigitAtlas = 190051;

// The width the atlas gives the digit sprite of a style: style x 10 + digit + 1.
int32_t DigitWidth(int style, int digit)
{
    // Style 2 gives widths 21 to 30, style 3 gives 31 to 40 and style 4 gives 41 to 50. The ranges
    // never overlap, so one width tells a test both the style and the digit on show.
    return style * 10 + digit + 1;
}

// Gives each test one actor with a built plate and its in-fight block attached. Tests act through
// `Plate()`, let frames pass and read the outcome from the block's children, found by key.
class RoleNameInFightTest : public RoleNameFontFixture
{
protected:
    void SetUp() override
    {
        RoleNameFontFixture::SetUp();
        // The services are held as a raw pointer to a member of this fixture, so TearDown has to
        // set it back to null before the fixture dies.
        CorvaFramework::SetTextElementServices(&fonts);
        // Digits appear over 0.4 s and stay 1.5 s.
        for (const auto& [id, value] : {std::pair{"24", "400"}, std::pair{"25", "1500"},
                                        std::pair{"NumSizeScale", "1"}, std::pair{"SpaceBetween", "20"}})
        {
            // These rows must be in place before the fighter is added, because a plate reads them
            // when it is made. The times are in milliseconds: "400" becomes 0.4 s.
            Setting(id, value);
        }
        auto atlas = std::make_shared<GUIAtlas>();
        atlas->Key = kDigitAtlas;
        atlas->W = 256;
        atlas->H = 256;
        // The tests expect style 2 for cure digits, 3 for damage and 4 for magic.
        for (int style = 2; style <= 4; ++style)
        {
            for (int digit = 0; digit <= 9; ++digit)
            {
                CorvaFramework::SpriteData sprite;
                sprite.atlasKey = kDigitAtlas;
                // The name ends in the style and then the digit, so digit 5 of style 3 is
                // "1900505035".
                sprite.name = "19005050" + std::to_string(style) + std::to_string(digit);
                sprite.rect = Platform::Engine::Rect(0, 0, static_cast<float>(DigitWidth(style, digit)), 20);
                atlas->Sprites.push_back(sprite);
            }
        }
        GUIAtlasDataPool::Instance().Add(kDigitAtlas, atlas);
        fighter = Add(eRoleType::Actor, 9001);
        fighter->Data()->SetNickName("Foe");
        fighter->Model()->SetModel(1);
        ASSERT_TRUE(FrameUntil([&] { return fighter->Model()->ModelCompleted(); }));
        // The plate must be built and its queued work done before the block is set on it;
        // otherwise that work could still change the plate under a test.
        ASSERT_TRUE(FrameUntil([&] { return Plate().IsInit() && Plate().QueuedCount() == 0; }));
        Plate().SetTop(TopName::InFight, "Infight", {});
        Frame();
        // Read only after a frame has run since `SetTop`. The tests need the block, so a missing
        // one stops the set-up here.
        block = Plate().TopElement(TopName::InFight);
        ASSERT_NE(block, nullptr);
    }

    void TearDown() override
    {
        // Lets go of the block before the pools and the base fixture are taken down.
        block.reset();
        GUIAtlasDataPool::Instance().Clear();
        normal_buffDataPool::Instance().Clear();
        RoleNameFontFixture::TearDown();
        // Comes after the base tear-down, so text elements that go away there still have their
        // services.
        CorvaFramework::SetTextElementServices(nullptr);
        CorvaTest::ClearFontRows();
    }

    // A test that changes a row already in the pool removes it first and then calls this.
    static void Setting(const std::string& id, const std::string& value)
    {
        auto row = std::make_shared<GameGlobalConfig>();
        row->ID = id;
        row->Value = value;
        GameGlobalConfigDataPool::Instance().Add(id, row);
    }

    // Goes through `fighter` on each call, so it must not be used once a test has deleted the role
    // and set the pointer to null.
    RoleName& Plate() const { return *fighter->Name(); }
    std::shared_ptr<UIElement> Child(const std::string& key) const { return block->FindChild(key, true); }
    // Places are named "Flytext0", "Flytext1" and so on under their group. A null result means the
    // place has not been made, which is how `ShownWidths` finds the end.
    std::shared_ptr<UIElement> Digit(const std::string& group, int i) const
    {
        return Child(group)->FindChild("Flytext" + std::to_string(i), false);
    }
    std::string LabelText(const std::string& key) const
    {
        const auto label = std::dynamic_pointer_cast<GUILabel>(Child(key));
        return label != nullptr ? label->TextString() : "<none>";
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            Frame();
        }
    }
    // The digits a group shows, as their sprite widths, in place order.
    std::vector<int32_t> ShownWidths(const std::string& group) const
    {
        std::vector<int32_t> widths;
        // Stops at the first place that does not exist and skips hidden ones, so places left over
        // from a longer number do not count as shown.
        for (int i = 0; Digit(group, i) != nullptr; ++i)
        {
            if (Digit(group, i)->Visible())
            {
                widths.push_back(Digit(group, i)->Width());
            }
        }
        return widths;
    }

    CorvaTest::InstantFonts fonts;
    Role* fighter = nullptr;
    std::shared_ptr<UIElement> block;
};

TEST_F(RoleNameInFightTest, TheHpBarFillsByCurrentOverMaximumAndNoMaximumGivesAnEmptyBar)
{
    struct Case
    {
        int32_t current, maximum;
        float fill;
    };
    // 30 of 120 fills 0.25. The two cases with a maximum of 0 must give an empty bar, where a
    // plain division would give infinity or not a number.
    const Case cases[] = {{30, 120, 0.25f}, {120, 120, 1.0f}, {0, 100, 0.0f}, {30, 0, 0.0f}, {0, 0, 0.0f}};
    const auto slider = std::dynamic_pointer_cast<GUISprite>(Child("bloodSlider"));
    ASSERT_NE(slider, nullptr);
    for (const Case& c : cases)
    {
        Plate().ShowHp(c.current, c.maximum);
        Frame();
        EXPECT_FLOAT_EQ(slider->ImageFillAmount(), c.fill) << c.current << "/" << c.maximum;
    }
    Plate().SetBloodVisible(false);
    Frame();
    EXPECT_FALSE(Child("bloodBg")->Visible());
}

TEST_F(RoleNameInFightTest, AFailedActAndAMissHideAfterEightTenthsAndTheOtherTipsStayUntilReplaced)
{
    struct Case
    {
        eTipsType type;
        const char* sprite;
        bool hides;
    };
    // The last case casts 9, a type outside the named ones above: it shows the same sprite as
    // `ACT_FAILED` but stays, so hiding depends on the type and not on the sprite.
    const Case cases[] = {{eTipsType::ACT_FAILED, "1800307040", true},
                          {eTipsType::MISS, "1800304020", true},
                          {eTipsType::IN_PREPARE, "1800304010", false},
                          {eTipsType::OffLine, "1800304030", false},
                          {static_cast<eTipsType>(9), "1800307040", false}};
    const auto tip = std::dynamic_pointer_cast<GUISprite>(Child("inPrepare"));
    ASSERT_NE(tip, nullptr);
    for (const Case& c : cases)
    {
        Plate().ShowTipsInfo(c.type);
        Frame();
        EXPECT_TRUE(tip->Visible()) << c.sprite;
        EXPECT_EQ(tip->SpriteName(), c.sprite);
        // 0.8 s is 25.6 frames. The checks fall on both sides of it: 1 + 22 = 23 frames is 0.72 s,
        // and 6 more make 29 frames, or 0.91 s.
        Frames(22);
        EXPECT_TRUE(tip->Visible()) << c.sprite << " at 0.72 s";
        Frames(6);
        EXPECT_EQ(tip->Visible(), !c.hides) << c.sprite << " at 0.91 s";
        Frames(64);
        EXPECT_EQ(tip->Visible(), !c.hides) << c.sprite << " at 2.9 s";
    }
    // The tip of the last case is still on show here, so `Finish` has something to take down.
    Plate().ShowTipsInfo(eTipsType::Finish);
    Frame();
    EXPECT_FALSE(tip->Visible());

    // A prepare tip shown while a miss waits to hide keeps showing.
    Plate().ShowTipsInfo(eTipsType::MISS);
    Frames(10);
    Plate().ShowTipsInfo(eTipsType::IN_PREPARE);
    // The miss was due to hide about 26 frames after it was shown. These frames bring the count to
    // 50, well past that, so a hide left running would have taken the prepare tip with it.
    Frames(40);
    EXPECT_TRUE(tip->Visible());
    EXPECT_EQ(tip->SpriteName(), "1800304010");
}

TEST_F(RoleNameInFightTest, TheSkillBannerShowsABoundedNameForItsOwnTimeAndTheCommandBannerOnlyWithACommand)
{
    const std::string longName(3 * 1500, 'x');
    // The name starts with two characters of three UTF-8 bytes each, so a limit counted in bytes
    // would give a different length from the expected one in UTF-16 units.
    Plate().ShowSkillName("\xE7\x81\xAB\xE7\x90\x83" + longName);
    Frame();
    const auto banner = Child("skillNameBg");
    EXPECT_TRUE(banner->Visible());
    EXPECT_EQ(CorvaFramework::Utf16::Length(LabelText("skillName")),
              CorvaFramework::RichText::MaxPlayerTextLength);
    // The six bytes of the first two characters come through whole.
    EXPECT_EQ(LabelText("skillName").substr(0, 6), "\xE7\x81\xAB\xE7\x90\x83");
    // The banner's 1.2 s is 38.4 frames: it is still shown after 1 + 36 = 37 and gone after 41.
    Frames(36);
    EXPECT_TRUE(banner->Visible()) << "at 1.16 s";
    Frames(4);
    EXPECT_FALSE(banner->Visible()) << "at 1.28 s";

    // A second name a second after the first keeps its whole 1.2 s.
    Plate().ShowSkillName("A");
    Frames(32);
    Plate().ShowSkillName("B");
    // 42 frames after "A" its own hide would be past due, yet "B" is only 10 frames old and must
    // still show. After 32 more, "B" has had 42 frames and is gone.
    Frames(10);
    EXPECT_TRUE(banner->Visible());
    EXPECT_EQ(LabelText("skillName"), "B");
    Frames(32);
    EXPECT_FALSE(banner->Visible());

    struct Case
    {
        std::string command;
        bool shown;
        std::string text;
    };
    // The order matters: the empty command follows a shown one, so it has to hide the banner and
    // clear the text, and the third command has to bring the banner back. 2000 characters are cut
    // to 1024.
    const std::vector<Case> cases = {{"\xE9\x9B\x86\xE7\x81\xAB", true, "\xE9\x9B\x86\xE7\x81\xAB"},
                                     {"", false, ""},
                                     {std::string(2000, 'c'), true, std::string(1024, 'c')}};
    for (const Case& c : cases)
    {
        Plate().ShowCommand(c.command);
        Frame();
        EXPECT_EQ(Child("commandSprite")->Visible(), c.shown) << c.text.size();
        EXPECT_EQ(LabelText("commandText"), c.text);
    }
}

TEST_F(RoleNameInFightTest, ThreeDamageNumbersOfOneFrameStartAFrameOneAndTwoSecondsLaterInTwoRows)
{
    // All three are handed over in the same frame. None shows at once, and starts a second apart
    // fall near frames 1, 33 and 65.
    Plate().FlyText("35", eFlyText::DEMAGE);
    Plate().FlyText("7", eFlyText::DEMAGE);
    Plate().FlyText("120", eFlyText::DEMAGE);
    const auto group = Child("damageTextParent");
    EXPECT_FALSE(group->Visible());
    Frame();
    EXPECT_TRUE(group->Visible()) << "the first a frame later";
    EXPECT_EQ(group->Y(), 0) << "in row 1";
    EXPECT_EQ(Plate().FlyTextCount(eFlyText::DEMAGE), 3);
    EXPECT_TRUE(ShownWidths("damageTextParent").empty()) << "its digits come over the interval";
    // After 15 frames, or 0.47 s, the 0.4 s over which the digits appear is past. "35" in style 3
    // has widths 34 and 36.
    Frames(14);
    EXPECT_EQ(ShownWidths("damageTextParent"), (std::vector<int32_t>{DigitWidth(3, 3), DigitWidth(3, 5)}));
    // Digits are centred on the group: place i of n stands at i x 20 - (n - 1) x 20 / 2, which is
    // -10 and 10 for two digits and -20, 0 and 20 for three.
    EXPECT_EQ(Digit("damageTextParent", 0)->X(), -kSpace / 2);
    EXPECT_EQ(Digit("damageTextParent", 1)->X(), kSpace / 2);
    Frames(13);
    EXPECT_EQ(group->Y(), 0) << "at 0.88 s the second waits";
    EXPECT_EQ(Plate().FlyTextCount(eFlyText::DEMAGE), 3);
    // Frame 36, or 1.13 s, is just past the second start.
    Frames(8);
    EXPECT_EQ(group->Y(), 60) << "the second in row 2, placed at -60 and read in scene orientation";
    // The count drops when the next number takes over, not only when a number hides, so the
    // replaced hide must not lower it again.
    EXPECT_EQ(Plate().FlyTextCount(eFlyText::DEMAGE), 2) << "it stopped the first one's hide";
    Frames(24);
    EXPECT_EQ(Plate().FlyTextCount(eFlyText::DEMAGE), 2) << "at 1.9 s the third waits";
    Frames(8);
    EXPECT_EQ(Plate().FlyTextCount(eFlyText::DEMAGE), 1) << "the third stopped the second one's hide";
    EXPECT_EQ(Plate().CurrentFlyTextIndex(), 2);
    Frames(14);
    EXPECT_EQ(ShownWidths("damageTextParent"),
              (std::vector<int32_t>{DigitWidth(3, 1), DigitWidth(3, 2), DigitWidth(3, 0)}));
    EXPECT_EQ(Digit("damageTextParent", 0)->X(), -kSpace);
    EXPECT_EQ(Digit("damageTextParent", 2)->X(), kSpace);
    // The third number starts near frame 65 and stays 48 frames, so by frame 122 it has hidden and
    // the counters are back to zero.
    Frames(40);
    EXPECT_EQ(Plate().FlyTextCount(eFlyText::DEMAGE), 0) << "the last one hid 1.5 s after it started";
    EXPECT_EQ(Plate().CurrentFlyTextIndex(), 0);
    EXPECT_TRUE(ShownWidths("damageTextParent").empty());
    EXPECT_TRUE(group->Visible()) << "the group itself stays shown";
}

TEST_F(RoleNameInFightTest, ACriticalNumberShowsTheMarkAtItsRowAndItsPlainDigitsOnePerFrame)
{
    struct Case
    {
        eFlyText type;
        const char* group;
        int plainStyle;
    };
    const Case cases[] = {{eFlyText::DEMAGE_CR, "damageTextParent", 3},
                          {eFlyText::ADD_HP_NUM_CR, "cureTextParent", 2}};
    for (const Case& c : cases)
    {
        // Each case leaves the count and the index at zero, so the next critical number starts at
        // row 1 again.
        Plate().FlyText("86", c.type);
        Frame();
        const auto critical = Child("criticalSp");
        EXPECT_TRUE(critical->Visible()) << c.group;
        EXPECT_EQ(critical->Y(), 0) << "at row 1";
        // The mark comes a frame before the digits. For "86" the 8 then shows on the second frame
        // and the 6 on the third, without the 0.4 s interval of a plain number.
        EXPECT_TRUE(ShownWidths(c.group).empty());
        Frame();
        EXPECT_EQ(ShownWidths(c.group), (std::vector<int32_t>{DigitWidth(c.plainStyle, 8)})) << c.group;
        Frame();
        EXPECT_EQ(ShownWidths(c.group),
                  (std::vector<int32_t>{DigitWidth(c.plainStyle, 8), DigitWidth(c.plainStyle, 6)}))
            << c.group;
        // 53 frames in all, or 1.66 s, are past the 1.5 s stay.
        Frames(50);
        EXPECT_FALSE(critical->Visible()) << "gone with the number";
        EXPECT_TRUE(ShownWidths(c.group).empty());
        EXPECT_EQ(Plate().FlyTextCount(c.type), 0);
        EXPECT_EQ(Plate().CurrentFlyTextIndex(), 0);
    }
}

TEST_F(RoleNameInFightTest, CureAndMagicNumbersUseTheirGroupsAndWhatIsNoShownNumberChangesNothing)
{
    struct Case
    {
        std::string value;
        eFlyText type;
        const char* group;
        std::vector<int32_t> widths;
    };
    // Both plain magic types share one group and style 4. Zero, a negative value, text that is no
    // number, `DRUG_NUM` and the two critical magic types show no digits.
    const std::vector<Case> cases = {
        {"4", eFlyText::ADD_HP_NUM, "cureTextParent", {DigitWidth(2, 4)}},
        {"9", eFlyText::ADD_MP_NUM, "magicTextParent", {DigitWidth(4, 9)}},
        {"9", eFlyText::DEMAGE_MP, "magicTextParent", {DigitWidth(4, 9)}},
        {"0", eFlyText::DEMAGE, "damageTextParent", {}},
        {"-5", eFlyText::ADD_HP_NUM, "cureTextParent", {}},
        {"abc", eFlyText::DEMAGE, "damageTextParent", {}},
        {"12", eFlyText::DRUG_NUM, "damageTextParent", {}},
        {"12", eFlyText::ADD_MP_NUM_CR, "magicTextParent", {}},
        {"12", eFlyText::DEMAGE_MP_CR, "magicTextParent", {}},
    };
    for (const Case& c : cases)
    {
        Plate().FlyText(c.value, c.type);
        Frames(16);
        EXPECT_EQ(ShownWidths(c.group), c.widths) << c.value << " " << static_cast<int>(c.type);
        // A value that is not shown must not take a row or leave a count behind, since either
        // would shift the numbers that follow.
        if (c.widths.empty())
        {
            EXPECT_EQ(Plate().CurrentFlyTextIndex(), 0) << c.value;
            EXPECT_EQ(Plate().FlyTextCount(c.type), 0) << c.value;
        }
        // Together with the 16 frames above this makes 2 s, so a shown number has hidden before
        // the next case uses the same group.
        Frames(48);
        EXPECT_TRUE(ShownWidths(c.group).empty()) << c.value;
    }
    EXPECT_FALSE(Child("criticalSp")->Visible());
}

TEST_F(RoleNameInFightTest, DigitPlacesAreReusedAndALongerNumberAddsPlacesThatStay)
{
    // Taken before any number flies, so the later comparison shows that the very same element is
    // used again and not a new one under the same name.
    const auto first = Digit("damageTextParent", 0);
    Plate().FlyText("123456", eFlyText::DEMAGE);
    Frames(20);
    EXPECT_EQ(Child("damageTextParent")->GetChildCount(), 6);
    EXPECT_EQ(ShownWidths("damageTextParent").size(), 6u);
    // The last of six places stands at 100 - 50 = 50.
    EXPECT_EQ(Digit("damageTextParent", 5)->X(), 5 * kSpace - 5 * kSpace / 2);
    Frames(40);
    EXPECT_TRUE(ShownWidths("damageTextParent").empty());
    Plate().FlyText("7", eFlyText::DEMAGE);
    Frames(16);
    // The five places that "7" does not need stay as children but hidden, so only one width is
    // reported.
    EXPECT_EQ(Child("damageTextParent")->GetChildCount(), 6) << "the places stay";
    EXPECT_EQ(Digit("damageTextParent", 0), first) << "the same place shows the next number";
    EXPECT_EQ(ShownWidths("damageTextParent"), (std::vector<int32_t>{DigitWidth(3, 7)}));
}

TEST_F(RoleNameInFightTest, DeletingTheRoleEndsTheNumbersAndHidesStillWaiting)
{
    // Sets up one of each kind of wait: a critical number under way, a second number not yet
    // started, the skill banner's hide and the tip's hide.
    Plate().FlyText("35", eFlyText::DEMAGE_CR);
    Plate().FlyText("7", eFlyText::DEMAGE);
    Plate().ShowSkillName("Fire");
    Plate().ShowTipsInfo(eTipsType::MISS);
    Frames(3);
    // The shared pointer keeps the group readable after the plate is gone.
    const auto group = Child("damageTextParent");
    // The plate goes with its role while its routines wait.
    for (auto& role : roles)
    {
        if (role.get() == fighter)
        {
            Role::Delete(role);
        }
    }
    // `Plate()` would dereference a deleted role from here on.
    fighter = nullptr;
    auto& spares = CorvaGame::RoleNamePlates::Current().InfightNamePool2;
    // Deleting the role hands its in-fight block back to this pool, where another plate could take
    // it.
    ASSERT_EQ(spares.size(), 1u);
    // Hidden by hand, so a routine still running would give itself away by showing the group
    // again. The 96 frames that follow are 3 s, longer than each wait set up above.
    group->Visible(false);
    Frames(96);
    EXPECT_FALSE(group->Visible()) << "the second number never started on the spare block";
}

TEST_F(RoleNameInFightTest, TheHeadBuffIconShowsTheBuffsBodyIcon)
{
    const auto buff = [](uint16_t id, uint64_t icon, uint8_t priority)
    {
        auto row = std::make_shared<normal_buff>();
        row->Id = id;
        row->BodyIcon = icon;
        row->ShowPriority = priority;
        normal_buffDataPool::Instance().Add(id, row);
    };
    // Buff 1 has an icon and a low priority, buff 2 has no icon, and buff 3 has an icon and a high
    // priority.
    buff(1, 3401, 5);
    buff(2, 0, 5);
    buff(3, 3402, 100);
    struct Case
    {
        uint16_t id;
        const char* showAlone;
        std::string text;
        bool logged;
    };
    // The log line depends on the priority reaching the setting, limit included: priority 5 is
    // logged against "5" but not against "6". With no setting, 5 is not logged and 100 is. With
    // "abc" the line appears even for buff 2, which shows no icon.
    const std::vector<Case> cases = {
        {1, nullptr, "#IMAGE3401#", false}, {0, nullptr, "", false}, {2, nullptr, "", false},
        {3, nullptr, "#IMAGE3402#", true},  {9, nullptr, "", false}, {1, "5", "#IMAGE3401#", true},
        {1, "6", "#IMAGE3401#", false},     {2, "abc", "", true},
    };
    for (const Case& c : cases)
    {
        GameGlobalConfigDataPool::Instance().Remove("BuffIsShowAlone");
        if (c.showAlone != nullptr)
        {
            Setting("BuffIsShowAlone", c.showAlone);
        }
        // Cleared for each case, so a line logged by an earlier case cannot satisfy this one.
        log.Clear();
        Plate().ShowBuffFlag(c.id);
        Frame();
        const auto icon =
            std::dynamic_pointer_cast<CorvaFramework::GUIRichText>(Plate().TopElement(TopName::Buff));
        if (c.text.empty())
        {
            // Showing nothing may mean that the icon element was never made or that it is hidden;
            // both are accepted.
            EXPECT_TRUE(icon == nullptr || !icon->Visible()) << c.id;
        }
        else
        {
            ASSERT_NE(icon, nullptr) << c.id;
            EXPECT_TRUE(icon->Visible()) << c.id;
            EXPECT_EQ(icon->TextString(), c.text);
        }
        EXPECT_EQ(log.Contains("此Buff标识需要单独显示"), c.logged)
            << c.id << " " << (c.showAlone ? c.showAlone : "-");
    }
}

TEST_F(RoleNameInFightTest, ARolesHeadBuffShowsWhenItsPlateIsBuiltAndOnItsAppearanceNotice)
{
    for (const auto& [id, icon] :
         {std::pair{uint16_t{1}, uint64_t{3401}}, std::pair{uint16_t{2}, uint64_t{3402}}})
    {
        auto row = std::make_shared<normal_buff>();
        row->Id = id;
        row->BodyIcon = icon;
        normal_buffDataPool::Instance().Add(id, row);
    }
    const auto iconText = [](const Role& role)
    {
        const auto icon =
            std::dynamic_pointer_cast<CorvaFramework::GUIRichText>(role.Name()->TopElement(TopName::Buff));
        return icon != nullptr && icon->Visible() ? icon->TextString() : std::string("<none>");
    };
    Role* npc = Add(eRoleType::Npc, 0x3000000000000001ull);
    // Set before the model, so the buff is already in the role's data when the plate is built.
    npc->Data()->SetHead_Buff_Id(1);
    npc->Model()->SetModel(1);
    ASSERT_TRUE(FrameUntil([&] { return npc->Name()->IsInit() && npc->Name()->QueuedCount() == 0; }));
    EXPECT_EQ(iconText(*npc), "#IMAGE3401#") << "the build runs the appear steps";

    // The appearance notice as the role hands it to its data and then its plate (the model, which
    // would load the notice's shape, is left out).
    auto notice = NetworkProtocol::RoleAppNtf::Create();
    notice->player_guid = npc->ID();
    notice->head_buff_id = 2;
    const auto appear = [&]
    {
        npc->Data()->OnRoleAppNtf(*notice);
        npc->Name()->OnRoleAppNtf(*notice);
    };
    appear();
    // The plate may queue its answer to the notice, so the icon is read only once the queue is
    // empty.
    ASSERT_TRUE(FrameUntil([&] { return npc->Name()->QueuedCount() == 0; }));
    EXPECT_EQ(iconText(*npc), "#IMAGE3402#");
    notice->head_buff_id = 0;
    appear();
    ASSERT_TRUE(FrameUntil([&] { return npc->Name()->QueuedCount() == 0; }));
    EXPECT_EQ(iconText(*npc), "<none>") << "no head buff hides the icon";

    // A plate not built yet takes no icon, even when the record is applied at once.
    Role* unbuilt = Add(eRoleType::Npc, 0x3000000000000002ull);
    // No model was set for this role, so its plate is still not built when the record arrives.
    ASSERT_FALSE(unbuilt->Name()->IsInit());
    auto record = CorvaGame::RoleNameData::Create();
    record->type = CorvaGame::RoleNameDataType::Buff;
    record->BuffID = 1;
    unbuilt->Name()->SetData(*record);
    // The record came from `Create` and is handed back through `Delete`, which takes over the
    // pointer.
    CorvaGame::RoleNameData::Delete(std::move(record));
    EXPECT_EQ(unbuilt->Name()->TopElement(TopName::Buff), nullptr);
}

TEST_F(RoleNameInFightTest, EachPlateReadsTheNumberSettingsWhenItIsMade)
{
    // The fighter's plate was made in SetUp with the old rows, so only the plate made after this
    // change should see the new ones.
    GameGlobalConfigDataPool::Instance().Remove("NumSizeScale");
    GameGlobalConfigDataPool::Instance().Remove("25");
    Setting("NumSizeScale", "2");
    Setting("25", "900");
    Role* later = Add(eRoleType::Actor, 9002);
    const RoleName::FlyTextSettings& first = Plate().FlyTextSetting();
    const RoleName::FlyTextSettings& second = later->Name()->FlyTextSetting();
    // Read after both plates exist, so settings shared between plates would show up as a changed
    // first plate.
    EXPECT_FLOAT_EQ(first.numSizeScale, 1.0f);
    EXPECT_FLOAT_EQ(first.continueTime, 1.5f);
    EXPECT_FLOAT_EQ(second.numSizeScale, 2.0f);
    EXPECT_FLOAT_EQ(second.continueTime, 0.9f);
    // Row "24" was left alone, so the later plate still gets 0.4 s, while "900" gives it a stay of
    // 0.9 s.
    EXPECT_FLOAT_EQ(second.interval, 0.4f);
    EXPECT_EQ(second.spaceBetween, 20);
}

} // namespace
} // namespace RoleModelTesting
