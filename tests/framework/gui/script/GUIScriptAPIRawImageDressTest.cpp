// The dressing operations of the role previews called by a real Lua window script through "GUI".
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/controls/GUIRawImage.h"
#include "framework/gui/controls/GUIRawImageChild.h"
#include "framework/gui/script/GUIScriptAPI.h"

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
    const auto wnd = gui->GetWnd("DressUI");
    const auto raw =
        std::dynamic_pointer_cast<GUIRawImage>(wnd ? GUIScriptAPI::GetChild(wnd, "Plain") : nullptr);
    ASSERT_NE(raw, nullptr);
    const auto child = raw->Prefab();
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

} // namespace
} // namespace CorvaTest
