/*
 * Writes dye plans from the appearance color table into the shader properties of a material.
 * RefreshDyeSkin applies two plans in turn: the first clears all five print switches, the second
 * is laid over what the first left. Each pass turns its table row into per-part records and sets
 * the numbered properties of the parts it fills. The material itself holds the result, so the
 * order of the passes decides which plan wins on a shared part.
 */
#include "game/role/base/RoleUtility.h"

#include "platform/engine/Material.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "tables/settings_game.h"

#include <string>

namespace CorvaGame
{
namespace
{

constexpr int kDyeParts = 5;

// PartOf fills this by position, so the member order must match its initializer lists; swapping h
// and s would compile and shift the wrong channel.
struct DyePart
{
    bool fill = false;
    bool colorFirst = false;
    Platform::Engine::Color color;
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
};

// The row's columns of part `number` (1 to 5).
DyePart PartOf(const AppearanceColor& row, int number)
{
    switch (number)
    {
    case 1:
        return {row.IsFillPart1, row.IsAddColorFirst1, row.ColorAddFirst1,
                row.HOffset1,    row.SOffset1,         row.VOffset1};
    case 2:
        return {row.IsFillPart2, row.IsAddColorFirst2, row.ColorAddFirst2,
                row.HOffset2,    row.SOffset2,         row.VOffset2};
    case 3:
        return {row.IsFillPart3, row.IsAddColorFirst3, row.ColorAddFirst3,
                row.HOffset3,    row.SOffset3,         row.VOffset3};
    case 4:
        return {row.IsFillPart4, row.IsAddColorFirst4, row.ColorAddFirst4,
                row.HOffset4,    row.SOffset4,         row.VOffset4};
    default:
        return {row.IsFillPart5, row.IsAddColorFirst5, row.ColorAddFirst5,
                row.HOffset5,    row.SOffset5,         row.VOffset5};
    }
}

} // namespace

bool RoleUtility::RefreshDyeSkin(Platform::Engine::SkinnedMeshRenderer* skin, uint32_t plan1, uint32_t plan2)
{
    if (skin == nullptr)
    {
        return false;
    }
    const auto material = skin->GetMaterial();
    if (material == nullptr)
    {
        return false;
    }
    // The clearing pass must come first, or it would wipe the other plan. If plan 1 fills parts 1
    // and 2 and plan 2 fills 2 and 4, parts 1, 2 and 4 end up printed, with part 2 in plan 2's
    // values.
    SetModelDyeSkinImpByPlanId(*material, plan1, true);
    SetModelDyeSkinImpByPlanId(*material, plan2, false);
    return true;
}

void RoleUtility::SetModelDyeSkinImpByPlanId(Platform::Engine::Material& material, uint32_t planId,
                                             bool overwrite)
{
    // Runs before the row lookup, so an unknown plan with `overwrite` still removes the old print,
    // and one without it changes nothing.
    if (overwrite)
    {
        for (int number = 1; number <= kDyeParts; ++number)
        {
            material.SetFloat("_PrintPart" + std::to_string(number), 0.0f);
        }
    }
    const auto row = AppearanceColorDataPool::Instance().Get(static_cast<int32_t>(planId));
    if (row == nullptr)
    {
        return;
    }
    for (int number = 1; number <= kDyeParts; ++number)
    {
        const DyePart part = PartOf(*row, number);
        const std::string n = std::to_string(number);
        // A skipped part keeps its current properties, which is how plan 1 shows through where
        // plan 2 fills nothing.
        if (!part.fill || material.GetTexture("_PartTex" + n) == nullptr)
        {
            continue;
        }
        material.SetFloat("_PrintPart" + n, 1.0f);
        material.SetFloat("_bAddColorFirst" + n, part.colorFirst ? 1.0f : 0.0f);
        material.SetColor("_AddOtherColor" + n, part.color);
        material.SetFloat("_HOffset" + n, part.h);
        material.SetFloat("_SOffset" + n, part.s);
        material.SetFloat("_VOffset" + n, part.v);
    }
}

} // namespace CorvaGame
