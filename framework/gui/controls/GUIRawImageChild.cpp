/*
 * Shows one model inside a raw image preview and plays clips on it, driven by writes to the
 * element's members. Writing the prefab name drops a present model and starts a load, whose
 * arrival ends in OnResourePrefab; writing the animation name plays a clip already held in
 * m_AnimationDic. Models and clips arrive in either order, so each arrival is checked against what
 * is wanted now and stale ones are given back. OnClip is where the two meet: its routine waits for
 * the model, then adds and plays the clip. Callbacks and routines hold the element weakly, so a
 * load does not keep it alive.
 */
#include "framework/gui/controls/GUIRawImageChild.h"

#include "framework/gui/controls/GUIRawImage.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaModule.h"
#include "framework/model/CGameObject.h"
#include "framework/model/ModelPool.h"
#include "framework/model/ModelTemplate.h"
#include "framework/resource/AnimationClipPool.h"
#include "framework/resource/ResourceModule.h"
#include "framework/utility/PathUtility.h"
#include "platform/engine/Animation.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/runtime/NumberText.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"

namespace CorvaFramework
{

using Platform::Engine::SceneObject;

namespace
{
// Member keys are compared and stored as int32_t, so the enum's members are converted here once.
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}
constexpr int32_t kFirstPoolSize = 3;
constexpr float kPoolDestroyDelay = 60.0f;
// The animation component's own default cross-fade.
constexpr float kDefaultFade = 0.3f;

// Goes through the whole subtree, since GetComponents is asked one object at a time and a trail
// may sit on a nested node. Null is accepted because a model wrapper may have no engine object.
void ClearTrails(SceneObject* go)
{
    if (go == nullptr)
    {
        return;
    }
    for (auto* trail : go->GetComponents<Platform::Engine::TrailRenderer>())
    {
        trail->Clear();
    }
    for (std::size_t i = 0; i < go->ChildCount(); ++i)
    {
        ClearTrails(go->Child(i));
    }
}
} // namespace

// --- creation ---

std::shared_ptr<GUIRawImageChild> GUIRawImageChild::Make(bool isAnimation, const std::string& key,
                                                         const std::string& PrefabName, int32_t x, int32_t y,
                                                         const ElementPtr& parent, bool withPool,
                                                         const int32_t* clothId)
{
    // The cast also covers a null parent: dynamic_cast of null gives null, and the caller gets no
    // child.
    auto* raw = dynamic_cast<GUIRawImage*>(parent.get());
    if (raw == nullptr)
    {
        return nullptr;
    }
    // A mask of 0 names no layer, so it is not converted and the child keeps the default one.
    const int32_t mask = raw->CameraCullingMask();
    const eLayer layer = mask != 0 ? LayerModule::MaskToLayer(mask) : eLayer::Default;
    auto child = UIElement::Create<GUIRawImageChild>(key, parent, x, y, 0, 0, false);
    // The pool flag and the animation flag have to be set before the prefab name: writing the name
    // starts LoadModel, which picks its source by the first, and the readiness check reads the
    // second.
    child->isCreateWithPool = withPool;
    child->IsAnimation(isAnimation);
    child->PrefabName(PrefabName);
    // Read only by SetModelID, so it may follow the prefab name. A cloth id of 0 has the same
    // effect as passing none.
    if (clothId != nullptr)
    {
        child->m_ClothId = *clothId;
    }
    if (layer != eLayer::Default)
    {
        child->Layer(layer);
    }
    return child;
}

std::shared_ptr<GUIRawImageChild>
GUIRawImageChild::CreateRawImageChild(bool isAnimation, const std::string& key, const std::string& PrefabName,
                                      int32_t x, int32_t y, const ElementPtr& parent)
{
    return Make(isAnimation, key, PrefabName, x, y, parent, false, nullptr);
}

std::shared_ptr<GUIRawImageChild> GUIRawImageChild::CreateRawImageChildWithPool(bool isAnimation,
                                                                                const std::string& key,
                                                                                const std::string& PrefabName,
                                                                                int32_t x, int32_t y,
                                                                                const ElementPtr& parent)
{
    return Make(isAnimation, key, PrefabName, x, y, parent, true, nullptr);
}

std::shared_ptr<GUIRawImageChild>
GUIRawImageChild::CreateRawImageChildWithClothId(bool isAnimation, const std::string& key,
                                                 const std::string& PrefabName, int32_t x, int32_t y,
                                                 const ElementPtr& parent, int32_t clothId)
{
    // The pointer to the parameter is valid because Make copies the number before it returns.
    return Make(isAnimation, key, PrefabName, x, y, parent, false, &clothId);
}

// Needs the element to be owned by a shared_ptr already, so it cannot be used in a constructor.
std::shared_ptr<GUIRawImageChild> GUIRawImageChild::Self()
{
    return std::static_pointer_cast<GUIRawImageChild>(shared_from_this());
}

// Makes the main object ahead of any model, since OnResourePrefab hangs the model under it.
// Position and size are not used here.
void GUIRawImageChild::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    SetMember(EnumPrefab, SValue::Nil);
    MainGo(CGameObject::Create(Key(), nullptr, true));
}

// --- properties ---

UIElement::Vector3 GUIRawImageChild::ModleRotation() const
{
    return GetMember(EnumPrefabRotation).ToVector3();
}
// The member keeps the value for a model that arrives later, when OnResourePrefab reads it; a
// model already present is turned at once.
void GUIRawImageChild::ModleRotation(Vector3 value)
{
    SetMember(EnumPrefabRotation, SValue(value));
    if (const auto model = Prefab())
    {
        model->EulerAngles(value);
    }
}
bool GUIRawImageChild::IsAnimation() const
{
    return GetMember(EnumIsAnimation).ToBoolean();
}
void GUIRawImageChild::IsAnimation(bool value)
{
    SetMember(EnumIsAnimation, SValue(value));
}
std::string GUIRawImageChild::AnimationName() const
{
    return GetMemberString(EnumAnimationName).value_or("");
}
void GUIRawImageChild::AnimationName(const std::string& value)
{
    SetMember(EnumAnimationName, SValue(value));
}
std::string GUIRawImageChild::PrefabName() const
{
    return GetMemberString(EnumPrefabName).value_or("");
}
void GUIRawImageChild::PrefabName(const std::string& value)
{
    SetMember(EnumPrefabName, SValue(value));
}
// None until OnResourePrefab has stored a model, and again after OnSetMember has dropped it, so
// callers test the result.
std::shared_ptr<CGameObject> GUIRawImageChild::Prefab() const
{
    return GetMemberObject<CGameObject>(EnumPrefab);
}

// --- model choice and loading ---

void GUIRawImageChild::SetModelID(int32_t id)
{
    // Kept even when no table row is found below, because PlayAnimation looks up its clips by this
    // id.
    m_LastModelId = id;
    if (m_ClothId != 0)
    {
        // Reset first, so that without a script module the resource id of an earlier lookup is not
        // used again.
        m_ClothResId = 0;
        if (LuaModule* script = Modules::Script())
        {
            const LuaModule::Args args{Boxed(m_ClothId)};
            const auto text =
                script->CallFunctionAndReturn<std::string>("ReadTableUtil.GetClothResIdByClothId", &args);
            int32_t resId = 0;
            // The script answers with text: "1203" gives 1203, while text that is no number gives
            // 0.
            m_ClothResId = Platform::Runtime::TryParse(text, resId) ? resId : 0;
        }
    }
    // The clothing's row wins; the model id's own row is only asked for when there is none.
    auto row = AvatarModelConfigDataPool::Instance().Get(m_ClothResId);
    if (!row)
    {
        row = AvatarModelConfigDataPool::Instance().Get(id);
    }
    if (!row)
    {
        return;
    }
    // Written before the skin paths change: replacing a present model runs Clear, which still
    // needs the old head path to show the old model's head skin again.
    PrefabName(std::to_string(row->ResKey));
    m_MainSkinPath = PathUtility::GetFileNameWithoutExtension(row->AssetPath);
    // Cuts at the last underscore: a file named role_01_body gives the main path role_01 and the
    // head path role_01_head. Without an underscore the main path stays whole and the head path is
    // not touched.
    if (const auto cut = m_MainSkinPath.rfind('_'); cut != std::string::npos)
    {
        m_MainSkinPath = m_MainSkinPath.substr(0, cut);
        m_HeadSkinPath = m_MainSkinPath + "_head";
    }
}

// Requests the model from the pool or from the resource module. The pool's request id is kept so
// that Clear can cancel it; a resource load leaves no id, and an outdated one is sorted out by
// name when it arrives.
void GUIRawImageChild::LoadModel(int32_t key)
{
    const std::weak_ptr<GUIRawImageChild> weak = Self();
    if (isCreateWithPool)
    {
        prefabCallBackId = ModelPool::Create(
            key, true,
            [weak](int32_t resKey, SceneObject* object, uint64_t)
            {
                const auto self = weak.lock();
                if (self)
                {
                    // The request is over, so its id is forgotten before the arrival is handled
                    // and Clear does not cancel a finished request.
                    self->prefabCallBackId = 0;
                }
                if (self && !self->IsDestroy() && object != nullptr)
                {
                    self->OnResourePrefab(resKey, object, nullptr);
                }
                else if (object != nullptr)
                {
                    // The pool has already handed the object out; with no living element to take
                    // it, it goes straight back.
                    ModelPool::Destroy(resKey, object);
                }
            },
            nullptr, kFirstPoolSize, CacheType::Normal, false, kPoolDestroyDelay);
        return;
    }
    ResourceModule* resources = Modules::Resource();
    if (resources == nullptr)
    {
        return;
    }
    resources->Load(
        key,
        [weak](int32_t resKey, Asset& asset)
        {
            const auto self = weak.lock();
            if (!self)
            {
                return;
            }
            self->prefabCallBackId = 0;
            // Tested before the instance is made, so there is nothing to release on this way out.
            if (self->IsDestroy())
            {
                return;
            }
            EngineAsset source;
            SceneObject* object = ModelTemplate::Instantiate(asset, source);
            self->OnResourePrefab(resKey, object, std::move(source));
        },
        CacheType::Normal, {}, false);
}

// Takes over an arrived model, or returns it to where it came from. The order matters: the model
// is stored before the helpers that read Prefab(), and parented before it is scaled.
void GUIRawImageChild::OnResourePrefab(int32_t key, SceneObject* object, EngineAsset source)
{
    // Compares the decimal text, so the prefab name has to be written as std::to_string writes it.
    // If the name went from 12 to 15 while 12 was loading, 12 is given back here and 15 is kept.
    if (std::to_string(key) != PrefabName())
    {
        // A model no longer asked for.
        if (isCreateWithPool && object != nullptr)
        {
            ModelPool::Destroy(key, object);
        }
        else if (object != nullptr)
        {
            ModelTemplate::Release(object, source);
        }
        AfterOtherArrival();
        return;
    }
    auto model = CGameObject::Create(std::to_string(key), object, false, !isCreateWithPool, isCreateWithPool);
    if (source)
    {
        // The wrapper takes the source asset along with the object made from it. Pool models
        // arrive with an empty source and skip this.
        model->SetResAsset(std::move(source));
    }
    SetMemberObject(EnumPrefab, UIElement::AsObject(model));
    model->ResKey(key);
    if (SceneObject* go = model->Go())
    {
        if (auto* animation = go->GetComponent<Platform::Engine::Animation>())
        {
            // Removed at once, not at the end of the frame, so that ModelAnimation finds the new
            // component rather than the one that came with the model.
            Platform::Engine::Object::DestroyImmediate(animation);
        }
        auto* animation = go->AddComponent<Platform::Engine::Animation>();
        animation->SetAnimatePhysics(false);
        animation->SetCullingType(Platform::Engine::AnimationCullingType::BasedOnRenderers);
    }
    model->SetParent(MainGo());
    LoadHeadAttachment();
    model->Layer(static_cast<int32_t>(Layer()));
    // World scale depends on the parents, so this has to follow SetParent.
    ScaleToWorld(prefabSize);
    model->LocalRotation(Quaternion::Euler(ModleRotation()));
    IsInitialize(true);
    if (!AnimationName().empty())
    {
        // A clip name written before the model was there had no animation component to act on and
        // was passed over, so the change is run again now.
        OnChangedMember(EnumAnimationName, SValue(AnimationName()));
    }
    ReplaceShader(model->Go());
}

// Corrects the local scale by the ratio of wanted to present world scale, axis by axis. With a
// parent scale of 2 and a local scale of 1 the world scale is 2; for size 0.7 the local scale
// becomes 1 * 0.7 / 2 = 0.35.
void GUIRawImageChild::ScaleToWorld(float size)
{
    const auto model = Prefab();
    Platform::Engine::Transform* transform = model ? model->GetTransform() : nullptr;
    if (transform == nullptr)
    {
        return;
    }
    const Vector3 lossy = transform->LossyScale();
    Vector3 scale = model->LocalScale();
    // An axis of world scale 0 cannot be scaled to size; it is left as it is.
    if (lossy.x != 0.0f)
    {
        scale.x *= size / lossy.x;
    }
    if (lossy.y != 0.0f)
    {
        scale.y *= size / lossy.y;
    }
    if (lossy.z != 0.0f)
    {
        scale.z *= size / lossy.z;
    }
    model->LocalScale(scale);
}

// Looked up on each call instead of being stored, because the model and its component can be
// replaced between calls.
Platform::Engine::Animation* GUIRawImageChild::ModelAnimation() const
{
    const auto model = Prefab();
    SceneObject* go = model ? model->Go() : nullptr;
    return go != nullptr ? go->GetComponent<Platform::Engine::Animation>() : nullptr;
}

// Maps the movement, finds its clip key for the current model and makes that clip the named one.
// The mapped movement is recorded before the clip is requested, since OnClip decides from it
// whether the clip loops.
void GUIRawImageChild::PlayAnimation(int32_t movement)
{
    if (m_LastModelId == -1)
    {
        return;
    }
    const int32_t mapped = MapMovement(movement);
    const std::string name = std::to_string(RoleAnimConfigDataPool::GetActionResKey(m_LastModelId, mapped));
    m_LastRoleMovement = mapped;
    m_LastRoleMovementRes = name;
    CacheAnimation(name);
    IsAnimation(true);
    AnimationName(name);
}

// A key has three states in m_AnimationDic: absent means never requested, an empty pointer means
// requested, a clip means it can be played. Only the first starts a load, so repeated calls do not
// request a clip twice.
void GUIRawImageChild::CacheAnimation(const std::string& animationName)
{
    int32_t key = 0;
    if (!Platform::Runtime::TryParse(animationName, key))
    {
        return;
    }
    if (const auto found = m_AnimationDic.find(key); found != m_AnimationDic.end())
    {
        if (found->second)
        {
            OnClip(key, found->second);
        }
        return;
    }
    // Entered before the load starts, because OnResoure turns away a clip whose key is not in the
    // map.
    m_AnimationDic.emplace(key, nullptr);
    LoadResoure(animationName);
}

void GUIRawImageChild::OnResoure(const std::string& key, const EngineAsset& instance)
{
    int32_t resKey = 0;
    // A copy, because the parameter is const and the handle given back has to be writable.
    EngineAsset held = instance;
    if (IsDestroy() || !Platform::Runtime::TryParse(key, resKey) || m_AnimationDic.count(resKey) == 0)
    {
        // A clip no longer asked for does nothing more; its instance is given back, not left booked.
        UnLoadResource(held);
        return;
    }
    // Something other than a clip is given back, and OnClip is still called with none so that the
    // effects do not wait for it.
    if (!instance || instance->Kind() != Platform::Engine::AssetKind::Clip)
    {
        UnLoadResource(held);
        OnClip(resKey, nullptr);
        return;
    }
    auto clip = Platform::Engine::AnimationClip::FromAsset(*instance);
    // One instance is held per key: an earlier one is given back before the new one takes its
    // place.
    if (auto old = m_ClipAssets.find(resKey); old != m_ClipAssets.end())
    {
        UnLoadResource(old->second);
    }
    // Held as long as the clip is in use; Clear gives it back.
    m_ClipAssets[resKey] = instance;
    clip->name = key;
    m_AnimationDic[resKey] = clip;
    OnClip(resKey, std::move(clip));
}

void GUIRawImageChild::OnCreateAnimationClip(int32_t resKey,
                                             const std::shared_ptr<Platform::Engine::AnimationClip>& clip,
                                             const std::any&, uint64_t requestId)
{
    // Forgotten whatever the outcome, since the request has been answered either way.
    m_ClipPoolRequests.erase(requestId);
    if (IsDestroy() || !clip || m_AnimationDic.count(resKey) == 0)
    {
        AnimationClipPool::Destroy(resKey, clip);
        return;
    }
    clip->name = std::to_string(resKey);
    m_AnimationDic[resKey] = clip;
    OnClip(resKey, clip);
}

// Adds a clip to the model and plays it if it is the named one. Without a clip it only updates
// readiness and lets the effects load.
void GUIRawImageChild::OnClip(int32_t key, std::shared_ptr<Platform::Engine::AnimationClip> clip)
{
    if (!clip)
    {
        IsInitialize(true);
        AfterArrival();
        return;
    }
    const std::weak_ptr<GUIRawImageChild> weak = Self();
    // The lambda captures nothing and takes its data as parameters: these are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    StartCoroutine(
        [](std::weak_ptr<GUIRawImageChild> self, int32_t clipKey,
           std::shared_ptr<Platform::Engine::AnimationClip> arrived) -> Platform::Routine
        {
            // The model may still be on its way: a frame at a time.
            for (auto waiting = self.lock(); waiting && waiting->ModelAnimation() == nullptr;
                 waiting = self.lock())
            {
                // Let go before the wait, or the routine itself would keep the element alive from
                // frame to frame.
                waiting.reset();
                co_await Platform::NextFrame{};
            }
            const auto child = self.lock();
            if (!child || child->IsDestroy())
            {
                co_return;
            }
            auto* animation = child->ModelAnimation();
            const std::string name = std::to_string(clipKey);
            // A replay comes through here with a clip the component already has, so it is added
            // only once.
            if (animation->GetState(name) == nullptr)
            {
                animation->AddClip(arrived, name);
            }
            // Several clips may be under way at once; those not named now are added for later and
            // not played.
            if (name == child->AnimationName())
            {
                const int32_t move = child->m_LastRoleMovement;
                const bool loops = move == NONE || move == STAND_W1 || move == STAND_W2 || move == SALUTE ||
                                   move == ATTSTAND_W1 || move == ATTSTAND_W2;
                if (auto* state = animation->GetState(name))
                {
                    state->wrapMode =
                        loops ? Platform::Engine::WrapMode::Loop : Platform::Engine::WrapMode::Once;
                }
                if (loops)
                {
                    // This default clip is what isInitializeCheck looks for on an animated child.
                    animation->SetClip(arrived);
                }
                animation->CrossFade(name, kDefaultFade);
                float delay = arrived->length;
                // These two report 0.4 seconds before their end: a clip of 2 seconds calls back
                // after 1.6.
                if (move == WAVE || move == SALUTE)
                {
                    delay -= 0.4f;
                }
                // Starting another clip drops the pending callback, so an interrupted clip does
                // not report its end.
                child->StopCoroutine(child->m_lastAniCallBack);
                child->m_lastAniCallBack = child->StartCoroutine(
                    [](std::weak_ptr<GUIRawImageChild> owner, float seconds) -> Platform::Routine
                    {
                        // Counts real time, so a changed game time scale does not shift the
                        // callback.
                        co_await Platform::WaitForSecondsRealtime{seconds};
                        if (const auto element = owner.lock(); element && !element->IsDestroy())
                        {
                            element->OnEvent(ULE::AnimationCallBack, Boxed());
                        }
                    }(self, delay));
            }
            child->IsInitialize(true);
            child->AfterArrival();
        }(weak, key, std::move(clip)));
}

void GUIRawImageChild::SetPrefabLossyScale(float size)
{
    if (!Prefab())
    {
        return;
    }
    const std::weak_ptr<GUIRawImageChild> weak = Self();
    StartCoroutine(
        [](std::weak_ptr<GUIRawImageChild> self, float target) -> Platform::Routine
        {
            co_await Platform::NextFrame{};
            // The element or its model may have gone during the frame waited, so both are looked
            // up afresh.
            const auto child = self.lock();
            if (child && child->Prefab())
            {
                child->ScaleToWorld(target);
                child->Prefab()->LocalRotation(Quaternion::Euler(child->ModleRotation()));
            }
        }(weak, size));
}

// This and the two setters below act on a present model only and store nothing. A model that
// arrives later takes its rotation from ModleRotation, not from SetEulerAngles.
void GUIRawImageChild::SetLocalScale(float x, float y, float z)
{
    if (const auto model = Prefab())
    {
        model->LocalScale(Vector3(x, y, z));
    }
}
void GUIRawImageChild::SetEulerAngles(int32_t x, int32_t y, int32_t z)
{
    if (const auto model = Prefab())
    {
        model->EulerAngles(Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
    }
}
void GUIRawImageChild::SetLocalPosition(float x, float y, float z)
{
    if (const auto model = Prefab())
    {
        model->LocalPosition(Vector3(x, y, z));
    }
}
// Without a model the three getters answer zero, which for the scale does not mean a model of
// scale 1.
UIElement::Vector3 GUIRawImageChild::GetLocalScale() const
{
    const auto model = Prefab();
    return model ? model->LocalScale() : Vector3::zero();
}
UIElement::Vector3 GUIRawImageChild::GetEulerAngles() const
{
    const auto model = Prefab();
    return model ? model->EulerAngles() : Vector3::zero();
}
UIElement::Vector3 GUIRawImageChild::GetLocalPosition() const
{
    const auto model = Prefab();
    return model ? model->LocalPosition() : Vector3::zero();
}

void GUIRawImageChild::Rotate(const Boxed&, const Platform::Engine::BaseEventData* eventData)
{
    const auto model = Prefab();
    // Drag handlers are called with the pointer event of the drag.
    const auto* pointer = static_cast<const Platform::Engine::PointerEventData*>(eventData);
    // One test serves both cases, as the cast of a null event stays null.
    if (!model || pointer == nullptr)
    {
        return;
    }
    // Only the horizontal part counts: a drag with delta.x of 12 turns the model by -12 degrees
    // about the y axis.
    model->Rotate(Vector3(0.0f, -pointer->delta.x, 0.0f));
}

bool GUIRawImageChild::OnAnimationCallBack(const Boxed&)
{
    return true;
}

void GUIRawImageChild::CollectEventMethods()
{
    UIElement::CollectEventMethods();
    // The handler keeps a bare this, so it must not be called once the element is gone.
    DeclareEventMethod("OnAnimationCallBack", [this](const Boxed& key, const Platform::Engine::BaseEventData*)
                       { return OnAnimationCallBack(key); });
}

// --- readiness and tear-down ---

bool GUIRawImageChild::isInitializeCheck() const
{
    const auto model = Prefab();
    if (!IsAnimation())
    {
        return model != nullptr;
    }
    const auto* animation = ModelAnimation();
    if (animation == nullptr || animation->Clip() == nullptr)
    {
        return false;
    }
    for (const auto& [key, clip] : m_AnimationDic)
    {
        (void)key;
        if (!clip)
        {
            return false;
        }
    }
    return true;
}

void GUIRawImageChild::InitializeCallBack()
{
    UIElement::InitializeCallBack();
    if (const auto model = Prefab())
    {
        // Sets the local scale, where ScaleToWorld aims at the world scale; the two agree when the
        // parents have scale 1.
        model->LocalScale(Vector3(prefabSize, prefabSize, prefabSize));
    }
}

// Has to run while the model is still stored, because the skin node and the animation component
// are both reached through it.
void GUIRawImageChild::Clear()
{
    m_EffectSwitchData.clear();
    DestroyWing();
    // It hangs on the model, which may go back to the model pool: it must not go with it.
    if (m_WingUpgradeEffectOnModel)
    {
        m_WingUpgradeEffectOnModel->Destroy();
        m_WingUpgradeEffectOnModel.reset();
    }
    m_WingId = 0;
    if (m_HeadPrefab)
    {
        m_HeadPrefab->Destroy();
        m_HeadPrefab.reset();
    }
    // Shown again whether or not a head attachment hid it.
    SceneObject* model = ModelGo();
    if (SceneObject* skin = model == nullptr || m_HeadSkinPath.empty() ? nullptr : model->FindChild(m_HeadSkinPath))
    {
        skin->SetActive(true);
    }
    DealSpecialRoleWingNode(true);
    // Only a pool request has an id to cancel.
    if (prefabCallBackId != 0)
    {
        ModelPool::CancelCreate(prefabCallBackId);
        prefabCallBackId = 0;
    }
    DestroyWeapons(m_LastModelWeapenId != -1);
    auto* animation = ModelAnimation();
    // Clips are taken off the component before their assets are given back below, so it does not
    // keep a clip whose asset is gone. Entries still pending have nothing to remove.
    for (auto& [key, clip] : m_AnimationDic)
    {
        if (animation != nullptr && clip)
        {
            animation->RemoveClip(std::to_string(key));
        }
    }
    for (auto& [key, asset] : m_ClipAssets)
    {
        (void)key;
        UnLoadResource(asset);
    }
    if (animation != nullptr)
    {
        animation->SetClip(nullptr);
    }
    m_ClipAssets.clear();
    // Emptying the map also disowns clips still loading: OnResoure no longer finds their key and
    // gives them back.
    m_AnimationDic.clear();
    AnimationName("");
    DestroyDyedMaterials();
    DelAllEffects();
    m_EffectDataCache.clear();
    m_ParticleIDMap.clear();
}

void GUIRawImageChild::OnRelease()
{
    // The empty name goes through OnSetMember, which clears and destroys a present model, so this
    // comes before the base class's release.
    PrefabName("");
    UIElement::OnRelease();
}

bool GUIRawImageChild::OnSetMember(int32_t key, SValue& value)
{
    if (key == EnumPrefabName)
    {
        // Only a model that is there has anything hung on it: what was asked for a model still on its
        // way (effects, a clip name) stays for the new one, and the old model is dropped on arrival.
        const std::string current = PrefabName();
        const auto model = Prefab();
        // Writing the same name again keeps the model; going from 12 to 15, or to an empty name,
        // drops it.
        if (!current.empty() && current != value.ToString() && model)
        {
            // Clear comes before Destroy because it still searches the model for what has to be
            // undone.
            Clear();
            model->Destroy();
            SetMember(EnumPrefab, SValue::Nil);
        }
    }
    return UIElement::OnSetMember(key, value);
}

// Carries a stored value over to the model or starts the load it asks for. OnResourePrefab also
// calls it directly to repeat an animation name.
void GUIRawImageChild::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
    const auto model = Prefab();
    if (key == EnumPrefabName)
    {
        const std::string name = value.ToString();
        int32_t resKey = 0;
        if (name.empty())
        {
            CDebug::Test("ModleName name is Null or Empty");
        }
        else if (Platform::Runtime::TryParse(name, resKey))
        {
            // The old model has been dropped in OnSetMember by now, so the load starts with none
            // in place.
            LoadModel(resKey);
        }
    }
    else if (key == EnumAnimationName)
    {
        // With no model there is nothing to play on; the name stays stored and OnResourePrefab
        // repeats this call on arrival.
        if (ModelAnimation() == nullptr)
        {
            return;
        }
        const std::string name = value.ToString();
        int32_t clipKey = 0;
        if (name.empty())
        {
            CDebug::Test("AnimationName name is Null or Empty");
        }
        else if (Platform::Runtime::TryParse(name, clipKey))
        {
            // A pending clip is handed on as none: the element is marked ready where it can be and the
            // effects load without waiting for the clip.
            if (const auto found = m_AnimationDic.find(clipKey); found != m_AnimationDic.end())
            {
                OnClip(clipKey, found->second);
            }
        }
    }
    else if (key == EnumPrefabRotation)
    {
        if (model)
        {
            model->LocalRotation(Quaternion::Euler(value.ToVector3()));
        }
    }
    else if (key == Id(eUIMember::layer))
    {
        if (model)
        {
            model->Layer(static_cast<int32_t>(Layer()));
        }
    }
    else if (key == Id(eUIMember::isInitialize))
    {
        // A trail drawn while the model was being set up would streak across the first shown frame.
        if (model && value.ToBoolean())
        {
            ClearTrails(model->Go());
        }
    }
}

} // namespace CorvaFramework
