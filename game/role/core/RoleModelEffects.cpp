// The role model's effects (named, counted particle, node switches, level-up and dance), trails, shadow
// quad and click box. Requests are booked at once; objects are built only while a model is completed.

#include "game/role/core/RoleModel.h"

#include "framework/base/ClassStatic.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/model/CGameObject.h"
#include "framework/model/ModelTemplate.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/resource/Asset.h"
#include "framework/resource/ResourceModule.h"
#include "framework/text/LogText.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModelParts.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/MeshCollider.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Primitive.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"

#include <algorithm>
#include <cmath>

namespace CorvaGame
{
namespace
{

using CorvaFramework::Asset;
using CorvaFramework::CDebug;
using CorvaFramework::CGameObject;
using Platform::Engine::Color;
using Platform::Engine::SceneObject;
using RoleModelParts::NodeAt;
using RoleModelParts::SplitKeep;

// Stands in when the config has no LevelUpEffect row.
constexpr const char* kLevelUpEffectKey = "-1962413848";
constexpr const char* kDanceEffectKey = "-1255163290";

// The last effect id handed out; ids are unique across all roles and start at 1.
struct RoleEffectStatics
{
    uint64_t ROLE_EFFECT_ID = 0;
};

// One colour per particle system after the node path: four numbers, else transparent black.
std::vector<Color> ColoursOf(const std::vector<std::string>& parts)
{
    std::vector<Color> colours;
    // Part 0 is the node path, so colours start at part 1. "body;1,0,0,1;x" gives two colours:
    // opaque red, and transparent black for the part that does not parse.
    for (std::size_t i = 1; i < parts.size(); ++i)
    {
        const std::vector<std::string> numbers = SplitKeep(parts[i], ',');
        std::array<float, 4> rgba{};
        bool valid = numbers.size() == rgba.size();
        for (std::size_t n = 0; valid && n < rgba.size(); ++n)
        {
            valid = Platform::Runtime::TryParse(numbers[n], rgba[n]);
        }
        // An unreadable part still takes its place in the list. Leaving it out would move each
        // later colour to the wrong particle system.
        colours.push_back(valid ? Color(rgba[0], rgba[1], rgba[2], rgba[3]) : Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
    return colours;
}

SceneObject* GoOf(const std::shared_ptr<CGameObject>& wrapper)
{
    return wrapper != nullptr ? wrapper->Go() : nullptr;
}

} // namespace

// The way this model's parts are loaded. The request holds a weak reference, so a pending load
// does not keep the model alive, and the ready callback runs only if the model still exists and is
// not destroyed. Callbacks can therefore use the model they are given without checking it, but
// should not capture a RoleModel pointer themselves.
void RoleModel::LoadForModel(int32_t key, std::function<void(RoleModel&, int32_t, Asset&)> ready)
{
    CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource();
    if (resources == nullptr)
    {
        CDebug::LogWarning("RoleModel: no resource module to load {0}", key);
        return;
    }
    resources->Load(
        key,
        [self = std::weak_ptr<RoleModel*>(m_Self), ready = std::move(ready)](int32_t k, Asset& asset)
        {
            const auto alive = self.lock();
            if (alive != nullptr && *alive != nullptr && !(*alive)->IsDestroy())
            {
                ready(**alive, k, asset);
            }
        },
        CacheType::Normal);
}

// ---- effect ids -------------------------------------------------------------------------------------

uint64_t RoleModel::NextEffectId()
{
    // Incremented before it is returned, so no id is 0 and the create methods can return 0 for a
    // refused request.
    return ++CorvaFramework::ClassStatic<RoleEffectStatics>().ROLE_EFFECT_ID;
}

// Keeps one entry per id. Switching an effect off sets its flag to false instead of erasing the
// entry, so the order of first requests is kept.
void RoleModel::RecordEffect(uint64_t id, bool on)
{
    const auto found = std::find_if(m_Effects.begin(), m_Effects.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    if (found != m_Effects.end())
    {
        found->second = on;
    }
    else
    {
        m_Effects.emplace_back(id, on);
    }
}

// Switches an effect named by a GUID on or off. A GUID can be on only once: adding it twice or
// removing an unknown one is logged and returns 0. The booking is made in any state; without a
// completed model nothing is loaded, and LoadAllEffects later picks the effect up from
// m_UserIDMap.
uint64_t RoleModel::CreateRoleEffect(const std::string& _UserGUID, bool _IsAdd, const std::string& _Param)
{
    const auto* on = m_UserIDMap.Find(_UserGUID);
    if (_IsAdd && on != nullptr)
    {
        CDebug::Log("特效创建失败，此ID已存在：" + _UserGUID);
        return 0;
    }
    if (!_IsAdd && on == nullptr)
    {
        CDebug::Log("删除创建失败，此ID不存在：" + _UserGUID);
        return 0;
    }
    uint64_t id = 0;
    if (_IsAdd)
    {
        id = NextEffectId();
        m_UserIDMap.Set(_UserGUID, {id, _Param});
    }
    else
    {
        // The id is copied before Remove, because the pointer leads into the map entry that is
        // about to go.
        id = on->first;
        m_UserIDMap.Remove(_UserGUID);
    }
    RecordEffect(id, _IsAdd);
    if (m_ModelCompleted)
    {
        if (_IsAdd)
        {
            LoadNamedEffect(id, _Param);
        }
        else
        {
            DeleteEffect(id);
        }
    }
    return id;
}

// Counted effects: the same particle can be on several times, each copy with an id of its own.
// Adding it twice might give ids 11 and 12; a removal then takes 12 and returns it. As with named
// effects, loading and deleting wait for a completed model.
uint64_t RoleModel::CreateParticleRoleEffect(int64_t _ID, bool _IsAdd)
{
    uint64_t id = 0;
    if (_IsAdd)
    {
        id = NextEffectId();
        if (auto* list = m_ParticleIDMap.Find(_ID))
        {
            list->push_back(id);
        }
        else
        {
            m_ParticleIDMap.Add(_ID, {id});
        }
    }
    else
    {
        auto* list = m_ParticleIDMap.Find(_ID);
        // The list stays in the map after its last copy is removed, so an empty list has to count
        // as nothing to remove, just like a missing one.
        if (list == nullptr || list->empty())
        {
            CDebug::Log("特效删除失败，当前队列中没有此ID的特效：" + std::to_string(_ID));
            return 0;
        }
        id = list->back();
        list->pop_back();
    }
    RecordEffect(id, _IsAdd);
    if (m_ModelCompleted)
    {
        if (_IsAdd)
        {
            LoadParticleEffect(id, _ID);
        }
        else
        {
            DeleteEffect(id);
        }
    }
    return id;
}

// Brings the booked copies in line with the wanted counts. With one copy of 7 and two of 9 booked,
// the counts {7: 3} remove both copies of 9 and add two of 7. Copies that are already right are
// not touched, so they keep their ids and objects.
void RoleModel::OnRoleEffectChange(const std::vector<std::pair<int64_t, int>>& counts)
{
    const auto wanted = [&counts](int64_t particle)
    {
        return std::any_of(counts.begin(), counts.end(),
                           [particle](const auto& c) { return c.first == particle; });
    };
    // Runs over a snapshot because each removal below shortens the live list, while the inner loop
    // counts up to the size it had at the start.
    for (const auto& [particle, copies] : m_ParticleIDMap.Snapshot())
    {
        if (!wanted(particle))
        {
            for (std::size_t i = 0; i < copies.size(); ++i)
            {
                CreateParticleRoleEffect(particle, false);
            }
        }
    }
    for (const auto& [particle, count] : counts)
    {
        const auto* list = m_ParticleIDMap.Find(particle);
        // Measured once before the two loops. At most one of them runs: the first when copies are
        // missing, the second when there are too many.
        const int have = list != nullptr ? static_cast<int>(list->size()) : 0;
        for (int i = have; i < count; ++i)
        {
            CreateParticleRoleEffect(particle, true);
        }
        for (int i = count; i < have; ++i)
        {
            CreateParticleRoleEffect(particle, false);
        }
    }
}

// ---- loading and deleting ---------------------------------------------------------------------------

void RoleModel::LoadParticleEffect(uint64_t id, int64_t particleId)
{
    // A particle without a config row gets no entry in m_EffectObjs. Its booking remains, so
    // LoadAllEffects looks the row up again.
    const auto row = ParticleCfgDataPool::Instance().Get(static_cast<uint64_t>(particleId));
    if (row == nullptr)
    {
        return;
    }
    // The Material column serves as the attach text: the node path first, then the colours,
    // separated by semicolons.
    LoadEffect(id, row->ResKey, row->Material);
}

// Splits "key;node;colours" at the first semicolon. "1234;body/hand;1,0,0,1" loads resource 1234
// with the text "body/hand;1,0,0,1". Text without a semicolon, with nothing before it or with
// nothing after it is dropped without a log line.
void RoleModel::LoadNamedEffect(uint64_t id, const std::string& param)
{
    const std::size_t semicolon = param.find(';');
    if (semicolon == std::string::npos || semicolon == 0 || semicolon + 1 == param.size())
    {
        return;
    }
    int32_t key = 0;
    if (!Platform::Runtime::TryParse(param.substr(0, semicolon), key))
    {
        // Outside text: a key that is no number reads as 0, which names no resource.
        static CorvaFramework::ReceivedValueLine s_badKey;
        s_badKey.Warning("RoleModel: effect key {0} is not a number; read as 0",
                         CorvaFramework::LogSafeText(param.substr(0, semicolon)));
        return;
    }
    LoadEffect(id, key, param.substr(semicolon + 1));
}

// Queues the request under its resource key, because the finished load reports only the key.
// Several effects can wait on one key, and each starts a load of its own, so there is one answer
// for each queued request.
void RoleModel::LoadEffect(uint64_t id, int32_t resKey, const std::string& param)
{
    if (auto* waiting = m_EffectDataCache.Find(resKey))
    {
        waiting->emplace_back(id, param);
    }
    else
    {
        m_EffectDataCache.Add(resKey, {{id, param}});
    }
    // The null entry marks the effect as loading. It must be there before the load can answer,
    // since OnEffectLoaded builds nothing for an id without an entry.
    m_EffectObjs.Set(id, nullptr);
    LoadForModel(resKey,
                 [](RoleModel& model, int32_t key, Asset& asset) { model.OnEffectLoaded(key, asset); });
}

void RoleModel::OnEffectLoaded(int32_t key, Asset& asset)
{
    auto* waiting = m_EffectDataCache.Find(key);
    if (waiting == nullptr || waiting->empty())
    {
        return;
    }
    // One load serves one request, the newest first.
    const auto [id, param] = waiting->back();
    // The id and text above are copies, so they stay valid after the entry is removed. It is
    // removed before the check for a cancelled effect, so a cancelled request uses up its own
    // answer and not that of another.
    waiting->pop_back();
    if (!m_EffectObjs.ContainsKey(id))
    {
        // Switched off while it loaded: nothing is built for it.
        return;
    }
    const std::vector<std::string> parts = SplitKeep(param, ';');
    const std::vector<Color> colours = ColoursOf(parts);
    CorvaFramework::EngineAsset source;
    SceneObject* go = CorvaFramework::ModelTemplate::Instantiate(asset, source);
    if (go == nullptr)
    {
        CDebug::Log("RoleModel: effect resource {0} holds no object", key);
        return;
    }
    auto wrapper = CGameObject::Create(std::to_string(key), go, false, true, false);
    wrapper->SetResAsset(std::move(source));
    // Replaces the null entry, which ends the loading state. From here DeleteEffect can destroy
    // the object, even if it finds no node to hang on below.
    m_EffectObjs.Set(id, wrapper);
    wrapper->Layer(RoleLayer);
    wrapper->DontDestroyOnLoad();

    std::vector<Platform::Engine::ParticleSystem*> systems;
    RoleModelParts::CollectBelow(go, systems);
    // Systems and colours are paired in the order in which they are found. With three systems and
    // two colours the third system keeps the colour of its resource; surplus colours are ignored.
    for (std::size_t i = 0; i < systems.size() && i < colours.size(); ++i)
    {
        systems[i]->main().startColor = Platform::Engine::MinMaxGradient(colours[i]);
    }

    SceneObject* model = GoOf(m_GameObj);
    if (model == nullptr)
    {
        const RoleData* data = Host() != nullptr ? Host()->Data() : nullptr;
        // Roles the server keeps sending before their model exists would repeat it: bounded per site.
        static CorvaFramework::ReceivedValueLine s_noModel;
        s_noModel.Error("{0} go  = null",
                        CorvaFramework::LogSafeText(data != nullptr ? data->NickName() : std::string()));
        return;
    }
    SceneObject* node = NodeAt(model, parts.front());
    if (node == nullptr)
    {
        CDebug::Log("RoleModel: effect node {0} is missing; the effect stays unattached", parts.front());
        return;
    }
    RoleModelParts::Hang(go, node, RoleLayer);
}

// Also cancels an effect that is still loading: its entry holds null, so there is nothing to
// destroy, and without the entry OnEffectLoaded builds nothing. An unknown id is ignored.
void RoleModel::DeleteEffect(uint64_t id)
{
    if (auto* wrapper = m_EffectObjs.Find(id))
    {
        if (*wrapper != nullptr)
        {
            (*wrapper)->Destroy();
        }
        m_EffectObjs.Remove(id);
    }
}

// Removes the built objects but not the bookings in m_ParticleIDMap and m_UserIDMap, so
// LoadAllEffects can build the same effects again under the same ids.
void RoleModel::DeleteAllEffects()
{
    for (const auto& [id, wrapper] : m_EffectObjs.Snapshot())
    {
        if (wrapper != nullptr)
        {
            wrapper->Destroy();
        }
    }
    // Loads still under way lose their requests with the model, so their entries go too: the next
    // completion builds them again.
    m_EffectObjs.Clear();
}

// Builds each booked effect that has no entry yet. One that is loading has a null entry and is
// skipped like a finished one, so a repeated call does not request it twice.
void RoleModel::LoadAllEffects()
{
    if (!m_ModelCompleted)
    {
        return;
    }
    for (const auto& [particle, ids] : m_ParticleIDMap.Snapshot())
    {
        for (const uint64_t id : ids)
        {
            if (!m_EffectObjs.ContainsKey(id))
            {
                LoadParticleEffect(id, particle);
            }
        }
    }
    for (const auto& [key, effect] : m_UserIDMap.Snapshot())
    {
        if (!m_EffectObjs.ContainsKey(effect.first))
        {
            LoadNamedEffect(effect.first, effect.second);
        }
    }
}

// Returns null for an unknown id and for one still loading; IsEffectLoading tells them apart.
// m_EffectObjs keeps the ownership, so the pointer should not be held past a deletion of the
// effect.
CGameObject* RoleModel::EffectObj(uint64_t id) const
{
    const auto* wrapper = m_EffectObjs.Find(id);
    return wrapper != nullptr ? wrapper->get() : nullptr;
}

bool RoleModel::IsEffectLoading(uint64_t id) const
{
    const auto* wrapper = m_EffectObjs.Find(id);
    return wrapper != nullptr && *wrapper == nullptr;
}

void RoleModel::SetSystemSettingEffectVisible(bool)
{
    for (const auto& [id, wrapper] : m_EffectObjs.Snapshot())
    {
        RoleUtility::SetLayerBelow(GoOf(wrapper), RoleLayer);
    }
}

// ---- node switches ----------------------------------------------------------------------------------

void RoleModel::SetEffectVisible(const std::string& nodePath, bool isShow)
{
    if (nodePath.empty())
    {
        return;
    }
    // Before completion there are no nodes to switch, so the wish is stored by path, and a later
    // one for the same path replaces it. ApplyStoredEffectSwitches carries the stored ones out.
    if (!m_ModelCompleted)
    {
        m_EffectSwitchData.Set(nodePath, isShow);
        return;
    }
    ApplyEffectSwitch(nodePath, isShow);
}

// Switches the direct children of the node and leaves the node itself as it is, so something hung
// on it later is not hidden by an inactive parent. A path the model does not have is ignored.
void RoleModel::ApplyEffectSwitch(const std::string& nodePath, bool isShow)
{
    SceneObject* node = NodeAt(GoOf(m_GameObj), nodePath);
    if (node == nullptr)
    {
        return;
    }
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
    {
        node->Child(i)->SetActive(isShow);
    }
}

// The stored switches are not cleared here, so another call applies them again, for instance to a
// new model.
void RoleModel::ApplyStoredEffectSwitches()
{
    for (const auto& [path, shown] : m_EffectSwitchData.Snapshot())
    {
        ApplyEffectSwitch(path, shown);
    }
}

// ---- level-up and dance -----------------------------------------------------------------------------

void RoleModel::ShowLevelUpEffect()
{
    // Created at the first showing and then replayed. The config row can name another resource;
    // the constant is the fallback.
    if (m_LevelUpEffect == nullptr)
    {
        const auto row = GameGlobalConfigDataPool::Instance().Get("LevelUpEffect");
        m_LevelUpEffect = CorvaFramework::ParticleCGameObject::CreateParticle(
            "LevelUpEffect", row != nullptr ? row->Value : std::string(kLevelUpEffectKey), m_GameObj);
    }
    if (m_LevelUpEffect != nullptr)
    {
        m_LevelUpEffect->Play();
    }
}

void RoleModel::ShowDanceEffect()
{
    if (!m_ModelCompleted)
    {
        return;
    }
    if (m_StartDanceEffect == nullptr)
    {
        m_StartDanceEffect = CorvaFramework::ParticleCGameObject::CreateParticle("StartDanceEffect",
                                                                                 kDanceEffectKey, m_GameObj);
    }
    if (m_StartDanceEffect != nullptr)
    {
        m_StartDanceEffect->Play();
    }
}

// Stops the playback but keeps the object for the next ShowDanceEffect. DestroyDanceEffect gives
// it up, and the next showing then creates a new one.
void RoleModel::StopDanceEffect()
{
    if (m_ModelCompleted && m_StartDanceEffect != nullptr)
    {
        m_StartDanceEffect->Stop();
    }
}

void RoleModel::DestroyDanceEffect()
{
    if (m_StartDanceEffect != nullptr)
    {
        m_StartDanceEffect->Destroy();
        m_StartDanceEffect.reset();
    }
}

void RoleModel::DestroyLevelUpEffect()
{
    if (m_LevelUpEffect != nullptr)
    {
        m_LevelUpEffect->Destroy();
        m_LevelUpEffect.reset();
    }
}

// ---- trails -----------------------------------------------------------------------------------------

void RoleModel::CollectTrails(SceneObject* go)
{
    std::vector<Platform::Engine::TrailRenderer*> trails;
    RoleModelParts::CollectBelow(go, trails);
    // Replaces the list instead of adding to it, so ClearTrails reaches the trails of the object
    // collected last.
    m_Trails.assign(trails.begin(), trails.end());
    ClearTrails();
}

void RoleModel::ClearTrails()
{
    for (const auto& trail : m_Trails)
    {
        // The list holds references to engine components it does not own; one that has gone reads
        // as null and is skipped.
        if (trail.Get() != nullptr)
        {
            trail->Clear();
        }
    }
}

// ---- shadow -----------------------------------------------------------------------------------------

void RoleModel::LoadShadow()
{
    if (m_ShadowObj == nullptr)
    {
        return;
    }
    // The wrapper's name doubles as its state: WAIT_SHADOW_NAME means that no usable quad is in
    // place. Only a wrapper with another name and a live object takes the short way; the rest load
    // the texture first and build the quad from it.
    if (m_ShadowObj->Name() != WAIT_SHADOW_NAME && m_ShadowObj->Go() != nullptr)
    {
        // The quad of an earlier model is used again.
        m_ShadowMeshRender = m_ShadowObj->Go()->GetComponent<Platform::Engine::MeshRenderer>();
        if (SceneObject* model = GoOf(m_GameObj))
        {
            m_ShadowObj->SetTransformParent(&model->GetTransform());
        }
        m_ShadowObj->Active(true);
        SetUpShadow();
        return;
    }
    LoadForModel(SHADOW_RES, [](RoleModel& model, int32_t, Asset& asset) { model.OnShadowTexture(asset); });
}

void RoleModel::OnShadowTexture(Asset& asset)
{
    if (asset.IsInvalid() || asset.Object() == nullptr)
    {
        // The loader has logged the failure; without a texture no quad is made.
        return;
    }
    SceneObject* quad = Platform::Engine::CreatePrimitive(Platform::Engine::PrimitiveType::Quad);
    // The new quad may come with a mesh collider. It is destroyed at once so that the shadow takes
    // no part in hit tests; the click box is a separate object.
    if (auto* collider = quad->GetComponent<Platform::Engine::MeshCollider>())
    {
        Platform::Engine::Object::DestroyImmediate(collider);
    }
    quad->SetActive(true);
    // Gives the wrapper its object and, in the next line, a name other than the waiting one. With
    // both set, LoadShadow can use this quad again.
    m_ShadowObj->SetGameObject("Shadow", quad, false, false, false);
    m_ShadowObj->Name("Shadow");
    m_ShadowObj->Active(true);
    if (SceneObject* model = GoOf(m_GameObj))
    {
        m_ShadowObj->SetTransformParent(&model->GetTransform());
    }
    RoleUtility::SetLayerBelow(quad, RoleLayer);
    m_ShadowObj->Layer(RoleLayer);
    m_ShadowObj->DontDestroyOnLoad();
    m_ShadowMeshRender = quad->GetComponent<Platform::Engine::MeshRenderer>();
    // The element's own copy of the picture, decoded from the asset (a picture that does not decode is
    // named in the engine log and stays blank).
    const CorvaFramework::EngineAsset& texture = asset.Object();
    // Starts as a single pixel; LoadImage then fills it with the decoded picture and its real
    // size.
    m_ShadowTexture =
        std::make_shared<Platform::Engine::Texture2D>(1, 1, Platform::Engine::TextureFormat::RGBA32, false);
    m_ShadowTexture->SetName(texture != nullptr ? texture->Name() : std::string());
    if (texture != nullptr)
    {
        Platform::Engine::ImageConversion::LoadImage(*m_ShadowTexture, texture->Payload(), true);
    }
    // Requested only after the renderer and the texture are stored, because OnShadowShader reads
    // both fields. The quad is placed without waiting for the shader.
    LoadForModel(SceneDefine::SHADOW_SHADER,
                 [](RoleModel& model, int32_t, Asset& shader) { model.OnShadowShader(shader); });
    SetUpShadow();
}

void RoleModel::OnShadowShader(Asset& asset)
{
    if (!m_ShadowMeshRender)
    {
        CDebug::Log("Error! 影子加载为空, m_ShadowMeshRender is null！");
        return;
    }
    const auto material = m_ShadowMeshRender->SharedMaterial();
    if (material == nullptr || asset.Object() == nullptr)
    {
        return;
    }
    material->SetShader(Platform::Engine::Shader::FromAsset(*asset.Object()));
    material->SetMainTexture(m_ShadowTexture);
}

// Places, scales and shows the quad under the current model. It runs both for a new quad and for
// one used again, so everything that depends on the model or its host is set anew here.
void RoleModel::SetUpShadow()
{
    if (IsDestroy() || m_ShadowObj == nullptr || m_ShadowObj->Go() == nullptr)
    {
        return;
    }
    m_ShadowObj->LocalPosition({0.0f, 0.0f, 0.0f});
    // A quad stands upright by default; the quarter turn about x lays it flat on the ground.
    m_ShadowObj->LocalRotation(Platform::Engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    // The quad keeps unit size in the world whatever the model's scale.
    const float modelScale = m_GameObj != nullptr ? m_GameObj->LocalScale().x : 0.0f;
    // The quad inherits the model's scale as its child, so the inverse cancels it: at model scale
    // 2 the quad gets 0.5, which makes 1 in the world. A missing model or a scale of 0 counts as
    // 1, which avoids a division by zero. Hosts of type Actor then have this multiplied by
    // FighterShadowScale.
    float scale = 1.0f / (modelScale != 0.0f ? modelScale : 1.0f);
    const RoleData* data = Host() != nullptr ? Host()->Data() : nullptr;
    // Without role data the shadow is shown; with it, the shadow follows the role's visibility.
    m_ShadowObj->Active(data == nullptr || data->IsVisible());
    if (Host() != nullptr && Host()->RoleType() == eRoleType::Actor)
    {
        scale *= FighterShadowScale;
    }
    m_ShadowObj->LocalScale({scale, scale, scale});
    if (m_IsHideInSceneItem)
    {
        m_IsHideInSceneItem = false;
        HideInSceneItem();
    }
}

// Takes the shadow off the model so that it does not go with it. The waiting name sends the next
// LoadShadow through the texture load instead of the short way.
void RoleModel::DetachShadow()
{
    if (m_ShadowObj != nullptr)
    {
        m_ShadowObj->SetTransformParent(nullptr);
        m_ShadowObj->Name(WAIT_SHADOW_NAME);
    }
}

Platform::Engine::MeshRenderer* RoleModel::ShadowMeshRender() const
{
    return m_ShadowMeshRender.Get();
}

// ---- click box --------------------------------------------------------------------------------------

void RoleModel::BuildCollider()
{
    if (m_ColliderObj == nullptr)
    {
        return;
    }
    if (m_ColliderObj->Name() == WAIT_COLLIDER_NAME || m_ColliderObj->Go() == nullptr)
    {
        m_ColliderObj->SetGameObject("Collider", SceneObject::Create("Collider"), false, false, false);
        m_ColliderObj->Name("Collider");
        m_ColliderObj->Active(true);
        m_ColliderObj->Layer(RoleLayer);
        m_ColliderObj->DontDestroyOnLoad();
        if (m_ColliderObj->Go() == nullptr)
        {
            CDebug::LogError(" m_ColliderObj.Go == null");
            return;
        }
    }
    else
    {
        m_ColliderObj->Active(true);
    }
    SceneObject* collider = m_ColliderObj->Go();
    // The parent is set before the local position, rotation and scale, so that those are measured
    // from the new model.
    if (SceneObject* model = GoOf(m_GameObj))
    {
        m_ColliderObj->SetTransformParent(&model->GetTransform());
    }
    m_ColliderObj->LocalPosition({0.0f, 0.0f, 0.0f});
    // A reused object already has its box; adding another without looking would leave two on it.
    m_Box = collider->GetOrAddComponent<Platform::Engine::BoxCollider>();
    m_Box->SetIsTrigger(true);
    // Takes over the rotation and scale of the main skin's node, so the box lies along the same
    // axes as the mesh. Without a main skin the object keeps the values it had.
    if (m_MainSkin)
    {
        const Platform::Engine::Transform& skin = m_MainSkin->GetSceneObject().GetTransform();
        m_ColliderObj->LocalEulerAngles(skin.localEulerAngles());
        m_ColliderObj->LocalScale(skin.LocalScale());
    }
}

void RoleModel::DetachCollider()
{
    if (m_ColliderObj != nullptr)
    {
        m_ColliderObj->SetTransformParent(nullptr);
        m_ColliderObj->Active(false);
    }
}

// Writes only when the state differs, and does nothing before BuildCollider has made a box.
void RoleModel::SetBoxState(bool enable)
{
    if (m_Box && m_Box->Enabled() != enable)
    {
        m_Box->SetEnabled(enable);
    }
}

Platform::Engine::BoxCollider* RoleModel::Box() const
{
    return m_Box.Get();
}

// The box in world space, aligned to the world axes. A rotated box has no direct answer, so all
// eight corners are transformed and the smallest and largest coordinates kept. Without a box the
// result is a default Bounds.
Platform::Engine::Bounds RoleModel::bounds() const
{
    const Platform::Engine::BoxCollider* box = m_Box.Get();
    if (box == nullptr)
    {
        return {};
    }
    const Platform::Engine::Transform& transform = box->GetSceneObject().GetTransform();
    const Vector3 size = box->Size();
    // The absolute value keeps the half size positive even if the box has a negative size.
    const Vector3 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    const Vector3 centre = box->Center();
    Vector3 low;
    Vector3 high;
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three bits of the corner number choose the sides of x, y and z. Corner 5 is binary
        // 101: +x, -y, +z.
        const Vector3 local{centre.x + ((corner & 1) != 0 ? half.x : -half.x),
                            centre.y + ((corner & 2) != 0 ? half.y : -half.y),
                            centre.z + ((corner & 4) != 0 ? half.z : -half.z)};
        const Vector3 point = transform.TransformPoint(local);
        // The first corner sets both limits. Starting from a zero vector instead would always draw
        // the world origin into the result.
        low = corner == 0
                  ? point
                  : Vector3{std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
        high = corner == 0
                   ? point
                   : Vector3{std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
    }
    // Centre and half size: corners from (0, 0, 0) to (2, 4, 2) give centre (1, 2, 1) and half
    // size (1, 2, 1).
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

} // namespace CorvaGame
