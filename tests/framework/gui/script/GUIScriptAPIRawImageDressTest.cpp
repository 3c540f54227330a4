// The dressing operations of the role previews called by a real Lua window script through "GUI".
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/controls/GUIRawImage.h"
#include "framework/gui/controls/GUIRawImageChild.h"
#include "framework/gui/script/GUIScriptAPI.h"
#include "framework/kernel/Modules.h"
#include "platform/lua/LuaBinder.h"
#include "tables/scenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;

constexpr const char* kDressUI = R"lua(DressUI = {}
function DressUI.Main()
  DressUI.wnd = GUI.CreateWnd("DressUI", "DressUI", 0, 0)
end
)lua";

class GUIScriptAPIRawImageDressTest : public WindowScriptTest
{
protected:
    void TearDown() override
    {
        GUIRawImage::ResetClassState();
        WindowScriptTest::TearDown();
    }

    // The model child of the preview "Plain" that the script made in the open window "DressUI".
    std::shared_ptr<GUIRawImageChild> PlainChild()
    {
        const auto wnd = gui->GetWnd("DressUI");
        const auto raw =
            std::dynamic_pointer_cast<GUIRawImage>(wnd ? GUIScriptAPI::GetChild(wnd, "Plain") : nullptr);
        return raw ? raw->Prefab() : nullptr;
    }
};

TEST_F(GUIScriptAPIRawImageDressTest, TheImageAndItsModelChildTakeTheDressingAndANilPreviewIsIgnored)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts({{"DressUI", kDressUI}}));
    Lua("GUI.OpenWnd('DressUI')");
    ASSERT_TRUE(WaitForWnd("DressUI"));
    Step();
    // A model name nothing answers: the child stays without model, so the requests wait or are recorded.
    Lua("P = GUI.CreateRawImage(false, 'Plain', '424242', 0, 0, DressUI.wnd, 2) "
        "GUI.ReplaceWeapon(P, 801, 0, 5) "
        "GUI.UpdateRoleParticleEffect(P, '1001,2') "
        "C = GUI.GetChildByIndex(P, 0) "
        "GUI.UpdateRoleParticleEffect(C, '1001,2;1002,1') "
        "GUI.SetRoleParticleEffectVisible(C, 'Bip001', true, 'a') "
        "GUI.RefreshWingById(P, 20) "
        "GUI.RefreshWingUpgradeEffect(P, 3) "
        "GUI.RefreshDyeSkin(P, 5, 6)");
    const auto child = PlainChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->m_LastModelId, 5) << "ReplaceWeapon's model id, taken at once";
    ASSERT_EQ(child->m_ParticleIDMap.size(), 2u) << "recorded before the child is ready";
    EXPECT_EQ(child->m_ParticleIDMap[0].second.size(), 2u);
    EXPECT_EQ(child->m_WingId, 20);
    ASSERT_EQ(child->m_EffectSwitchData.size(), 1u);
    EXPECT_EQ(child->m_EffectSwitchData[0].first, "Bip001");

    Lua("GUI.ReplaceWeapon(nil, 1, 0) GUI.UpdateRoleParticleEffect(nil, '1,1') GUI.RefreshDyeSkin(nil, 1, 2) "
        "GUI.RefreshWingById(nil, 1) GUI.RefreshWingUpgradeEffect(nil, 1) "
        "GUI.SetRoleParticleEffectVisible(nil, '', true, '')");
    EXPECT_EQ(child->m_ParticleIDMap.size(), 2u);
}

// Scripts name the movement by its movement value; the game's bindings register that enumeration, which
// this GUI-only state lacks, so the test registers the two values it passes.
TEST_F(GUIScriptAPIRawImageDressTest, AWeaponTakesTheMovementAsAMovementValueOrAsItsNumber)
{
    ASSERT_NO_FATAL_FAILURE(StartScripts({{"DressUI", kDressUI}}));
    Platform::Lua::LuaState* state = Modules::Script()->GetMainState();
    ASSERT_NE(state, nullptr);
    Platform::Lua::LuaBinder(*state).Enum<eRoleMovement>(
        "eRoleMovement", {{"STAND_W1", eRoleMovement::STAND_W1}, {"STAND_W2", eRoleMovement::STAND_W2}});
    Lua("GUI.OpenWnd('DressUI')");
    ASSERT_TRUE(WaitForWnd("DressUI"));
    Step();
    Lua("P = GUI.CreateRawImage(false, 'Plain', '424242', 0, 0, DressUI.wnd, 2) C = GUI.GetChildByIndex(P, "
        "0)");
    const auto child = PlainChild();
    ASSERT_NE(child, nullptr);

    struct Case
    {
        const char* call;
        int32_t modelId;
    };
    for (const Case c :
         {Case{"GUI.ReplaceWeapon(P, 801, eRoleMovement.STAND_W2, 5)", 5},
          Case{"GUI.ReplaceWeapon(C, 802, eRoleMovement.STAND_W1, 6)", 6},
          Case{"GUI.ReplaceWeapon(P, 803, 1, 7)", 7}, Case{"GUI.ReplaceWeapon(C, 804, 0, 8)", 8},
          Case{"GUI.ReplaceWeapon(nil, 805, eRoleMovement.STAND_W2, 9)", 8}})
    {
        EXPECT_EQ(Lua("local ok, err = pcall(function() " + std::string(c.call) +
                      " end) return ok and 'ok' or tostring(err)"),
                  "ok")
            << c.call;
        EXPECT_EQ(child->m_LastModelId, c.modelId) << c.call;
    }
}

} // namespace
} // namespace CorvaTest
