/*
 * Helpers that turn table rows and script answers into values for roles: equipment models, move
 * speed, movements by weapon and cloth numbers. They keep no state, and a failed lookup comes back
 * as 0, as the unchanged input or as no value.
 */
#include "game/role/RoleUtility.h"

#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaModule.h"
#include "platform/runtime/NumberText.h"
#include "tables/items.h"
#include "tables/scenes.h"

#include <limits>

namespace CorvaGame
{

uint16_t RoleUtility::GetEquipModelId(uint16_t roleTemplateId, uint16_t itemId)
{
    if (!itemDataPool::Instance().Has(itemId))
    {
        return 0;
    }
    const auto row = item_equipDataPool::Instance().Get(itemId);
    if (row == nullptr)
    {
        return 0;
    }
    // Kept at 64 bits until the range check below; cast at once, 65537 would turn into model 1.
    uint64_t model = 0;
    if (roleTemplateId == row->Role1)
    {
        model = row->Model1;
    }
    else if (roleTemplateId == row->Role2)
    {
        model = row->Model2;
    }
    else if (roleTemplateId == row->Role3)
    {
        model = row->Model3;
    }
    else if (row->Role1 == 0)
    {
        // A first role of 0 stands for any role, but only after the exact matches: with roles 0, 5
        // and 9, template 5 gets Model2 and template 7 gets Model1.
        model = row->Model1;
    }
    else
    {
        CorvaFramework::CDebug::LogWarning("roleTemplateId:{0}at Euqip:{1} is no model", roleTemplateId,
                                           itemId);
        return 0;
    }
    if (model > std::numeric_limits<uint16_t>::max())
    {
        // A table value the 16-bit model ids cannot hold.
        CorvaFramework::CDebug::LogWarning("Equipment model {0} of item {1} is out of range", model, itemId);
        return 0;
    }
    return static_cast<uint16_t>(model);
}

float RoleUtility::CalculateMoveSpeed(int32_t speed)
{
    // Zero would divide by zero below, so it gets the result of speed 100. Otherwise 250 gives
    // 10000 / 250 = 40 and 100 / 40 = 2.5, then divided by the grid size.
    if (speed == 0)
    {
        return 1.0f / GRID_SIZE_DISTANCE;
    }
    return (100.0f / (10000.0f / static_cast<float>(speed))) / GRID_SIZE_DISTANCE;
}

eRoleMovement RoleUtility::TransformMovement(int index, eRoleMovement movement)
{
    if (index != 0 && index != 1)
    {
        return movement;
    }
    const RoleMovementWeaponChoiceDataPool& choices = RoleMovementWeaponChoiceDataPool::Instance();
    for (int32_t i = 0; i < choices.Count(); ++i)
    {
        const auto row = choices.Get(i);
        if (row == nullptr)
        {
            continue;
        }
        const eRoleMovement pair[2] = {row->Weapon1, row->Weapon2};
        // Index 0 looks for the movement under Weapon2 and returns Weapon1; index 1 does the
        // reverse. The first matching row wins.
        if (pair[1 - index] == movement)
        {
            return pair[index];
        }
    }
    return movement;
}

std::optional<int32_t> RoleUtility::ReadTableInt(const std::string& function, int32_t clothId)
{
    CorvaFramework::LuaModule* lua =
        CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::Script() : nullptr;
    if (lua == nullptr)
    {
        return std::nullopt;
    }
    const CorvaFramework::LuaModule::Args args{Platform::Runtime::Boxed(clothId)};
    int32_t value = 0;
    // The script's answer is read as text and parsed, so text that is no number gives no value
    // instead of 0.
    if (!Platform::Runtime::TryParse(lua->CallFunctionAndReturn<std::string>(function, &args), value))
    {
        return std::nullopt;
    }
    return value;
}

} // namespace CorvaGame
