// The flying-item animation of a newly arrived item on the real script module and GUI: the window
// script's AddItem hears the template id only while its window exists and is shown, and only for an item
// that arrives as new.

#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/app/KernelModules.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tests/fixtures/WindowScriptFixture.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::ItemDataManager;
using CorvaGame::Logic_define::container_type;

constexpr uint16_t kPotion = 2001;

constexpr const char* kMain = R"lua(LOG = {}
function Main() end
function OnLevelWasLoaded() end
)lua";

// The window script as the game ships one: its Main makes the window under its own name.
constexpr const char* kTweenUI = R"lua(AddItemTweenUI = {}
function AddItemTweenUI.Main(par) AddItemTweenUI.wnd = GUI.CreateWnd("AddItemTweenUI", "AddItemTweenUI", 0, 0) end
function AddItemTweenUI.AddItem(id) table.insert(LOG, type(id) .. ":" .. tostring(id)) end
)lua";

class ItemAddAnimTest : public CorvaTest::WindowScriptFixture
{
protected:
    void SetUp() override
    {
        WindowScriptFixture::SetUp();
        CorvaGame::ItemPools::ResetState();
        CorvaFramework::RegisterKernelModules();
        CorvaFramework::InstallGUIServices();
        StartWithScripts(
            {{"Script/Script/Main.lua", kMain}, {"Script/GUIScript/AddItemTweenUI.lua", kTweenUI}},
            {"AddItemTweenUI"});
        auto row = std::make_shared<item>();
        row->Id = kPotion;
        row->Type = 2;
        itemDataPool::Instance().Add(row->Id, row);
    }
    void TearDown() override
    {
        manager.allBag.Clear();
        itemDataPool::Instance().Clear();
        CorvaGame::ItemPools::ResetState();
        WindowScriptFixture::TearDown();
    }

    bool Arrive(uint64_t guid, uint8_t update)
    {
        NetworkProtocol::ItemAddNtf notice;
        notice.update = update;
        notice.info = NetworkProtocol::ITEM_INFO::Create();
        notice.info->guid = guid;
        notice.info->id = kPotion;
        notice.info->site = static_cast<uint16_t>(guid);
        notice.info->container = static_cast<uint16_t>(container_type::container_type_bag);
        return manager.ItemAddNtfRecv(notice);
    }
    std::string TakeLog()
    {
        const std::string text = Lua("local t = table.concat(LOG, ' ') LOG = {} return t");
        return text;
    }

    ItemDataManager manager;
};

TEST_F(ItemAddAnimTest, OnlyANewItemFliesAndOnlyIntoAShownWindow)
{
    CorvaFramework::GUIScript::OpenWnd("AddItemTweenUI", Platform::Runtime::Boxed(), false);
    ASSERT_TRUE(RunUntil([] { return CorvaFramework::GUIScript::GetWnd("AddItemTweenUI") != nullptr; }, 40));
    const auto panel = CorvaFramework::GUIScript::GetWnd("AddItemTweenUI");
    ASSERT_TRUE(panel->Visible());
    EXPECT_TRUE(Arrive(2, 0));
    // The template id goes as a 64-bit integer, which the bridge hands to Lua as its int64 object.
    EXPECT_EQ(TakeLog(), "userdata:2001");

    // Replaced and quietly added items do not fly.
    EXPECT_TRUE(Arrive(2, 1));
    EXPECT_TRUE(Arrive(3, 2));
    EXPECT_EQ(TakeLog(), "");

    panel->Visible(false);
    EXPECT_TRUE(Arrive(4, 0));
    EXPECT_EQ(TakeLog(), "");

    // The script stays loaded, but without its window nothing flies.
    CorvaFramework::GUIScript::DestroyWnd("AddItemTweenUI");
    ASSERT_TRUE(RunUntil([] { return CorvaFramework::GUIScript::GetWnd("AddItemTweenUI") == nullptr; }, 40));
    EXPECT_TRUE(Arrive(5, 0));
    EXPECT_EQ(TakeLog(), "");
    EXPECT_EQ(Lua("return tostring(AddItemTweenUI.AddItem ~= nil)"), "true");
}

} // namespace
