// The other hand-written members: enhancement raises by level, level experience between stored levels,
// the random name generator, the base resource map, animation clip keys, extension sprite animations,
// the channel atlas copies, the bundle row without ID, the action config's bare name and the path types
// of the pools nothing loads.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Random.h"
#include "tables/items.h"
#include "tables/members/ChannelDefTextureDataPool.h"
#include "tables/presentation.h"
#include "tables/scenes.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tables/world.h"
#include "tests/tables/TablesTest.h"

namespace TablesTest
{
namespace
{

using Platform::Engine::LogType;

// Makes a whole document out of bare row elements, so a test lists just its rows. An empty string
// still gives a well-formed document, "<root></root>", which loads as an empty table.
std::string Rows(const std::string& rows, const char* root = "root")
{
    return std::string("<") + root + ">" + rows + "</" + root + ">";
}

using TableMembersTest = TablesTest;

// The level picks one of the numbered columns, counted from 1. A column left unset reads 0, and so
// does a level outside 1 to 10, so a caller can't tell the two apart by the answer.
TEST_F(TableMembersTest, EnhancementRaisesByLevel)
{
    item_enhance row;
    row.Att1Up1 = 11;
    row.Att1Up2 = 12;
    row.Att1Up10 = 110;
    row.Att2Up1 = -21;
    row.Att2Up10 = 210;
    const struct
    {
        // INT32_MIN is among the levels because turning a level into a zero-based index by
        // subtracting 1 would overflow there; the range has to be checked before such arithmetic.
        int32_t level;
        int32_t first;
        int32_t second;
    } cases[] = {{1, 11, -21}, {2, 12, 0}, {10, 110, 210},   {0, 0, 0},
                 {11, 0, 0},   {-1, 0, 0}, {INT32_MIN, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(row.GetAttr1(c.level), c.first);
        EXPECT_EQ(row.GetAttr2(c.level), c.second);
    }
}

// A stored level answers its own row. Any other level needs a stored neighbour on both sides and
// gets a new row on the straight line between them; with a neighbour missing, the answer is null
// and one log line.
TEST_F(TableMembersTest, LevelExperienceStoredOrBetweenNeighbours)
{
    struct Case
    {
        const char* what;
        const char* rows;
        uint32_t level;
        // -2 stands for UINT64_MAX, which this signed field can't hold.
        int64_t exp; // -1: none
    };
    // Halfway between 100 and 301 is 200.5, cut to 200. Level 40 gets nothing although 50 is
    // stored, because the row loaded last is level 3 and the upward search ends there. Level 6
    // lies between 4 and 8, so 60; the outermost rows would give about 172. Near 2^26 a float
    // steps by 8, so 67108865 and 67108867 both become 67108864. UINT64_MAX rounds up to 2^64 as a
    // float, one past the range, and must come back as UINT64_MAX.
    const std::vector<Case> cases = {
        {"a stored level", R"(<content Level="10" Exp="100"/><content Level="20" Exp="301"/>)", 10, 100},
        {"halfway, truncated", R"(<content Level="10" Exp="100"/><content Level="20" Exp="301"/>)", 15, 200},
        {"above the last loaded level", R"(<content Level="10" Exp="100"/><content Level="20" Exp="301"/>)",
         25, -1},
        {"below the smallest level", R"(<content Level="10" Exp="100"/><content Level="20" Exp="301"/>)", 5,
         -1},
        {"level 0 without its row", R"(<content Level="10" Exp="100"/>)", 0, -1},
        {"the last loaded level bounds the upward search",
         R"(<content Level="1" Exp="1"/><content Level="2" Exp="2"/><content Level="50" Exp="50"/>)"
         R"(<content Level="3" Exp="3"/>)",
         40, -1},
        {"the nearest neighbours, not the outermost",
         R"(<content Level="1" Exp="0"/><content Level="4" Exp="40"/><content Level="8" Exp="80"/>)"
         R"(<content Level="30" Exp="1000"/>)",
         6, 60},
        {"single precision", R"(<content Level="1" Exp="67108865"/><content Level="3" Exp="67108867"/>)", 2,
         67108864},
        {"the top of the range stays in range",
         R"(<content Level="1" Exp="18446744073709551615"/><content Level="3" Exp="18446744073709551615"/>)",
         2, -2},
        {"an empty table", "", 7, -1},
    };
    role_extraDataPool& pool = role_extraDataPool::Instance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        pool.FromXml(Rows(c.rows), false);
        // Cleared after the load, so that the counts below cover the lookup alone.
        m_harness.Logs().Clear();
        const auto row = role_extraDataPool::Get_role_extra(c.level);
        if (c.exp == -1)
        {
            // No row must also mean exactly one message: a silent null or a repeated line fails
            // the case.
            EXPECT_EQ(row, nullptr);
            EXPECT_EQ(m_harness.Logs().Count(LogType::Log, "找不到等级经验数据"), 1u)
                << m_harness.Logs().Text();
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Level, c.level);
        const uint64_t exp = c.exp == -2 ? UINT64_MAX : static_cast<uint64_t>(c.exp);
        EXPECT_EQ(row->Exp, exp);
        EXPECT_EQ(m_harness.Logs().Count(LogType::Log), 0u);
    }

    pool.FromXml(Rows(R"(<content Level="10" Exp="100"/><content Level="20" Exp="301"/>)"), false);
    // For a stored level the lookup hands out the pool's own row, not a copy, so a change made
    // through the result would change the table.
    EXPECT_EQ(role_extraDataPool::Get_role_extra(10), pool.Get(10));
    EXPECT_EQ(role_extraDataPool::Get_role_extra(10), role_extraDataPool::Get_role_extra(10));
    // An interpolated row is new on every call and never enters the pool.
    EXPECT_NE(role_extraDataPool::Get_role_extra(15), role_extraDataPool::Get_role_extra(15));
    EXPECT_FALSE(pool.Has(15));
    // The pool is a singleton, so rows left here would be seen by later tests in the same process.
    pool.Clear();
}

// Hands out scripted draws (each taken modulo the range) and records the ranges asked.
class ScriptedDraws final : public randnameDataPool::RandomSource
{
public:
    explicit ScriptedDraws(std::deque<int32_t> draws) : m_draws(std::move(draws)) {}
    void Reseed() override { ++reseeds; }
    int32_t Next(int32_t n) override
    {
        // Recorded before the draw, so the list shows how many pieces the pool had to choose from,
        // even when the script has run out.
        ranges.push_back(n);
        // An exhausted script goes on with 0, the first piece of a category; Script({}) therefore
        // always picks the first.
        int32_t draw = 0;
        if (!m_draws.empty())
        {
            draw = m_draws.front();
            m_draws.pop_front();
        }
        // The range must be above zero, as the remainder by 0 is undefined. The pool keeps to this
        // by not drawing from an empty category.
        return draw % n;
    }

    // The cases expect 1 after a call for two names as well: the pool reseeds per call, not per
    // name.
    int reseeds = 0;
    std::vector<int32_t> ranges;

private:
    std::deque<int32_t> m_draws;
};

// Surnames Z and Q, male given name M, female F1 and F2, spare pieces a and b, c; a row of type 5.
const char* const kNamePieces = R"(<content Id="1" Type="0" Text="Z"/><content Id="2" Type="0" Text="Q"/>)"
                                R"(<content Id="3" Type="1" Text="M"/><content Id="4" Type="2" Text="F1"/>)"
                                R"(<content Id="5" Type="2" Text="F2"/><content Id="6" Type="3" Text="a"/>)"
                                R"(<content Id="7" Type="4" Text="b"/><content Id="8" Type="4" Text="c"/>)"
                                R"(<content Id="9" Type="5" Text="X"/>)";

// Both the rows and the random source live in the singleton pool, so each test starts with it
// empty and takes its script out again at the end. The tests of the default source depend on no
// script being left behind.
class RandomNamesTest : public TablesTest
{
protected:
    RandomNamesTest() { Pool().Clear(); }
    ~RandomNamesTest() override
    {
        Pool().SetRandomSource(nullptr);
        Pool().Clear();
    }
    static randnameDataPool& Pool() { return randnameDataPool::Instance(); }
    // The pool and the test share the source, which lets the test read the recorded ranges and
    // reseeds after the names are made.
    std::shared_ptr<ScriptedDraws> Script(std::deque<int32_t> draws)
    {
        auto source = std::make_shared<ScriptedDraws>(std::move(draws));
        Pool().SetRandomSource(source);
        return source;
    }
    std::vector<std::string> Names(randnameDataPool::gender_type sex, int32_t count, bool expected = true)
    {
        // The leftover entry proves that the call replaces the list instead of appending to it,
        // also when it answers false.
        std::vector<std::string> names = {"stale"};
        EXPECT_EQ(Pool().GetRandNames(sex, count, names), expected);
        return names;
    }
};

using Gender = randnameDataPool::gender_type;

TEST_F(RandomNamesTest, DrawsInTheirOrderByGender)
{
    Pool().FromXml(Rows(kNamePieces), false);
    struct Case
    {
        Gender sex;
        std::deque<int32_t> draws;
        std::vector<std::string> names;
        std::vector<int32_t> ranges;
    };
    // Pieces count in file order within their category. Male {1, 0}: surname 1 of Z, Q is Q, then
    // M from a range of 1. The first name without gender: Z, a, c, coin 0, giving "Zac"; the
    // second: Q, a, b, coin 1, giving "Qba". gender_max draws a surname and nothing else.
    const std::vector<Case> cases = {
        {Gender::gender_male, {1, 0}, {"QM"}, {2, 1}},
        {Gender::gender_female, {0, 1, 1, 0}, {"ZF2", "QF1"}, {2, 2, 2, 2}},
        // surname, Spare1, Spare2, then the coin: 0 puts Spare1 first, 1 puts Spare2 first.
        {Gender::gender_null, {0, 0, 1, 0, 1, 0, 0, 1}, {"Zac", "Qba"}, {2, 1, 2, 2, 2, 1, 2, 2}},
        {Gender::gender_max, {1, 0}, {"Q", "Z"}, {2, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.sex));
        const auto source = Script(c.draws);
        EXPECT_EQ(Names(c.sex, static_cast<int32_t>(c.names.size())), c.names);
        EXPECT_EQ(source->ranges, c.ranges);
        EXPECT_EQ(source->reseeds, 1);
    }
    // Rows outside the categories stay in the pool and in the cache, never in a name.
    EXPECT_TRUE(Pool().Has(9));
    EXPECT_EQ(Pool().GetNames().size(), 9u);
}

TEST_F(RandomNamesTest, CountsEmptyTablesAndEmptyCategories)
{
    auto source = Script({});
    // A count of zero or less answers false and still empties the caller's list.
    EXPECT_EQ(Names(Gender::gender_male, 0, false), std::vector<std::string>{});
    EXPECT_EQ(Names(Gender::gender_male, -3, false), std::vector<std::string>{});
    // Without rows, every name is empty and nothing is drawn.
    EXPECT_EQ(Names(Gender::gender_male, 3), (std::vector<std::string>{"", "", ""}));
    EXPECT_TRUE(source->ranges.empty());

    // Only surnames: a gendered draw from an empty category gives an empty piece and takes no draw.
    Pool().FromXml(Rows(R"(<content Id="1" Type="0" Text="Z"/>)"), false);
    source = Script({0, 0});
    EXPECT_EQ(Names(Gender::gender_female, 1), std::vector<std::string>{"Z"});
    EXPECT_EQ(Names(Gender::gender_null, 1), std::vector<std::string>{"Z"});
    // The female name draws its surname from a range of 1 and stops there. The name without gender
    // draws a surname, skips both empty spare categories, but still tosses the coin with range 2;
    // this third draw is past the script's end and gives 0.
    EXPECT_EQ(source->ranges, (std::vector<int32_t>{1, 1, 2}));
}

TEST_F(RandomNamesTest, AReloadDrawsFromTheNewTableOnly)
{
    Pool().FromXml(Rows(kNamePieces), false);
    Script({});
    // Names are made once before the reload, so that anything the pool derived from the first
    // table exists by then and would show if it were kept.
    Names(Gender::gender_male, 1);
    Pool().FromXml(Rows(R"(<content Id="1" Type="0" Text="N"/><content Id="2" Type="1" Text="m"/>)"), false);
    const auto source = Script({0, 0});
    EXPECT_EQ(Names(Gender::gender_male, 1), std::vector<std::string>{"Nm"});
    // Each piece stands once in its category.
    EXPECT_EQ(source->ranges, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(Pool().GetNames().size(), 2u);
}

TEST_F(RandomNamesTest, TheDefaultSourceRepeatsWithinOneTick)
{
    Pool().FromXml(Rows(kNamePieces), false);
    // No script is set here, so the pool uses its own source. Reseeding at the start of a call
    // within the same tick gives the same sequence, hence the same eight names.
    const std::vector<std::string> first = Names(Gender::gender_null, 8);
    EXPECT_EQ(Names(Gender::gender_null, 8), first);
    for (const std::string& name : first)
    {
        // Guards the indexing below: one byte of surname and one byte from each spare category.
        ASSERT_GE(name.size(), 3u);
        EXPECT_TRUE(name[0] == 'Z' || name[0] == 'Q') << name;
        const std::string given = name.substr(1);
        // The spare piece is one from a and one from b or c, in either order, so "bc" or "aa"
        // would mean that both came from one category.
        EXPECT_TRUE(given == "ab" || given == "ac" || given == "ba" || given == "ca") << name;
    }
}

TEST_F(RandomNamesTest, TheDefaultSourceReseedsTheEnginesSharedGenerator)
{
    using Platform::Engine::Random;
    Pool().FromXml(Rows(kNamePieces), false);
    const std::vector<std::string> first = Names(Gender::gender_null, 8);
    // The next value after the names serves as a fingerprint of the generator's state; the wide
    // range makes a match by chance unlikely.
    const int after = Random::Range(0, 1 << 30);
    // Draws of other callers in between do not matter: each call seeds the shared generator again.
    for (int i = 0; i < 3; ++i)
    {
        Random::Range(0, 1000);
    }
    EXPECT_EQ(Names(Gender::gender_null, 8), first);
    // Same seed and same number of draws leave the shared generator in the same place. Code that
    // draws from it after a call for names is therefore affected by that call.
    EXPECT_EQ(Random::Range(0, 1 << 30), after);
}

TEST_F(TableMembersTest, BaseResourcesByIdTheLaterRowWins)
{
    BaseResConfigDataPool& pool = BaseResConfigDataPool::Instance();
    pool.Clear();
    EXPECT_EQ(pool.GetBaseResConfigDictionary().Count(), 0);
    pool.FromXml(Rows(R"(<content ID="1" Path="a"/><content ID="2" Path="b"/><content ID="1" Path="c"/>)"),
                 false);
    const auto byId = pool.GetBaseResConfigDictionary();
    // Three rows but two distinct IDs; the repeated ID replaces its entry without an error.
    EXPECT_EQ(byId.Count(), 2);
    ASSERT_NE(byId.Find(1), nullptr);
    EXPECT_EQ((*byId.Find(1))->Path, "c");
    // The pool's own key is not the ID: Get(1) is the row with ID 2, the second in the file. Look
    // up by ID through the dictionary.
    EXPECT_EQ(*byId.Find(2), pool.Get(1));
    pool.Clear();
}

// The lookup tries the model's own row first, then row 0, and answers 0 when neither has the
// movement. A model's row that lacks the movement falls back just like a model without a row.
TEST_F(TableMembersTest, AnimationClipKeysFallBackToModelZero)
{
    RoleAnimConfigDataPool& pool = RoleAnimConfigDataPool::Instance();
    const std::string both =
        R"(<content ModelID="0"><AnimData MovementType="1" ResKey="100"/><AnimData MovementType="2" ResKey="200"/>)"
        R"(</content><content ModelID="5"><AnimData MovementType="1" ResKey="501"/>)"
        R"(<AnimData MovementType="1" ResKey="502"/></content>)";
    const struct
    {
        // Points into `both` for most cases, so that string must outlive the array and stay
        // unchanged.
        const char* rows;
        int32_t model;
        int32_t movement;
        int32_t key;
    } cases[] = {
        {both.c_str(), 5, 1, 501}, // the first of two elements
        {both.c_str(), 5, 2, 200}, // the model's row lacks it
        {both.c_str(), 9, 2, 200}, // no row for the model
        {both.c_str(), 9, 3, 0},   // nowhere
        {R"(<content ModelID="5"><AnimData MovementType="1" ResKey="501"/></content>)", 5, 2, 0}, // no row 0
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.model << " " << c.movement);
        // Each load replaces the table before it. The last case depends on this: a row 0 left from
        // the earlier cases would answer 200 instead of 0.
        ASSERT_EQ(pool.FromXml(Rows(c.rows), false), CorvaFramework::LoadResult::Success());
        EXPECT_EQ(RoleAnimConfigDataPool::GetActionResKey(c.model, c.movement), c.key);
    }
    pool.Clear();
}

// Extension rows are kept apart from the loaded ones. Get, Has and TryGetValue look at them first,
// while Count and GetAllKeys cover the loaded rows alone.
TEST_F(TableMembersTest, ExtensionAnimationsComeFirstAndOutliveAReload)
{
    SpriteAnimSettingDataPool& pool = SpriteAnimSettingDataPool::Instance();
    pool.Clear();
    // Clearing the loaded rows and clearing the extension rows are separate calls, and a clean
    // start needs both.
    pool.ClearExtData();
    const std::string file = Rows(R"(<Anim ID="900011" Elipse="50"/>)", "AnimSetting");
    ASSERT_EQ(pool.FromXml(file, false), CorvaFramework::LoadResult::Success());
    auto first = std::make_shared<SpriteAnimSetting>();
    first->Elipse = 1;
    auto second = std::make_shared<SpriteAnimSetting>();
    second->Elipse = 2;
    pool.AddExtData("900011", first);
    // Adding under a key already in use replaces the earlier extension row.
    pool.AddExtData("900011", second);
    pool.AddExtData("7", first);
    EXPECT_EQ(pool.Get("900011"), second);
    EXPECT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool.GetAllKeys(), std::vector<std::string>{"900011"});

    ASSERT_EQ(pool.FromXml(file, false), CorvaFramework::LoadResult::Success());
    SpriteAnimSettingDataPool::Row row;
    ASSERT_TRUE(pool.TryGetValue("7", row));
    EXPECT_EQ(row, first);
    // Removing an unknown key does nothing.
    pool.RemoveExtData("nothing");
    pool.RemoveExtData("900011");
    // With the extension row gone, the loaded row under the same key shows again, with the file's
    // value 50.
    EXPECT_EQ(pool.Get("900011")->Elipse, 50);
    // A second removal finds no extension row and must leave the loaded one alone.
    pool.RemoveExtData("900011");
    EXPECT_TRUE(pool.Has("900011"));
    pool.ClearExtData();
    EXPECT_FALSE(pool.Has("7"));
    EXPECT_FALSE(pool.TryGetValue("7", row));
    // `row` still held the extension row from the lookup above; a failed lookup sets it to null,
    // so callers don't keep an old row by mistake.
    EXPECT_EQ(row, nullptr);
    pool.Clear();
}

CorvaFramework::SpriteData NamedSprite(const char* name)
{
    CorvaFramework::SpriteData sprite;
    sprite.atlasKey = 3;
    sprite.name = name;
    return sprite;
}

TEST_F(TableMembersTest, ChannelTexturePoolIsOneInstanceMadeOnFirstUse)
{
    // The instance may exist already from an earlier test, so it is dropped first. Exists must
    // only report, without making the instance itself.
    CorvaGame::ChannelDefTextureDataPool::ResetInstanceForTests();
    EXPECT_FALSE(CorvaGame::ChannelDefTextureDataPool::Exists());
    auto& first = CorvaGame::ChannelDefTextureDataPool::Instance();
    EXPECT_TRUE(CorvaGame::ChannelDefTextureDataPool::Exists());
    EXPECT_EQ(&first, &CorvaGame::ChannelDefTextureDataPool::Instance());
}

// The first argument of Copy is the target, the second the source. The channel row holds the
// columns of both an atlas and a sprite animation, and each overload carries just its own part.
TEST_F(TableMembersTest, ChannelAtlasCopiesIntoAndOutOfItsTwoRows)
{
    ChannelDefAtlas channel;
    channel.Key = 4;
    channel.Extension = ".png";
    channel.Version = "2";
    channel.Type = CorvaFramework::AssetType::Picture;
    channel.TypeName = "T";
    channel.AssetPath = "p";
    channel.W = 64;
    channel.H = 32;
    channel.IsFrame = false;
    channel.ID = "900011";
    channel.Elipse = 80;
    channel.UseRand = 1;
    channel.FrameNum = 6;
    channel.Sprites = {NamedSprite("a"), NamedSprite("b")};

    GUIAtlas atlas;
    // The target starts with a sprite of its own, to show that the list is replaced and not
    // extended.
    atlas.Sprites = {NamedSprite("old")};
    ChannelDefAtlasDataPool::Copy(atlas, channel);
    EXPECT_EQ(atlas.Key, 4);
    EXPECT_EQ(atlas.Extension, ".png");
    EXPECT_EQ(atlas.Version, "2");
    EXPECT_EQ(atlas.Type, CorvaFramework::AssetType::Picture);
    EXPECT_EQ(atlas.TypeName, "T");
    EXPECT_EQ(atlas.AssetPath, "p");
    EXPECT_EQ(atlas.W, 64);
    EXPECT_EQ(atlas.H, 32);
    EXPECT_EQ(atlas.Sprites, channel.Sprites);
    // The sprites are copied by value: changing the atlas leaves the channel row as it was.
    atlas.Sprites[0].name = "changed";
    EXPECT_EQ(channel.Sprites[0].name, "a");
    // An empty source list must empty the target's list too, not count as nothing to copy.
    channel.Sprites.clear();
    ChannelDefAtlasDataPool::Copy(atlas, channel);
    EXPECT_TRUE(atlas.Sprites.empty());

    // Not a frame animation: the setting keeps every value.
    SpriteAnimSetting setting;
    setting.ID = "kept";
    setting.Elipse = 9;
    ChannelDefAtlasDataPool::Copy(setting, channel);
    EXPECT_EQ(setting.ID, "kept");
    EXPECT_EQ(setting.Elipse, 9);
    EXPECT_EQ(setting.UseRand, 0);
    EXPECT_EQ(setting.FrameNum, 0);
    // The flag on the channel row alone decides whether the setting is written; the values are the
    // same as in the copy before.
    channel.IsFrame = true;
    ChannelDefAtlasDataPool::Copy(setting, channel);
    EXPECT_EQ(setting.ID, "900011");
    EXPECT_EQ(setting.Elipse, 80);
    EXPECT_EQ(setting.UseRand, 1);
    EXPECT_EQ(setting.FrameNum, 6);

    // And back into a channel row, which keeps its own IsFrame.
    ChannelDefAtlas back;
    // The list was emptied above, so it gets a sprite again; otherwise the comparison below would
    // hold for two empty lists.
    atlas.Sprites = {NamedSprite("s")};
    ChannelDefAtlasDataPool::Copy(back, atlas);
    // The second copy adds the animation columns and leaves the atlas columns of the first in
    // place, so both are needed to fill the row.
    ChannelDefAtlasDataPool::Copy(back, setting);
    EXPECT_EQ(back.Key, 4);
    EXPECT_EQ(back.AssetPath, "p");
    EXPECT_EQ(back.Sprites, atlas.Sprites);
    EXPECT_EQ(back.ID, "900011");
    EXPECT_EQ(back.FrameNum, 6);
    // IsFrame keeps its default although the setting came from a frame animation; a caller that
    // needs the flag has to set it.
    EXPECT_FALSE(back.IsFrame);
}

// A missing ID and an empty one differ: Key 5 has no ID attribute and is left out, while ID="" is
// a valid key and its row loads. A bad row doesn't stop the load, and the answer reports the bad
// rows together.
TEST_F(TableMembersTest, ABundleRowWithoutIdIsSkippedAndReported)
{
    BundleExtInfoDataPool& pool = BundleExtInfoDataPool::Instance();
    pool.Clear();
    const auto answer =
        pool.FromXml(Rows(R"(<content Key="5" Type="Long"/><content ID="" Key="6" Type="Long"/>)"
                          R"(<content ID="a" Key="7" Type="Manual"/><content ID="b"/>)"),
                     false);
    ASSERT_TRUE(answer.Text().has_value());
    EXPECT_NE(answer.Text()->find("a row without ID has no key"), std::string::npos) << answer;
    EXPECT_NE(answer.Text()->find("Key=\"5\""), std::string::npos) << answer;
    EXPECT_NE(answer.Text()->find("ID=\"b\""), std::string::npos) << answer; // no Type: its own failure
    EXPECT_EQ(pool.GetAllKeys(), (std::vector<std::string>{"", "a"}));
    EXPECT_EQ(pool.Get("")->Key, 6u);
    pool.Clear();
}

TEST_F(TableMembersTest, TheActionConfigNameStandsBareInItsTextLine)
{
    ActionConfig row;
    row.ID = 3;
    row.Name = "fire";
    // Other tables put a text column in parentheses, as in "1,(again),()"; here the name has none,
    // and the empty pair at the end is the next column.
    EXPECT_EQ(row.ToString(), "3,fire,()");
    ActionConfig back;
    // FromString returns the row's key besides filling the row.
    EXPECT_EQ(back.FromString("3,fire,()"), 3);
    EXPECT_EQ(back.ID, 3);
    EXPECT_EQ(back.Name, "fire");
    // A line that ends before the last column throws, so even an empty column must be written as
    // "()".
    EXPECT_ANY_THROW(back.FromString("3,fire"));
}

// Two pools that nothing loads declare no folder of their own, while their siblings in the same folders
// declare theirs.
TEST_F(TableMembersTest, TheUnloadedPoolsDeclareNoPathType)
{
    using CorvaFramework::PathType;
    EXPECT_EQ(BundleExtInfoDataPool::Instance().CfgPathType(), PathType::UnKnown);
    EXPECT_EQ(ActionConfigDataPool::Instance().CfgPathType(), PathType::UnKnown);
    EXPECT_EQ(BundleInfoDataPool::Instance().CfgPathType(), PathType::FrameworkSetting);
    EXPECT_EQ(ActionUnitDataPool::Instance().CfgPathType(), PathType::GameSetting);
    // The path still names the folder: an unknown path type doesn't change what Path answers.
    EXPECT_EQ(ActionConfigDataPool::Instance().Path(), "../../Config/GameSetting/ActionConfig.xml");
    EXPECT_EQ(BundleExtInfoDataPool::Instance().Path(), "../../Config/FrameworkSetting/BundleExtInfo.xml");
}

} // namespace
} // namespace TablesTest
