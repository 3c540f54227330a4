#pragma once
// The frame of a role-against-object check: it announces itself and takes the dynamic-object root; its
// update does nothing. No load task adds it; it never reports its end. Main thread.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "game/world/scene/ITaskAction.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

namespace CorvaGame
{

class Role;
class SceneDynamicObjsFlag;

class SceneRoleColliderAction : public ITaskAction
{
public:
    explicit SceneRoleColliderAction(std::string name = "SceneRoleColliderAction");

    SceneDynamicObjsFlag* DynamicObjFlag() const { return m_DynamicObjFlag.Get(); }

protected:
    void OnStart() override;

private:
    Platform::Engine::ObjectRef<SceneDynamicObjsFlag> m_DynamicObjFlag;
    // The check's state, kept for the check it stands for; nothing reads it yet.
    [[maybe_unused]] bool m_RoleCollider = false;
    [[maybe_unused]] bool m_TmpCollider = false;
    [[maybe_unused]] Platform::Engine::Vector3 m_RolePos;
    [[maybe_unused]] std::vector<int32_t> m_RoleValidMapZone = std::vector<int32_t>(1);
    [[maybe_unused]] Platform::Engine::Vector2 m_PixPos;
    [[maybe_unused]] Platform::Engine::Rect m_TmpCameraRect;
    // No list until a check makes one (a null list is none here).
    [[maybe_unused]] std::optional<std::vector<Role*>> m_AllRoles;
    [[maybe_unused]] std::map<uint64_t, Platform::Engine::Vector3> m_PreRolePos;
};

} // namespace CorvaGame
