// Dye plans on a skin's material: a plan prints only the filled parts whose texture the material has,
// and a second plan without overwrite keeps what the first printed and it does not fill.

#include "game/role/base/RoleUtility.h"

#include "platform/engine/Material.h"
#include "platform/engine/Texture2D.h"
#include "tables/settings_game.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using CorvaGame::RoleUtility;
using Platform::Engine::Color;
using Platform::Engine::Material;

class RoleUtilityDyeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Plan 1 fills parts 1 and 2; plan 2 fills parts 2, 3 and 4 (the material has no texture 4).
        auto one = std::make_shared<AppearanceColor>();
        one->ID = 1;
        one->IsFillPart1 = true;
        one->IsAddColorFirst1 = true;
        one->ColorAddFirst1 = Color(1.0f, 0.0f, 0.0f, 1.0f);
        one->HOffset1 = 0.25f;
        one->IsFillPart2 = true;
        one->ColorAddFirst2 = Color(0.0f, 1.0f, 0.0f, 1.0f);
        AppearanceColorDataPool::Instance().Add(1, one);
        auto two = std::make_shared<AppearanceColor>();
        two->ID = 2;
        two->IsFillPart2 = true;
        two->ColorAddFirst2 = Color(0.0f, 0.0f, 1.0f, 1.0f);
        two->SOffset2 = -0.5f;
        two->IsFillPart3 = true;
        two->IsAddColorFirst3 = true;
        two->VOffset3 = 0.75f;
        two->IsFillPart4 = true;
        AppearanceColorDataPool::Instance().Add(2, two);
        for (const char* part : {"_PartTex1", "_PartTex2", "_PartTex3", "_PartTex5"})
        {
            material.SetTexture(part, std::make_shared<Platform::Engine::Texture2D>(
                                          1, 1, Platform::Engine::TextureFormat::RGBA32, false));
        }
    }
    void TearDown() override { AppearanceColorDataPool::Instance().Clear(); }

    Material material{"skin"};
};

TEST_F(RoleUtilityDyeTest, PlanTwoAfterPlanOneKeepsThePartsOnlyPlanOnePrinted)
{
    RoleUtility::SetModelDyeSkinImpByPlanId(material, 1, true);
    RoleUtility::SetModelDyeSkinImpByPlanId(material, 2, false);
    struct Expect
    {
        int part;
        float print, colourFirst;
        Color colour;
        float h, s, v;
    };
    for (const Expect& e :
         {Expect{1, 1, 1, {1, 0, 0, 1}, 0.25f, 0, 0}, Expect{2, 1, 0, {0, 0, 1, 1}, 0, -0.5f, 0},
          Expect{3, 1, 1, Color(), 0, 0, 0.75f}})
    {
        const std::string n = std::to_string(e.part);
        SCOPED_TRACE(n);
        EXPECT_EQ(material.GetFloat("_PrintPart" + n), e.print);
        EXPECT_EQ(material.GetFloat("_bAddColorFirst" + n), e.colourFirst);
        EXPECT_EQ(material.GetColor("_AddOtherColor" + n), e.colour);
        EXPECT_EQ(material.GetFloat("_HOffset" + n), e.h);
        EXPECT_EQ(material.GetFloat("_SOffset" + n), e.s);
        EXPECT_EQ(material.GetFloat("_VOffset" + n), e.v);
    }
    EXPECT_FALSE(material.HasProperty("_AddOtherColor4")) << "a part without its texture is left alone";
    EXPECT_EQ(material.GetFloat("_PrintPart5"), 0.0f);

    // Overwriting with a plan that has no row clears every print and changes nothing else.
    RoleUtility::SetModelDyeSkinImpByPlanId(material, 9, true);
    for (int part = 1; part <= 5; ++part)
    {
        EXPECT_EQ(material.GetFloat("_PrintPart" + std::to_string(part)), 0.0f) << part;
    }
    EXPECT_EQ(material.GetColor("_AddOtherColor1"), Color(1, 0, 0, 1));
    EXPECT_FALSE(RoleUtility::RefreshDyeSkin(nullptr, 1, 2));
}

} // namespace
