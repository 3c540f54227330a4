#include "game/role/RoleModel.h"

#include "game/role/Role.h"
#include "game/role/RoleCamera.h"
#include "game/world/SceneDefine.h"
#include "platform/engine/math/Mathf.h"

namespace CorvaGame
{

void RoleModel::SetLocalPositionXZ(float x, float z)
{
    if (IsDestroy())
    {
        return;
    }
    m_LocalPositionX = x;
    m_LocalPositionZ = z;
    // Every camera element keeps its target; only the followed one moves the cameras.
    if (Role* host = Host(); host != nullptr && host->Camera() != nullptr)
    {
        host->Camera()->Move(x, z, true, true);
    }
    using Platform::Engine::Mathf;
    m_GridX = static_cast<int>(Mathf::Round(x * SceneDefine::GRID_SIZE_DISTANCE_X));
    m_GridZ = static_cast<int>(Mathf::Round(z * SceneDefine::GRID_SIZE_DISTANCE_X));
}

} // namespace CorvaGame
