// The role model's look: visibility, transparency, scale and body effect, the default clip, and what
// hangs on its bones.

#include "game/role/core/RoleModel.h"

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/model/CGameObject.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/text/LogText.h"
#include "game/role/base/RoleUtility.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/NumberText.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace CorvaGame
{
namespace
{

using CorvaFramework::CDebug;
using Platform::Engine::SceneObject;

// Writes the value into the "_AlphaScale" property of the renderer's material. A null renderer or
// a missing material is skipped, so callers can pass skins the role does not have.
void SetAlpha(Platform::Engine::Renderer* renderer, float alpha)
{
    if (renderer == nullptr)
    {
        return;
    }
    if (const auto material = renderer->GetMaterial())
    {
        material->SetFloat("_AlphaScale", alpha);
    }
}

} // namespace

// ---- visibility, transparency, scale ----------------------------------------------------------------

void RoleModel::SetVisable(bool v)
{
    // A limited role refuses only to be shown. A hide still passes, so a role that is already
    // visible can be taken out of view while the limit holds.
    if (IsLimited() && v)
    {
        return;
    }
    // The model and its shadow are switched as a pair, and each is touched only when its active
    // state differs from v. A missing shadow does not stop the model from switching.
    for (const auto* wrapper : {&m_GameObj, &m_ShadowObj})
    {
        if (*wrapper != nullptr && (*wrapper)->Go() != nullptr && (*wrapper)->Active() != v)
        {
            (*wrapper)->Active(v);
        }
    }
}

void RoleModel::SetSystemSettingVisible(bool v)
{
    if (!m_MainSkin || m_GameObj == nullptr || m_GameObj->Go() == nullptr)
    {
        return;
    }
    RoleUtility::SetLayerBelow(m_GameObj->Go(), RoleLayer);
    if (!v)
    {
        RoleUtility::SetLayerBelow(m_ShadowObj != nullptr ? m_ShadowObj->Go() : nullptr, RoleLayer);
        RoleUtility::SetLayerBelow(m_ColliderObj != nullptr ? m_ColliderObj->Go() : nullptr, RoleLayer);
    }
}

// Gives every skin the model holds, bone meshes and shadow included, the same alpha. It neither
// changes m_IsHideInSceneItem nor sends a message: the callers do that, so a new caller must also
// send MaterialAlphaChange if other role elements are to follow.
void RoleModel::ApplyAlpha(float alpha)
{
    SetAlpha(m_MainSkin.Get(), alpha);
    SetAlpha(m_WingSkin.Get(), alpha);
    SetAlpha(m_HeadSkin.Get(), alpha);
    SetAlpha(m_HeadClothSkin.Get(), alpha);
    for (const auto& skin : m_BonesSkinMesh)
    {
        SetAlpha(skin.Get(), alpha);
    }
    SetAlpha(m_ShadowMeshRender.Get(), alpha);
}

void RoleModel::SetRoleModelAlpha(int alpha)
{
    // Maps 0 to 255 onto 0 to 1 without clamping: 255 gives 1.0 and 51 gives 0.2. The message
    // carries this fraction as text, not the integer.
    const float fraction = static_cast<float>(alpha) / 255.0f;
    ApplyAlpha(fraction);
    SendInternalMessage(eRoleEleInternalMessage::MaterialAlphaChange, Platform::Runtime::ToString(fraction));
}

void RoleModel::HideInSceneItem()
{
    // The flag keeps the materials from being written again while the role stays hidden. The
    // message below goes out on every call, so elements added since the first one still receive
    // the 0.6.
    if (!m_IsHideInSceneItem)
    {
        ApplyAlpha(0.6f);
        m_IsHideInSceneItem = true;
    }
    SendInternalMessage(eRoleEleInternalMessage::MaterialAlphaChange, "0.6");
}

void RoleModel::RecoverInSceneItem()
{
    // Without a preceding HideInSceneItem nothing happens, so an alpha set through
    // SetRoleModelAlpha is not overwritten with 1 by a stray recover.
    if (!m_IsHideInSceneItem)
    {
        return;
    }
    ApplyAlpha(1.0f);
    m_IsHideInSceneItem = false;
    SendInternalMessage(eRoleEleInternalMessage::MaterialAlphaChange, "1");
}

void RoleModel::SetScale(float s)
{
    // Two values are kept: the requested factor s and the product with the base scale.
    // RestoreScale must feed back the factor, since feeding back the product would apply the base
    // twice. Both are stored even while there is no model object.
    m_LastSetScale = s;
    m_ModelScale = ModelBaseScale.x * s;
    if (m_GameObj != nullptr)
    {
        m_GameObj->LocalScale({m_ModelScale, m_ModelScale, m_ModelScale});
    }
}

// Ends a body effect's scale. A saved factor of 0 means that no effect is active, and then the
// last factor is simply applied again. The saved one is cleared afterwards so that the next effect
// can save afresh.
void RoleModel::RestoreScale()
{
    SetScale(m_ChangeModelPreSetScale != 0.0f ? m_ChangeModelPreSetScale : m_LastSetScale);
    m_ChangeModelPreSetScale = 0.0f;
}

// Reads key and value pairs from parts joined by "_" and uses only the "Scale" entry, a
// percentage. With a last factor of 1.0, a Scale of 120 saves 1.0 and sets 1.2; an empty text
// later brings back 1.0.
void RoleModel::SetBodyEffect(const std::string& text)
{
    if (text.empty())
    {
        RestoreScale();
        return;
    }
    std::unordered_map<std::string, std::string> pairs;
    for (const std::string& part :
         CorvaFramework::StringSplitUtility::Split(text, "_").value_or(std::vector<std::string>{}))
    {
        for (auto& [key, value] : CorvaFramework::StringSplitUtility::SplitDictionary(part).value_or(
                 std::unordered_map<std::string, std::string>{}))
        {
            // A key may appear once in the whole text, across all its parts. A repeat rejects the
            // entire effect and returns to the normal scale rather than letting unordered
            // iteration decide which value wins.
            if (!pairs.emplace(key, value).second)
            {
                static CorvaFramework::ReceivedValueLine s_twice;
                s_twice.Error("Body effect {0} gives {1} twice; dropped", CorvaFramework::LogSafeText(text),
                              CorvaFramework::LogSafeText(key));
                RestoreScale();
                return;
            }
        }
    }
    const auto scale = pairs.find("Scale");
    float value = 0.0f;
    // A missing, empty, unreadable or zero Scale counts as no effect. Zero would also shrink the
    // model to nothing.
    if (scale == pairs.end() || scale->second.empty() || !Platform::Runtime::TryParse(scale->second, value) ||
        value == 0.0f)
    {
        RestoreScale();
        return;
    }
    // Only the first effect in a row saves the factor. If 150 follows 120, m_LastSetScale is
    // already 1.2, and saving it would make RestoreScale return to the enlarged size instead of
    // 1.0.
    if (m_ChangeModelPreSetScale == 0.0f)
    {
        m_ChangeModelPreSetScale = m_LastSetScale;
    }
    SetScale(value / 100.0f);
}

// The model object's own component only: a marriage car's lives on its child and is left alone.
void RoleModel::SetDefultAnimation(const std::shared_ptr<Platform::Engine::AnimationClip>& clip)
{
    SceneObject* go = m_GameObj != nullptr ? m_GameObj->Go() : nullptr;
    if (go == nullptr)
    {
        return;
    }
    if (auto* component = go->GetComponent<Platform::Engine::Animation>())
    {
        component->SetClip(clip);
    }
}

void RoleModel::AttachToBone(int bone, Platform::Engine::Transform* target)
{
    if (bone < 0 || bone >= BoneCount || target == nullptr)
    {
        return;
    }
    // A valid index is not enough: the reference can be empty, and then the target keeps its old
    // parent, name and state.
    SceneObject* node = m_BonesTransforms[static_cast<std::size_t>(bone)].Get();
    if (node == nullptr)
    {
        return;
    }
    SceneObject* object = &target->GetSceneObject();
    object->SetName(RoleUtility::WithoutClone(object->Name()));
    // With false the world placement is not preserved on the change of parent. The local values
    // reset below then put the target exactly on the bone, with unit scale relative to it.
    target->SetParent(&node->GetTransform(), false);
    RoleUtility::SetLayerBelow(object, RoleLayer);
    target->SetLocalPosition({0.0f, 0.0f, 0.0f});
    target->SetLocalRotation(Platform::Engine::Quaternion::identity());
    target->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Activated last, so that the object first appears with its final parent, layer and pose.
    object->SetActive(true);
}

} // namespace CorvaGame
