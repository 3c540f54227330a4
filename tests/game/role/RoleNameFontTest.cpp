// The name plate's font: loaded from its bundle through the resource module, the name measured in it,
// failures logged with the plate still showing its name, and a font arriving after its role is gone.

#include "tests/game/role/RoleNameTestSupport.h"

#include "platform/engine/Font.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "tables/settings_framework.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace RoleModelTesting
{
namespace
{

using RoleNameFontTest = RoleNameTest;

// The name text's font is the one its bundle loads through the resource module. A fresh name object shows
// the name with no font at the build's size until it arrives; the name is then measured in it. A new
// name keeps the old font and width while its own request waits, and is measured when it is answered.
TEST_F(RoleNameFontTest, TheNameTakesTheFontItsBundleLoadsAndIsMeasuredInIt)
{
    Role* role = Add(eRoleType::Npc, 0x3000000000000001ull);
    role->Data()->SetNickName("Walker");
    role->Model()->SetModel(1);
    RoleName* plate = role->Name();
    const auto size = [plate] { return plate->NameObject()->Go()->GetRectTransform()->SizeDelta(); };
    int framesWithoutFont = 0;
    ASSERT_TRUE(FrameUntil(
        [&]
        {
            Text* text = TextOf(plate->NameObject());
            if (text == nullptr || text->GetFont() != nullptr)
            {
                return text != nullptr;
            }
            ++framesWithoutFont;
            EXPECT_EQ(text->GetText(), "Walker");
            EXPECT_EQ(size().x, 200.0f);
            EXPECT_EQ(size().y, 100.0f);
            return false;
        }));
    EXPECT_GT(framesWithoutFont, 0) << "the font arrives on a frame after the build";
    Text* text = TextOf(plate->NameObject());
    EXPECT_EQ(text->GetFont()->Name(), kFontName) << "the font packed in the bundle on disk";
    EXPECT_EQ(size().x, 96.0f) << "six Latin characters at half of font size 32";
    EXPECT_EQ(size().y, 100.0f);

    // The resource module answers on its own frame step, and at least one done request a frame whatever
    // its budget, so the wait is seen in the frame the request is made; the cached bundle answers soon.
    role->Data()->SetNickName("Wanderer");
    ASSERT_TRUE(FrameUntil([&] { return text->GetText() == "Wanderer"; }));
    EXPECT_EQ(resources->PendingCount(), 1u) << "the new name's font request waits";
    EXPECT_EQ(size().x, 96.0f) << "measured only when the font is there";
    EXPECT_EQ(text->GetFont()->Name(), kFontName);
    ASSERT_TRUE(FrameUntil([&] { return resources->PendingCount() == 0; }));
    EXPECT_EQ(size().x, 128.0f);
    EXPECT_EQ(text->GetFont()->Name(), kFontName);
}

// A name font that cannot be had is logged; the plate stays built and shown with its name, without a font.
TEST_F(RoleNameFontTest, ANameFontThatCannotBeHadIsLoggedAndThePlateStillShowsItsName)
{
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        const char* line;
    };
    const Case cases[] = {
        {"no bundle row for the font's key", [] { AddFontRow(9002); }, "Request to load 9002 failure!"},
        {"the bundle's file is not on disk",
         [&]
         {
             AddFontRow(9003);
             AddBundle(9003, "Font/Gone", "Assets/ArtResource/Font/gone.ttf", {}, false)->Type =
                 CorvaFramework::AssetType::Font;
         },
         "Failed downloading bundle 9003"},
        {"no font row", [] {}, "RoleName: the font table has no row system; names get no font"},
    };
    uint64_t guid = 0x3000000000000001ull;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FontFileDataPool::Instance().Clear();
        c.arrange();
        // Two plates: a row missing from the table is logged once, not per plate.
        std::vector<Role*> plates;
        for (int i = 0; i < 2; ++i)
        {
            plates.push_back(Built(eRoleType::Npc, guid++, "Lost"));
        }
        ASSERT_TRUE(FrameUntil([&] { return resources->PendingCount() == 0; }));
        for (Role* role : plates)
        {
            ASSERT_TRUE(role->Name()->IsInit());
            EXPECT_TRUE(role->Name()->NameObject()->Go()->ActiveSelf());
            Text* text = TextOf(role->Name()->NameObject());
            EXPECT_TRUE(text->Enabled());
            EXPECT_EQ(text->GetText(), "Lost");
            EXPECT_EQ(text->GetFont(), nullptr);
        }
        const std::vector<std::string> errors = log.Errors();
        const auto count =
            std::count_if(errors.begin(), errors.end(),
                          [&](const std::string& line) { return line.find(c.line) != std::string::npos; });
        EXPECT_GE(count, 1) << ::testing::PrintToString(errors);
        if (std::string(c.line).rfind("RoleName:", 0) == 0)
        {
            EXPECT_EQ(count, 1) << "once a run";
        }
    }
}

// A font that arrives after its role is gone changes nothing: the name object, back in the pool, keeps
// the width of the name it showed last, and the next plate that takes it measures its own name.
TEST_F(RoleNameFontTest, ANameFontArrivingAfterItsRoleIsGoneChangesNothing)
{
    Role* role = Built(eRoleType::Npc, 0x3000000000000001ull, "Walker");
    ASSERT_TRUE(FrameUntil([&] { return TextOf(role->Name()->NameObject())->GetFont() != nullptr; }));
    Platform::Engine::SceneObject* go = role->Name()->NameObject()->Go();
    ASSERT_EQ(go->GetRectTransform()->SizeDelta().x, 96.0f);
    // The role goes in the frame of its font request, before the resource module's step answers it.
    role->Data()->SetNickName("Gone");
    ASSERT_TRUE(FrameUntil([&] { return TextOf(role->Name()->NameObject())->GetText() == "Gone"; }));
    ASSERT_EQ(resources->PendingCount(), 1u);
    Role::Delete(roles.back());
    ASSERT_TRUE(FrameUntil([&] { return resources->PendingCount() == 0; }));
    EXPECT_EQ(go->GetRectTransform()->SizeDelta().x, 96.0f);

    Role* next = Built(eRoleType::Npc, 0x3000000000000002ull, "Next");
    ASSERT_EQ(next->Name()->NameObject()->Go(), go) << "the pool hands the object out again";
    ASSERT_TRUE(FrameUntil([&] { return go->GetRectTransform()->SizeDelta().x == 64.0f; }));
    EXPECT_EQ(TextOf(next->Name()->NameObject())->GetFont()->Name(), kFontName);
}

} // namespace
} // namespace RoleModelTesting
