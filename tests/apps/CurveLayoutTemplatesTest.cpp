// The GUI's object templates carry curve layout groups once the client's own registration has run: a
// template naming one passes the bundle check, and the object it describes lays its children along the
// curve in the engine's layout stage.

#include "apps/client/ClientRegistration.h"
#include "framework/gui/controls/CurveHorizontalLayoutGroup.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TemplateComponents.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace
{

using Platform::Engine::SceneObject;

constexpr std::string_view kRow =
    "Row|RectTransform,CurveHorizontalLayoutGroup(childSize=40 20;End=300;positionCurve=0:0:1:1 1:1:1:1;"
    "positionFrom=5;positionTo=50;spacing=10;childControlWidth=false;childControlHeight=false;"
    "childForceExpandWidth=false;childForceExpandHeight=false)";

class CurveLayoutTemplatesTest : public CorvaTest::EngineTest
{
};

TEST_F(CurveLayoutTemplatesTest, ATemplateRowFromTheClientsRegistrationBendsItsChildrenAlongTheCurve)
{
    CorvaClient::RegisterClientClasses();
    const std::string text =
        std::string(kRow) + "\nRow/a|RectTransform\nRow/b|RectTransform\nRow/c|RectTransform";
    std::string why;
    ASSERT_TRUE(Platform::Engine::AssetBundleFormat::IsValidTemplate(text, &why)) << why;

    // The objects of the template's lines, as the model layer builds them.
    SceneObject* row = SceneObject::Create("Row");
    Platform::Engine::AddTemplateComponents(*row, kRow.substr(kRow.find('|') + 1));
    ASSERT_NE(row->GetComponent<CorvaFramework::CurveHorizontalLayoutGroup>(), nullptr);
    Platform::Engine::RectTransform* children[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        SceneObject* child = SceneObject::Create(std::string(1, static_cast<char>('a' + i)));
        child->SetParent(row);
        Platform::Engine::AddTemplateComponents(*child, "RectTransform");
        children[i] = child->GetRectTransform();
        ASSERT_NE(children[i], nullptr);
    }
    Step();

    // 40 by 20 each, 10 apart, pushed down by 5 plus 50 times the curve at their place along 300.
    const float tops[] = {5, 5 + 50 * 50 / 300.0f, 5 + 50 * 100 / 300.0f};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const Platform::Engine::RectTransform& rect = *children[i];
        EXPECT_EQ(rect.SizeDelta(), Platform::Engine::Vector2(40, 20));
        const float left = rect.AnchoredPosition().x - rect.SizeDelta().x * rect.Pivot().x;
        const float top = -rect.AnchoredPosition().y - rect.SizeDelta().y * (1.0f - rect.Pivot().y);
        EXPECT_NEAR(left, 50.0f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(top, tops[i], 1e-3f);
    }
}

TEST_F(CurveLayoutTemplatesTest, ATemplateGroupWithABadSettingFailsTheBundleCheck)
{
    CorvaClient::RegisterClientClasses();
    std::string why;
    EXPECT_FALSE(Platform::Engine::AssetBundleFormat::IsValidTemplate(
        "Row|RectTransform,CurveVerticalLayoutGroup(End=Infinity)", &why));
    EXPECT_NE(why.find("CurveVerticalLayoutGroup"), std::string::npos) << why;
}

} // namespace
