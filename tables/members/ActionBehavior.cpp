#include "tables/settings_game.h"

std::shared_ptr<ActionParam> ActionBehavior::GetActionParam(eParameter key) const
{
    for (const auto& param : ActionParams)
    {
        if (param && param->Prop == key)
        {
            return param;
        }
    }
    return nullptr;
}
