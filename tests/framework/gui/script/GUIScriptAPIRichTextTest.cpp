// The rich-text and link-text operations of the script table, end to end: elements made from Lua, their
// font and atlas loaded through the real resource and bundle modules, and a harness click on the link
// reaching the window script, which reads the link's name through GUI.GetData.
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/config/FrameworkConfig.h"
#include "framework/gui/GUIRichText.h"
#include "framework/gui/script/GUIScriptAPI.h"
#include "framework/gui/GUIUrlText.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/resource/ResourceServices.h"
#include "framework/richtext/SpriteGraphic.h"
#include "platform/testkit/UiDriver.h"
#include "tables/presentation.h"
#include "tables/settings_framework.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/framework/gui/GUITextElementTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;
using Platform::Testkit::UiDriver;
namespace fs = std::filesystem;

// One key ties the atlas together: it is the key of the atlas row, of the sprite in it and of the
// bundle row, and the test later finds the sprite graphic by it.
constexpr int32_t kAtlasKey = 180001;
// The font row leads from the name "system" to this key, and the bundle row from the key to the
// packed file. Elements keep the key as their font name, hence "9001" below.
constexpr int32_t kFontKey = 9001;

// The window script's click handler reads the name the click left.
constexpr const char* kOnClick = R"lua(LOG = {}
function ShopUI.OnClick(key, guid)
  Log("click " .. key .. " " .. GUI.GetData(GUI.GetByGuid(guid), "UrlName"))
end
)lua";

// Supplies what the real loading path needs from end to end: table rows for the atlas, the fonts
// and the bundles, and packed files on disk that the bundle rows point at.
class GUIScriptAPIRichTextTest : public WindowScriptTest
{
protected:
    // The rows are in place before a test body starts any script, so elements made from Lua can
    // resolve their font and sprites at once.
    void SetUp() override
    {
        WindowScriptTest::SetUp();
        InstallResourceServices();
        auto atlas = std::make_shared<GUIAtlas>();
        atlas->Key = kAtlasKey;
        atlas->W = 64;
        atlas->H = 64;
        // The sprite's name is the number written in the markup: #IMAGE20001# in a text refers to
        // this entry. Its 32 by 32 rectangle lies inside the 64 by 64 page.
        SpriteData face;
        face.atlasKey = kAtlasKey;
        face.name = "20001";
        face.rect = Platform::Engine::Rect(0, 0, 32, 32);
        atlas->Sprites.push_back(face);
        GUIAtlasDataPool::Instance().Add(kAtlasKey, atlas);
        AddBundle(kAtlasKey, "UI/Atlas/Faces", "Assets/ArtResource/UIAtlas/faces.png", "sprite", "faces");
        AddBundle(kFontKey, "UI/Font/Plain", "Assets/ArtResource/Font/plain.ttf", "font", "plain");
        // This row's value is the data key under which a clicked link leaves its name. The click
        // handler and the final check both read "UrlName", so all three must be changed together.
        auto row = std::make_shared<FrameworkGlobalConfig>();
        row->ID = "UrlTextParam";
        row->Value = "UrlName";
        FrameworkGlobalConfigDataPool::Instance().Add(row->ID, row);
        auto font = std::make_shared<FontFile>();
        font->font = "system";
        font->ResKey = kFontKey;
        FontFileDataPool::Instance().Add(font->font, font);
    }

    // The base goes first, so modules and rows are still there while it shuts down. The factory
    // and the pools outlive the fixture; left filled, they would carry this setup into later
    // tests.
    void TearDown() override
    {
        WindowScriptTest::TearDown();
        FrameworkFactory::UnregisterModule("CorvaFramework.ResourceModule");
        FrameworkFactory::UnregisterModule("CorvaFramework.BundleModule");
        GUIAtlasDataPool::Instance().Clear();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        BundleInfoDataPool::Instance().Clear();
        FontFileDataPool::Instance().Clear();
    }

    // One asset packed by the packer into the packaged resource folder, with its bundle row.
    void AddBundle(int32_t key, const std::string& path, const std::string& assetPath, const char* kind,
                   const char* name)
    {
        // Each key gets its own source folder with one payload file and a list naming it. For the
        // atlas the list reads "sprite faces f0".
        const fs::path source = m_Sources.Path() / std::to_string(key);
        fs::create_directories(source);
        std::ofstream(source / "f0", std::ios::binary) << "payload";
        std::ofstream(source / "list.txt") << kind << ' ' << name << " f0\n";
        std::string file = path + ".pkg";
        // The file on disk has a lower-case name while the row keeps the path as given:
        // "UI/Atlas/Faces" is written to "ui/atlas/faces.pkg". The cast to unsigned char is needed
        // because tolower is undefined for negative char values.
        for (char& c : file)
        {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const fs::path target = fs::path(FrameworkConfig::Instance().GetFullPath(PathType::Resource)) / file;
        fs::create_directories(target.parent_path());
        fs::create_directories(m_Sources.Path() / "settings");
        // The paths stand in single quotes so that blanks in them survive the shell. The packer's
        // error output is dropped, so a failure shows only in the exit status.
        const std::string command = std::string(CORVA_PACK_PROGRAM) + " --settings '" +
                                    (m_Sources.Path() / "settings").string() + "' bundle " +
                                    std::to_string(key) + " '" + source.string() + "' list.txt '" +
                                    target.string() + "' 2>/dev/null";
        // On failure the helper returns before adding a row. As the helper runs inside SetUp, a
        // fatal failure here also keeps the test body from running.
        ASSERT_EQ(std::system(command.c_str()), 0);
        auto row = std::make_shared<BundleInfo>();
        row->Key = key;
        row->Path = path;
        row->AssetPath = assetPath;
        // The size is taken from the packed file, so the row can be filled only after the packer
        // has written it.
        row->BytesLength = static_cast<int64_t>(fs::file_size(target));
        // The kind is a character pointer, so it is wrapped in a string to compare the text and
        // not the address. Only "font" gets a type of its own; the atlas is entered as Unknown.
        row->Type = std::string(kind) == "font" ? AssetType::Font : AssetType::Unknown;
        BundleInfoDataPool::Instance().Add(key, row);
    }

    // Null for an element of another class, just as for one that is not found.
    std::shared_ptr<GUIRichText> RichByGuid(const std::string& guid)
    {
        return std::dynamic_pointer_cast<GUIRichText>(GUIScriptAPI::GetByGuid(guid));
    }

    // Holds the packer's input and its settings folder. The packed files go to the resource folder
    // instead, where the modules under test look for them.
    TempFolder m_Sources;
};

TEST_F(GUIScriptAPIRichTextTest, ALinkClickedInARichTextMadeByAScriptReachesItWithTheLinkName)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    Lua("GUI.OpenWnd('ShopUI')");
    ASSERT_TRUE(WaitForWnd("ShopUI"));
    // The chunk adds a function to the ShopUI table, so that table must exist first; hence it runs
    // after the window has opened. It also starts an empty LOG, so the later comparison sees just
    // the click.
    ASSERT_EQ(Lua(kOnClick), "");
    // The text holds one link followed directly by one sprite, so a single element needs both the
    // font and the atlas. The handler is registered by script name and function name, and the guid
    // is returned so that C++ can find the same element.
    const std::string guid = Lua(R"lua(
local wnd = GUI.GetWnd("ShopUI")
local rich = GUI.CreateRichText("rich", "#ITEMLINK<STR:TheLongSwordOfDawn,ID:1001>##IMAGE20001#", 0, 0, wnd,
                                120, 40, "system")
GUI.RegisterUIEvent(rich, UCE.PointerClick, "ShopUI", "OnClick")
return GUI.GetGuid(rich))lua");
    const auto rich = RichByGuid(guid);
    ASSERT_NE(rich, nullptr);
    RichTextComponent* text = rich->mRichText();
    ASSERT_NE(text, nullptr);
    // The font comes through the resource module over several steps, so it is looked at only once
    // the element reports itself initialized.
    ASSERT_TRUE(RunUntil([&] { return rich->IsInitialize(); }, 60)) << "the font arrives";
    ASSERT_NE(text->GetFont(), nullptr);
    EXPECT_EQ(text->GetFont()->Name(), "plain");

    // The graphic for the atlas exists before its texture does. The pointer is checked first, and
    // the wait then polls the texture on it.
    SpriteGraphic* graphic = text->FindSpriteGraphic(kAtlasKey);
    ASSERT_NE(graphic, nullptr);
    ASSERT_TRUE(RunUntil([&] { return graphic->Texture() != nullptr; }, 60)) << "the atlas arrives";
    EXPECT_EQ(graphic->Texture()->Texture()->Width(), 64) << "a page of the atlas table's size";
    EXPECT_EQ(rich->AtlasNames(), std::vector<std::string>{std::to_string(kAtlasKey)});
    // The holds are counted instead of merely looked for, because the book may also list other
    // resources and a second hold on the atlas must fail the test too.
    int32_t atlasHolds = 0;
    for (const int32_t key : ElementInside::Resources(*rich).Values())
    {
        atlasHolds += key == kAtlasKey ? 1 : 0;
    }
    EXPECT_EQ(atlasHolds, 1) << "the loaded atlas is in the element's resource book";
    // There is one link, so concat adds no separator: the comma in the expected text belongs to
    // the link's own name.
    EXPECT_EQ(Lua("return table.concat(GUI.GetUrlInfo(GUI.GetByGuid('" + guid + "')), ',')"),
              "STR:TheLongSwordOfDawn,ID:1001");

    Step(2);
    // The path leads through the window group and the window to the element's key. The click has
    // to store the link name before the handler runs, since the handler reads it back through
    // GUI.GetData.
    UiDriver::Click("UI Camera/_Group_Normal/ShopUI/rich");
    EXPECT_EQ(Lua("return table.concat(LOG, ' ')"), "click rich STR:TheLongSwordOfDawn,ID:1001");
    EXPECT_EQ(rich->GetData("UrlName"), "STR:TheLongSwordOfDawn,ID:1001");

    // Destruction gives the atlas and the font back to the resource module.
    Lua("GUI.Destroy(GUI.GetByGuid('" + guid + "'))");
    // The log is searched two steps after the destroy call, so that a leak reported a little later
    // is still noticed.
    Step(2);
    EXPECT_FALSE(log.Contains("Resoure leak"));
}

TEST_F(GUIScriptAPIRichTextTest, TheOperationsReachTheirElementAndAnswerDefaultsForNil)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts());
    // R, U, C and Try are globals because the cases below run as separate chunks. Both elements
    // are made without a parent, and R carries two links so that their order and index can be
    // checked.
    Lua(R"lua(
R = GUI.CreateRichText("r", "#ITEMLINK<STR:A,ID:1># and #NPCLINK<STR:B,ID:2>#", 0, 0, nil, 200, 40)
U = GUI.CreateUrlText("u", "hi", 3, 4, nil)
function C(c) return c.r .. ',' .. c.g .. ',' .. c.b .. ',' .. c.a end
function Try(f) local ok, err = pcall(f) return ok and 'ok' or tostring(err) end
)lua");
    const auto rich =
        std::dynamic_pointer_cast<GUIRichText>(GUIScriptAPI::GetByGuid(Lua("return GUI.GetGuid(R)")));
    const auto url =
        std::dynamic_pointer_cast<GUIUrlText>(GUIScriptAPI::GetByGuid(Lua("return GUI.GetGuid(U)")));
    ASSERT_NE(rich, nullptr);
    ASSERT_NE(url, nullptr);
    // The left-out arguments take their defaults.
    // The default font "system" is kept as its resource key.
    EXPECT_EQ(rich->FontName(), "9001");
    EXPECT_EQ(url->FontName(), "9001");
    EXPECT_TRUE(url->CacheAutoSize());
    EXPECT_TRUE(url->IsRichText());
    EXPECT_EQ(url->Width(), 0);

    struct Case
    {
        const char* expression;
        const char* expected;
    };
    // The cases run in order on the same R and U, so the underline is read as true before a later
    // case turns it off. Setters are wrapped in a function that returns the getter's answer. A
    // colour given without alpha reads back with 1, as in "1,0,0,1".
    for (const Case c :
         {Case{"GUI.GetGUIRichTextPreferredWidth(nil)", "0"},
          Case{"GUI.GetGUIRichTextPreferredHeight(nil)", "0"},
          Case{"C(GUI.GetGUIRichTextLinkColor(nil))", "1,1,1,1"},
          Case{"GUI.GetGUIRichTextShowUnderline(nil)", "false"}, Case{"GUI.GetSpriteMaxHeight(nil)", "0"},
          Case{"GUI.GetUrlInfo(nil)", "nil"}, Case{"C(GUI.GetUrlTextLinkColor(nil))", "1,1,1,1"},
          Case{"Try(function() GUI.SetUrlColor(nil, 0, 1, 2, 3, 4) end)", "ok"},
          Case{"Try(function() GUI.GetReCachePreferreSize(nil) end)", "ok"},
          Case{"GUI.GetGUIRichTextShowUnderline(R)", "true"},
          Case{"table.concat(GUI.GetUrlInfo(R), '|')", "STR:A,ID:1|STR:B,ID:2"},
          Case{"(function() GUI.SetGUIRichTextLinkColor(R, {r = 1, g = 0, b = 0}) "
               "return C(GUI.GetGUIRichTextLinkColor(R)) end)()",
               "1,0,0,1"},
          Case{"(function() GUI.SetGUIRichTextShowUnderline(R, false) "
               "return GUI.GetGUIRichTextShowUnderline(R) end)()",
               "false"},
          Case{"(function() GUI.SetSpriteMaxHeight(R, 24) return GUI.GetSpriteMaxHeight(R) end)()", "24"},
          Case{"(function() GUI.SetUrlTextLinkColor(U, {r = 0, g = 1, b = 0}) "
               "return C(GUI.GetUrlTextLinkColor(U)) end)()",
               "0,1,0,1"}})
    {
        EXPECT_EQ(Lua(std::string("return tostring(") + c.expression + ")"), c.expected) << c.expression;
    }
    // The index counts from zero, unlike a Lua list: 1 means the second link, the one with ID:2.
    // The four colour parts are whole numbers and are stored unchanged.
    Lua("GUI.SetUrlColor(R, 1, 10, 20, 30, 40)");
    const auto& links = rich->mRichText()->Model().GetAllUrlInfo();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_TRUE(links[1].useMyLinkColor);
    EXPECT_EQ(std::vector<int>({links[1].r, links[1].g, links[1].b, links[1].a}),
              std::vector<int>({10, 20, 30, 40}));
    // The colour belongs to one link only, so the first must still use the shared link colour.
    EXPECT_FALSE(links[0].useMyLinkColor);

    // An element of the other class is the script's argument error, not a silent default.
    for (const char* statement : {"GUI.GetUrlTextLinkColor(R)", "GUI.SetSpriteMaxHeight(U, 3)",
                                  "GUI.GetUrlInfo(GUI.CreateWnd('Plain', 'Plain', 0, 0))"})
    {
        // The expected text stops right after "GUI", so the class name that follows in the message
        // is not compared and one check serves all three statements.
        EXPECT_THAT(Lua(std::string("return Try(function() return ") + statement + " end)"),
                    testing::HasSubstr("the element is not a GUI"))
            << statement;
    }
}

} // namespace
} // namespace CorvaTest
