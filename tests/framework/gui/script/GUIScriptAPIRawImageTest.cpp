// Role previews made by a real Lua window script through the "GUI" table.
#include "tests/framework/gui/GUIScriptTestSupport.h"

#include "framework/gui/controls/GUIRawImage.h"
#include "framework/gui/controls/GUIRawImageChild.h"
#include "framework/gui/controls/GUIRawImageModel.h"
#include "framework/gui/script/GUIScriptAPI.h"
#include "platform/engine/Camera.h"
#include "tables/settings_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;

// Main leaves the window in RoleUI.wnd, which the tests pass as parent. ReadTableUtil stands in
// for the script-side table reader: it answers the cloth id plus one as text, so cloth 8 gives "9"
// and cloth 41 gives "42". V is global, so later chunks can turn a vector into "x,y,z" text.
constexpr const char* kRoleUI = R"lua(RoleUI = {}
function RoleUI.Main()
  RoleUI.wnd = GUI.CreateWnd("RoleUI", "RoleUI", 0, 0)
end
ReadTableUtil = {}
function ReadTableUtil.GetClothResIdByClothId(id) return tostring(id + 1) end
function V(v) return v.x .. ',' .. v.y .. ',' .. v.z end
)lua";

class GUIScriptAPIRawImageTest : public WindowScriptTest
{
protected:
    // The raw image class state and the avatar rows are shared by the whole process, not owned by
    // the fixture. Without the reset and the Clear, a row such as id 7 would still be found by the
    // next test.
    void TearDown() override
    {
        GUIRawImage::ResetClassState();
        WindowScriptTest::TearDown();
        AvatarModelConfigDataPool::Instance().Clear();
    }

    // The assertions in here only return from this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. Once it succeeds, RoleUI.wnd exists and
    // can take children.
    void OpenRoleWindow()
    {
        ASSERT_NO_FATAL_FAILURE(StartScripts({{"RoleUI", kRoleUI}}));
        Lua("GUI.OpenWnd('RoleUI')");
        ASSERT_TRUE(WaitForWnd("RoleUI"));
        Step();
    }

    // The id serves both as the row's ID and as its key in the pool. The resource key is what the
    // tests see again as text: a row with 191002 gives a model child whose PrefabName is "191002".
    static void AddModelRow(int32_t id, int32_t resKey, const std::string& assetPath)
    {
        auto row = std::make_shared<AvatarModelConfig>();
        row->ID = id;
        row->ResKey = resKey;
        row->AssetPath = assetPath;
        AvatarModelConfigDataPool::Instance().Add(id, row);
    }

    // Answers null when the window is not there, when no child has the key, and also when the
    // child is of another class than T. A single null check in the test therefore covers the
    // lookup and the class.
    template <class T> std::shared_ptr<T> Element(const std::string& key) const
    {
        const auto wnd = gui->GetWnd("RoleUI");
        return std::dynamic_pointer_cast<T>(wnd ? GUIScriptAPI::GetChild(wnd, key) : nullptr);
    }
};

TEST_F(GUIScriptAPIRawImageTest, ModelViewsMadeWithTheFewestArgumentsTakeTheDefaults)
{
    ASSERT_NO_FATAL_FAILURE(OpenRoleWindow());
    // The row has to be in the pool before the chunk runs, because the prefab name is checked
    // straight after creation with no step between.
    AddModelRow(7, 191002, "Assets/Role/hero_body.template");

    // Each call stops at a different argument. 'Hero' ends after the parent and the number 3, so
    // its width falls back to 1024. 'None' goes on to a width of 300 but gives no height, which
    // stays 0 and is not copied from the width. 'Cloth' leaves out the cloth id.
    Lua("A = GUI.CreateRawImageModel(false, 'Hero', 7, 0, 0, RoleUI.wnd, 3) "
        "B = GUI.CreateRawImageModel(false, 'None', 0, 0, 0, RoleUI.wnd, 5, false, 300) "
        "C = GUI.CreateRawImageModelWithClothId(false, 'Cloth', 7, 0, 0, RoleUI.wnd, 1) "
        "D = GUI.CreateRawImage(false, 'Plain', '', 0, 0, RoleUI.wnd, 4)");
    const auto hero = Element<GUIRawImageModel>("Hero");
    const auto none = Element<GUIRawImageModel>("None");
    const auto cloth = Element<GUIRawImageModel>("Cloth");
    const auto plain = Element<GUIRawImage>("Plain");
    ASSERT_TRUE(hero && none && cloth && plain);

    EXPECT_EQ(hero->Width(), 1024);
    EXPECT_FALSE(hero->Auto_Depth_Order());
    ASSERT_NE(hero->Prefab(), nullptr);
    EXPECT_EQ(hero->Prefab()->PrefabName(), "191002") << "the model chosen from the avatar table";
    // Model id 0 makes the view itself but no model child, so code that uses Prefab() must expect
    // null.
    EXPECT_EQ(none->Prefab(), nullptr);
    EXPECT_EQ(none->Width(), 300);
    EXPECT_EQ(none->Height(), 0);
    EXPECT_EQ(none->imgSize(), 512);
    ASSERT_NE(cloth->Prefab(), nullptr);
    EXPECT_EQ(cloth->Prefab()->m_ClothId, 0) << "the cloth id defaults to 0";
    EXPECT_EQ(plain->Width(), 2048);
    EXPECT_EQ(plain->Prefab(), nullptr);
}

TEST_F(GUIScriptAPIRawImageTest, PreviewOperationsReachTheControlAndANilPreviewIsIgnored)
{
    ASSERT_NO_FATAL_FAILURE(OpenRoleWindow());
    // The leading true is the animation flag read back below. The camera data is one text whose
    // last field, 30, must arrive as the camera's field of view.
    Lua("P = GUI.CreateRawImage(true, 'Plain', '', 0, 0, RoleUI.wnd, 2) "
        "GUI.SetRawImageCameraData(P, '(0,1,-5),(0,0,0,1),false,100,0.3,1,30') "
        "GUI.SetRawImageModleRotation(P, {x = 0, y = 90, z = 0}) "
        "GUI.AddCameraCullingMask(P, eLayer.RoleImage3)");
    const auto plain = Element<GUIRawImage>("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->IsAnimation());
    ASSERT_NE(plain->Camera(), nullptr);
    EXPECT_FLOAT_EQ(plain->Camera()->fieldOfView, 30.0f) << "the stored data applied when rendering began";
    // Results are compared as text, so numbers must print without a fraction: "0,90,0", not
    // "90.0". The mask is compared whole, 1 << 24 = 16777216, so one extra layer bit would fail
    // the case. The creation call given the window as parent must answer nil.
    const std::pair<std::string, std::string> cases[] = {
        {"GUI.GetRawImageCameraCullingMask(P)", std::to_string(1 << 24)},
        {"GUI.GetRawImageIsAnimation(P)", "true"},
        {"V(GUI.GetRawImageModleRotation(P))", "0,90,0"},
        {"GUI.GetRawImageCameraData(P)", "(0,1,-5),(0,0,0,1),false,100,0.3,1,30"},
        {"GUI.GetRawImageCameraCullingMask(nil)", "0"},
        {"GUI.GetRawImageIsAnimation(nil)", "false"},
        {"GUI.GetRawImageCameraData(nil)", "nil"},
        {"V(GUI.GetRawImageModleRotation(nil))", "0,0,0"},
        {"V(GUI.GetRawImageChildModleRotation(nil))", "0,0,0"},
        {"GUI.GetRawImageChildIsAnimation(nil)", "false"},
        {"GUI.CreateRawImageChild(false, 'C', '', 0, 0, RoleUI.wnd)", "nil"},
    };
    for (const auto& [expression, expected] : cases)
    {
        EXPECT_EQ(Lua("return tostring(" + expression + ")"), expected) << expression;
    }
    Lua("GUI.AddToCamera(nil) GUI.SetRawImageCameraData(nil, 'x') GUI.RawImageChildSetModelID(nil, 3)");
}

TEST_F(GUIScriptAPIRawImageTest, AClothWithItsOwnAvatarRowReplacesTheModel)
{
    ASSERT_NO_FATAL_FAILURE(OpenRoleWindow());
    // Only ids 7 and 9 get rows. Cloth 8 resolves to 9, which has a row, so the child shows
    // 191003. Cloth 41 resolves to 42, which has none, so the child stays with model 7 and its
    // 191002.
    for (const auto& [id, key] : {std::pair{7, 191002}, std::pair{9, 191003}})
    {
        AddModelRow(id, key, "Assets/Role/role" + std::to_string(id) + ".template");
    }
    Lua("C = GUI.CreateRawImageModelWithClothId(false, 'Cloth', 7, 0, 0, RoleUI.wnd, 1, false, 0, 0, 8) "
        "U = GUI.CreateRawImageModelWithClothId(false, 'Plain', 7, 0, 0, RoleUI.wnd, 1, false, 0, 0, 41)");
    const auto cloth = Element<GUIRawImageModel>("Cloth");
    const auto plain = Element<GUIRawImageModel>("Plain");
    ASSERT_TRUE(cloth && cloth->Prefab() && plain && plain->Prefab());
    EXPECT_EQ(cloth->Prefab()->m_ClothResId, 9) << "resolved by the script table reader";
    EXPECT_EQ(cloth->Prefab()->PrefabName(), "191003");
    EXPECT_EQ(cloth->Prefab()->m_LastModelId, 7) << "the model id is kept";
    EXPECT_EQ(plain->Prefab()->m_ClothResId, 42);
    EXPECT_EQ(plain->Prefab()->PrefabName(), "191002") << "a cloth without its own row keeps the model's row";
}

TEST_F(GUIScriptAPIRawImageTest, TheModelChildsTransformFormsComeBeforeTheElementForms)
{
    ASSERT_NO_FATAL_FAILURE(OpenRoleWindow());
    AddModelRow(7, 191002, "Assets/Role/hero_body.template");
    Lua("M = GUI.CreateRawImageModel(false, 'Hero', 7, 0, 0, RoleUI.wnd, 1)");
    const auto hero = Element<GUIRawImageModel>("Hero");
    ASSERT_TRUE(hero && hero->Prefab());
    // The script takes hold of the model child by its guid, so C is the child and not the view M
    // around it.
    Lua("C = GUI.GetByGuid('" + hero->Prefab()->GetGuid() + "')");
    // The model child's element angles differ from its model's (none yet, so zero).
    hero->Prefab()->EulerAngles(Platform::Engine::Vector3(10.0f, 20.0f, 30.0f));
    // If the element form were chosen for C, SetEulerAngles would overwrite the 10, 20, 30 set
    // above. The nil calls use the same three-number form and must do nothing.
    Lua("GUI.SetLocalScale(C, 2, 2, 2) GUI.SetLocalPosition(C, 1, 2, 3) GUI.SetEulerAngles(C, 1, 2, 3) "
        "GUI.SetLocalScale(nil, 1, 1, 1) GUI.SetLocalPosition(nil, 1, 1, 1) GUI.SetEulerAngles(nil, 1, 2, "
        "3)");
    // Reading "0,0,0" for C shows that the getter asked the missing model; the element form would
    // answer "10,20,30". The window has no such model form, so its angles are the element's own.
    // The order counts: the window is read as zero before the last case turns it by 45. That case
    // wraps its setter in a function called on the spot, because tostring needs an expression.
    const std::pair<std::string, std::string> cases[] = {
        {"V(GUI.GetEulerAngles(C))", "0,0,0"},
        {"V(GUI.GetLocalScale(C))", "0,0,0"},
        {"V(GUI.GetLocalPosition(C))", "0,0,0"},
        {"V(GUI.GetLocalScale(nil))", "0,0,0"},
        {"V(GUI.GetLocalPosition(nil))", "0,0,0"},
        {"V(GUI.GetEulerAngles(RoleUI.wnd))", "0,0,0"},
        {"(function() GUI.SetEulerAngles(RoleUI.wnd, {x = 0, y = 0, z = 45}) "
         "return V(GUI.GetEulerAngles(RoleUI.wnd)) end)()",
         "0,0,45"},
    };
    for (const auto& [expression, expected] : cases)
    {
        EXPECT_EQ(Lua("return tostring(" + expression + ")"), expected) << expression;
    }
    EXPECT_EQ(hero->Prefab()->EulerAngles(), Platform::Engine::Vector3(10.0f, 20.0f, 30.0f))
        << "three numbers reach the model, not the element";
}

} // namespace
} // namespace CorvaTest
