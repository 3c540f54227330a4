// The role preview's weapons, wing with its upgrade effects and dye skins.

#include "framework/gui/controls/GUIRawImageChild.h"
#include "framework/gui/controls/PreviewMaterials.h"

#include "framework/base/ClassStatic.h"
#include "framework/gui/controls/GUIRawImageChildHooks.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaModule.h"
#include "framework/model/CGameObject.h"
#include "framework/model/ModelTemplate.h"
#include "framework/model/ParticleCGameObject.h"
#include "framework/resource/Asset.h"
#include "framework/resource/ResourceModule.h"
#include "framework/utility/ObjectUtility.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/SpriteMeshComponent.h"
#include "platform/runtime/NumberText.h"
#include "tables/scenes.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"

namespace CorvaFramework
{

using Platform::Engine::SceneObject;
using Platform::Engine::SkinnedMeshRenderer;

namespace
{

// WeaponCallBack sets this on all three axes as the local scale, replacing the scale a weapon had
// instead of multiplying it.
constexpr float kWeaponScale = 1.2f;
constexpr int32_t kRoleLayer = 20;
// Name of the wing node the role model may carry itself, looked for below the spine bone. It is
// hidden while a separately loaded wing hangs there.
constexpr const char* kWingNode = "wing";
// Both effect paths start with a slash because they are appended to "wing_" plus the wing's
// resource id. Resource 305 gives "wing_305/chibang/Bone001/..." for the first one.
constexpr const char* kWingEffectNode1 = "/chibang/Bone001/Bone002/Bone003/Dummy_FX_01";
constexpr const char* kWingEffectNode2 = "/chibang/Bone001/Bone002(mirrored)/Bone003(mirrored)/Dummy_FX_02";

// Key 0 stands for "no resource", which is also what ReadTableInt answers on failure, so a failed
// table lookup ends here and no load is requested.
bool HasBundle(int32_t key)
{
    return key != 0 && BundleInfoDataPool::Instance().Get(key) != nullptr;
}

// The integer a table script answers; 0 without the script module or for a text that is not one.
int32_t ReadTableInt(const char* function, int32_t value)
{
    LuaModule* script = Modules::Script();
    if (script == nullptr)
    {
        return 0;
    }
    const LuaModule::Args args{Platform::Runtime::Boxed(value)};
    const auto text = script->CallFunctionAndReturn<std::string>(function, &args);
    int32_t result = 0;
    // The result is picked by the parse's success and not by what may be left in the variable, so
    // a text that does not parse gives 0.
    return Platform::Runtime::TryParse(text, result) ? result : 0;
}

// Takes the member by reference so that the owner's own pointer is emptied after the explicit
// Destroy. A second call then finds it empty and does nothing.
void ReleaseWrapper(std::shared_ptr<CGameObject>& wrapper)
{
    if (wrapper)
    {
        wrapper->Destroy();
        wrapper.reset();
    }
}

// An instance of a loaded template that gives its asset back when destroyed; none for an empty asset.
std::shared_ptr<CGameObject> InstanceOf(const Asset& asset, const std::string& name = {})
{
    // Filled by Instantiate and then moved into the wrapper, which ties the asset to the lifetime
    // of the instance made from it.
    EngineAsset source;
    SceneObject* go = ModelTemplate::Instantiate(asset, source);
    if (go == nullptr)
    {
        return nullptr;
    }
    // An empty name means the wrapper takes over the name of the object just instantiated.
    auto wrapper = CGameObject::Create(name.empty() ? go->Name() : name, go, false, true, false);
    wrapper->SetResAsset(std::move(source));
    return wrapper;
}

// Under `parent` with no offset, no turn and unit scale, its shaders swapped, on `layer` with all below.
void Hang(SceneObject* go, SceneObject* parent, int32_t layer)
{
    // Both objects are dereferenced without a test, so callers check them first. The parent is set
    // before the local values, because those are relative to whatever parent the object has at
    // that moment.
    Platform::Engine::Transform& transform = go->GetTransform();
    transform.SetParent(&parent->GetTransform(), false);
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform.SetLocalRotation(Platform::Engine::Quaternion::identity());
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    GUIRawImageChild::ReplaceShader(go);
    ObjectUtility::SetChildLayer(&transform, layer);
}

} // namespace

// The hooks connect the preview to weapon, animation and dye code outside this class. A hook may
// be unset, so each use tests it before the call.
GUIRawImageChildHooks& GUIRawImageChildHooks::Current()
{
    return ClassStatic<GUIRawImageChildHooks>();
}

// Works on a weak reference so that a waiting coroutine does not keep the child alive from frame
// to frame. It answers false both when the model has come and when the child is gone, so callers
// lock and test again after their loop.
bool GUIRawImageChild::WaitsForModel(const std::weak_ptr<GUIRawImageChild>& self)
{
    const auto child = self.lock();
    return child && !child->IsDestroy() && !child->Prefab();
}

// Null as long as no model has arrived, so callers must test the result before they search below
// it.
SceneObject* GUIRawImageChild::ModelGo() const
{
    const auto model = Prefab();
    return model ? model->Go() : nullptr;
}

// Reads the recorded model and weapon ids, not ones passed in, so both must be up to date before
// the call. Without the hook the movement is returned unchanged.
int32_t GUIRawImageChild::MapMovement(int32_t movement) const
{
    const auto& map = GUIRawImageChildHooks::Current().TransformMovement;
    return map ? map(static_cast<uint16_t>(m_LastModelId), static_cast<uint16_t>(m_LastModelWeapenId),
                     movement)
               : movement;
}

std::string GUIRawImageChild::Spine1Path(bool fallback) const
{
    // With `fallback` a model without its own row uses row 0. Without it the answer is empty,
    // which callers take as "no spine path known". A row that lacks a Spine1 bone also gives
    // empty, and row 0 is not tried then.
    auto row = ModelBoneConfigDataPool::Instance().Get(m_LastModelId);
    if (!row && fallback)
    {
        row = ModelBoneConfigDataPool::Instance().Get(0);
    }
    if (!row)
    {
        return {};
    }
    for (const auto& bone : row->BoneData)
    {
        if (bone && bone->BoneType == eModelBoneType::Spine1)
        {
            return bone->NodePath;
        }
    }
    return {};
}

// --- weapons ---

bool GUIRawImageChild::NeedReplaceWeapon(int32_t weaponId, int32_t move, int64_t effectId,
                                         int32_t roleModelId) const
{
    // A destroyed child needs nothing, so ReplaceWeapon stops before it starts a coroutine.
    if (IsDestroy())
    {
        return false;
    }
    // A role model id of 0 means "keep the current model" and is left out of the comparison.
    if ((roleModelId != 0 && roleModelId != m_LastModelId) || weaponId != m_LastModelWeapenId ||
        effectId != m_LastWeaponEffectId)
    {
        return true;
    }
    const auto& map = GUIRawImageChildHooks::Current().TransformMovement;
    // The weapon id equals the recorded one by now, so this matches what MapMovement would give.
    // The raw movement cannot be compared, since m_LastRoleMovement holds the mapped value: if 3
    // maps to 12, a repeated request for 3 must be compared as 12.
    const int32_t mapped =
        map ? map(static_cast<uint16_t>(m_LastModelId), static_cast<uint16_t>(weaponId), move) : move;
    if (mapped != m_LastRoleMovement)
    {
        return true;
    }
    // The ids and the movement can agree while the action's resource key differs from the recorded
    // text. The weapon is then replaced as well.
    return m_LastRoleMovementRes !=
           std::to_string(RoleAnimConfigDataPool::GetActionResKey(m_LastModelId, m_LastRoleMovement));
}

// With `objects` false only the pending request and the effects go, and the weapons in mWeapon
// stay. The recorded weapon and effect ids are left alone either way.
void GUIRawImageChild::DestroyWeapons(bool objects)
{
    const auto& hooks = GUIRawImageChildHooks::Current();
    // Two zero ids mean that no creation is pending, so there is nothing to cancel.
    if ((createId1 != 0 || createId2 != 0) && hooks.CancelCreateWeapon)
    {
        hooks.CancelCreateWeapon(createId1, createId2);
    }
    createId1 = 0;
    createId2 = 0;
    for (const auto& effect : mEffectsOnWeapon)
    {
        if (effect)
        {
            effect->Destroy();
        }
    }
    mEffectsOnWeapon.clear();
    if (objects)
    {
        if (hooks.DestoryWeapon)
        {
            hooks.DestoryWeapon(&mWeapon);
        }
        mWeapon.clear();
    }
}

void GUIRawImageChild::ReplaceWeapon(int32_t weaponId, int32_t move, int32_t roleModelId, int64_t effectId)
{
    if (!NeedReplaceWeapon(weaponId, move, effectId, roleModelId))
    {
        return;
    }
    if (roleModelId != 0)
    {
        // Stored before the coroutine starts, which is why the coroutine passes 0 for the role
        // model when it asks NeedReplaceWeapon again.
        m_LastModelId = roleModelId;
    }
    // The old effects and weapons go at once, before any wait for the model. The effects go first
    // because they were created on the weapons.
    for (const auto& effect : mEffectsOnWeapon)
    {
        if (effect)
        {
            effect->Destroy();
        }
    }
    mEffectsOnWeapon.clear();
    if (const auto& destroy = GUIRawImageChildHooks::Current().DestoryWeapon)
    {
        destroy(&mWeapon);
    }
    mWeapon.clear();
    // The lambda captures nothing and gets its values as arguments, because arguments are copied
    // into the coroutine frame. Captures would live in the temporary lambda object, which is gone
    // once this statement ends, while the coroutine may still be waiting.
    StartCoroutine(
        [](std::weak_ptr<GUIRawImageChild> self, int32_t weapon, int32_t movement,
           int64_t effect) -> Platform::Routine
        {
            while (WaitsForModel(self))
            {
                co_await Platform::NextFrame{};
            }
            const auto child = self.lock();
            // Several requests can wait for the same model. One that the recorded state already
            // satisfies when its turn comes ends here, so the same weapon is not taken twice.
            if (!child || !child->NeedReplaceWeapon(weapon, movement, effect, 0))
            {
                co_return;
            }
            const auto& hooks = GUIRawImageChildHooks::Current();
            // An earlier creation may still be under way. It is cancelled before the ids are
            // overwritten, since they are the only handle on it that is kept here.
            if ((child->createId1 != 0 || child->createId2 != 0) && hooks.CancelCreateWeapon)
            {
                hooks.CancelCreateWeapon(child->createId1, child->createId2);
            }
            child->createId1 = 0;
            child->createId2 = 0;
            // Recorded before the weapon is there, so that later calls of NeedReplaceWeapon
            // compare with the request in progress. MapMovement below also reads this id, so the
            // assignment must stay ahead of it.
            child->m_LastModelWeapenId = weapon;
            child->m_LastWeaponEffectId = effect;
            if (child->IsDestroy())
            {
                co_return;
            }
            child->m_LastRoleMovement = child->MapMovement(movement);
            bool taken = false;
            if (weapon != 0 && hooks.TakeWeapon)
            {
                // The callback may run after the preview is gone, so it holds a weak reference and
                // drops the weapons' list if the child is destroyed.
                const std::weak_ptr<GUIRawImageChild> owner = child;
                taken = hooks.TakeWeapon(
                    child->Prefab(), static_cast<uint16_t>(child->m_LastModelId),
                    static_cast<uint16_t>(weapon),
                    [owner](const WeaponList& list)
                    {
                        if (const auto element = owner.lock(); element && !element->IsDestroy())
                        {
                            element->WeaponCallBack(list);
                        }
                    },
                    child->createId1, child->createId2);
            }
            // Reached with weapon id 0, without the hook or when the hook declines. Handing over
            // mWeapon itself tells WeaponCallBack that there is nothing new to add, while its
            // layer, shader and animation steps still run.
            if (!taken)
            {
                child->WeaponCallBack(child->mWeapon);
            }
        }(Self(), weaponId, move, effectId));
}

void GUIRawImageChild::WeaponCallBack(const WeaponList& list)
{
    // The request is finished, so the ids are cleared. Otherwise a later DestroyWeapons would try
    // to cancel a creation that is over.
    createId1 = 0;
    createId2 = 0;
    // Compares addresses, not contents. If the caller passed mWeapon itself, the clear below would
    // empty the very list that is to be added, and inserting a vector's own range into itself is
    // not allowed.
    if (&list != &mWeapon)
    {
        // ReplaceWeapon has normally emptied the list by now. Weapons still in it are destroyed
        // and reported, so that two sets are not worn at once.
        if (!mWeapon.empty())
        {
            if (const auto& destroy = GUIRawImageChildHooks::Current().DestoryWeapon)
            {
                destroy(&mWeapon);
            }
            CDebug::LogWarning("装备武器错误");
            mWeapon.clear();
        }
        mWeapon.insert(mWeapon.end(), list.begin(), list.end());
    }
    for (const auto& weapon : mWeapon)
    {
        if (weapon)
        {
            weapon->LocalScale(Vector3(kWeaponScale, kWeaponScale, kWeaponScale));
        }
    }
    // One effect is created per weapon in the list, so a pair of weapons gets two effects with the
    // same name and id. An effect id of 0 means none.
    if (m_LastWeaponEffectId != 0)
    {
        const std::weak_ptr<GUIRawImageChild> weak = Self();
        for (const auto& weapon : mWeapon)
        {
            auto effect = ParticleCGameObject::CreateParticle(
                "EffectOnWep" + std::to_string(m_LastWeaponEffectId),
                static_cast<uint64_t>(m_LastWeaponEffectId), weapon,
                [weak](const std::string& key, SceneObject* result)
                {
                    if (const auto child = weak.lock(); child && !child->IsDestroy())
                    {
                        child->OnWeaponEffect(key, result);
                    }
                });
            if (effect)
            {
                mEffectsOnWeapon.push_back(std::move(effect));
            }
            else
            {
                CDebug::Log("武器强化特效 资源或配置错误:{0}", m_LastWeaponEffectId);
            }
        }
    }
    // From here on CreateParticleRoleEffect loads its effects at once instead of only recording
    // them, and SetRoleParticleEffectVisible applies its switches directly. This happens without a
    // weapon too.
    IsInitialize(true);
    if (const auto model = Prefab())
    {
        // The second call decides the layer the model ends up on; kRoleLayer holds only between
        // the two.
        model->Layer(kRoleLayer);
        model->Layer(static_cast<int32_t>(Layer()));
        ReplaceShader(model->Go());
    }
    if (const auto& animate = GUIRawImageChildHooks::Current().SetWeaponAnimation)
    {
        animate(mWeapon, static_cast<uint16_t>(m_LastModelId), static_cast<uint16_t>(m_LastModelWeapenId),
                m_LastRoleMovement);
    }
    // The movement was already mapped in ReplaceWeapon. The role is animated after its weapons,
    // and also when there are none.
    PlayAnimation(m_LastRoleMovement);
}

void GUIRawImageChild::OnWeaponEffect(const std::string&, SceneObject* result)
{
    if (result == nullptr)
    {
        return;
    }
    // The effect comes in later than the layer pass of WeaponCallBack, so it has to be put on the
    // preview's layer here, together with its children.
    result->SetLayer(static_cast<int32_t>(Layer()));
    ObjectUtility::SetChildLayer(&result->GetTransform(), static_cast<int32_t>(Layer()));
    if (m_LastModelWeapenId != 0)
    {
        // The hook gets the mapped movement number as text, for example "12", and the effect's
        // transform to work on.
        if (const auto& sw = GUIRawImageChildHooks::Current().SwitchWeaponChild)
        {
            sw(std::to_string(m_LastRoleMovement), &result->GetTransform());
        }
    }
}

// --- wing ---

void GUIRawImageChild::DestroyWing()
{
    // The two effects hang below nodes of the wing, so they are released before the wing that
    // carries them.
    ReleaseWrapper(m_WingUpgradeEffectOnWing1);
    ReleaseWrapper(m_WingUpgradeEffectOnWing2);
    ReleaseWrapper(m_WingPrefab);
}

void GUIRawImageChild::DealSpecialRoleWingNode(bool visible)
{
    SceneObject* model = ModelGo();
    if (model == nullptr)
    {
        return;
    }
    const std::string spine = Spine1Path(true);
    // An empty spine path means that the wing node is looked for directly below the model. A path
    // that is not found gives null, and nothing is switched.
    SceneObject* node = spine.empty() ? model : model->FindChild(spine);
    if (SceneObject* wing = node != nullptr ? node->FindChild(kWingNode) : nullptr)
    {
        wing->SetActive(visible);
    }
}

void GUIRawImageChild::RefreshWingById(int32_t wingId)
{
    if (IsDestroy())
    {
        return;
    }
    StartCoroutine(
        [](std::weak_ptr<GUIRawImageChild> self, int32_t wing) -> Platform::Routine
        {
            if (const auto child = self.lock())
            {
                // Set before the wait, so that a RefreshWingUpgradeEffect for the new wing does
                // not give up because the id still reads 0.
                child->m_WingId = wing;
            }
            while (WaitsForModel(self))
            {
                co_await Platform::NextFrame{};
            }
            const auto child = self.lock();
            if (!child || child->IsDestroy())
            {
                co_return;
            }
            child->DestroyWing();
            // Wing 0 takes the loaded wing off and shows the model's own wing node again.
            if (wing == 0)
            {
                child->DealSpecialRoleWingNode(true);
                co_return;
            }
            // Kept in a member because OnWingUpgradeArrived needs it later, for the node paths and
            // for the bone row of the wing.
            child->m_WingResId = ReadTableInt("ReadTableUtil.GetWingResIdByWingId", wing);
            ResourceModule* resources = Modules::Resource();
            if (!HasBundle(child->m_WingResId) || resources == nullptr)
            {
                co_return;
            }
            const std::weak_ptr<GUIRawImageChild> owner = child;
            resources->Load(
                child->m_WingResId,
                [owner](int32_t, Asset& asset)
                {
                    // Tested before Instantiate, so that no scene object is made for a preview
                    // that no longer exists to own it.
                    const auto element = owner.lock();
                    if (!element || element->IsDestroy())
                    {
                        return;
                    }
                    EngineAsset source;
                    SceneObject* go = ModelTemplate::Instantiate(asset, source);
                    element->OnWingArrived(go, std::move(source));
                },
                CacheType::Normal, {}, false);
        }(Self(), wingId));
}

void GUIRawImageChild::OnWingArrived(SceneObject* go, EngineAsset source)
{
    if (go == nullptr)
    {
        return;
    }
    // Two requests can both have cleared the old wing before either load came in. Clearing again
    // here makes the later arrival replace the earlier one, so there is one wing at a time.
    DestroyWing();
    m_WingPrefab = CGameObject::Create(go->Name(), go, false, true, false);
    m_WingPrefab->SetResAsset(std::move(source));
    m_WingPrefab->Layer(static_cast<int32_t>(Layer()));
    SceneObject* model = ModelGo();
    const std::string spine = Spine1Path(true);
    SceneObject* node = model == nullptr ? nullptr : spine.empty() ? model : model->FindChild(spine);
    if (node != nullptr)
    {
        Hang(go, node, static_cast<int32_t>(Layer()));
        // The model's own wing is hidden only once the loaded one really hangs on a node. If the
        // spine node is missing, the model keeps its own.
        DealSpecialRoleWingNode(false);
    }
    // A grade may have been set while the wing was still loading, when AttachWingUpgradeEffect had
    // no wing to work on. This call makes up for it.
    AttachWingUpgradeEffect();
}

void GUIRawImageChild::RefreshWingUpgradeEffect(int32_t gradeNum)
{
    if (IsDestroy())
    {
        return;
    }
    StartCoroutine(
        [](std::weak_ptr<GUIRawImageChild> self, int32_t grade) -> Platform::Routine
        {
            while (WaitsForModel(self))
            {
                co_await Platform::NextFrame{};
            }
            const auto child = self.lock();
            // Without a wing id the request ends before the grade is stored, so a grade sent while
            // no wing is worn is not kept for a later one.
            if (!child || child->IsDestroy() || child->m_WingId == 0)
            {
                co_return;
            }
            // Stored even if the wing has not arrived yet, because OnWingArrived reads it to
            // attach the effect then. Grade 0 just removes both effects.
            child->m_WingGradeNum = grade;
            ReleaseWrapper(child->m_WingUpgradeEffectOnWing1);
            ReleaseWrapper(child->m_WingUpgradeEffectOnWing2);
            if (grade != 0)
            {
                child->AttachWingUpgradeEffect();
            }
        }(Self(), gradeNum));
}

void GUIRawImageChild::AttachWingUpgradeEffect()
{
    ResourceModule* resources = Modules::Resource();
    if (!m_WingPrefab || m_WingGradeNum == 0 || resources == nullptr)
    {
        return;
    }
    const int32_t key = ReadTableInt("ReadTableUtil.GetWingUpgradeResId2", m_WingGradeNum);
    if (!HasBundle(key))
    {
        return;
    }
    // The outcome is handled in OnWingUpgradeArrived, which makes both instances from this one
    // load.
    LoadForSelf(key, &GUIRawImageChild::OnWingUpgradeArrived);
}

void GUIRawImageChild::LoadForSelf(int32_t key, void (GUIRawImageChild::*arrived)(const Asset&))
{
    ResourceModule* resources = Modules::Resource();
    if (resources == nullptr)
    {
        return;
    }
    // The member function is called through the weak reference, so handlers passed in here can
    // count on a child that exists and is not destroyed.
    const std::weak_ptr<GUIRawImageChild> weak = Self();
    resources->Load(
        key,
        [weak, arrived](int32_t, Asset& asset)
        {
            if (const auto child = weak.lock(); child && !child->IsDestroy())
            {
                ((*child).*arrived)(asset);
            }
        },
        CacheType::Normal, {}, false);
}

void GUIRawImageChild::OnWingUpgradeArrived(const Asset& asset)
{
    // Overlapping loads can deliver twice. Releasing the former pair first keeps a second arrival
    // from adding another two effects.
    ReleaseWrapper(m_WingUpgradeEffectOnWing1);
    ReleaseWrapper(m_WingUpgradeEffectOnWing2);
    m_WingUpgradeEffectOnWing1 = InstanceOf(asset);
    m_WingUpgradeEffectOnWing2 = InstanceOf(asset);
    SceneObject* wing = m_WingPrefab ? m_WingPrefab->Go() : nullptr;
    if (wing == nullptr)
    {
        return;
    }
    const std::string root = "wing_" + std::to_string(m_WingResId);
    std::string node1 = root + kWingEffectNode1;
    std::string node2 = root + kWingEffectNode2;
    if (const auto bones = ModelBoneConfigDataPool::Instance().Get(m_WingResId))
    {
        for (const auto& bone : bones->BoneData)
        {
            if (bone && bone->BoneType == eModelBoneType::L_Hand)
            {
                node1 = bone->NodePath;
                break;
            }
            if (bone && bone->BoneType == eModelBoneType::R_Hand)
            {
                node2 = bone->NodePath;
                break;
            }
        }
    }
    const int32_t layer = static_cast<int32_t>(Layer());
    // Pairs of pointers let one loop body serve both sides while it works on the members
    // themselves. If a node is not found, that effect stays unattached but still gets the
    // preview's layer.
    for (const auto& [effect, path] :
         {std::pair{&m_WingUpgradeEffectOnWing1, &node1}, std::pair{&m_WingUpgradeEffectOnWing2, &node2}})
    {
        SceneObject* go = *effect ? (*effect)->Go() : nullptr;
        SceneObject* node = go != nullptr ? wing->FindChild(*path) : nullptr;
        if (node != nullptr)
        {
            Hang(go, node, layer);
        }
        if (*effect)
        {
            (*effect)->Layer(layer);
        }
    }
}

// Uses another table function than AttachWingUpgradeEffect, and its effect hangs on the model's
// root, not on the wing. The grade is not tested here: one for which the table answers 0 stops at
// HasBundle.
void GUIRawImageChild::AttachWingGradeEffectOnModel()
{
    ResourceModule* resources = Modules::Resource();
    const int32_t key = ReadTableInt("ReadTableUtil.GetWingUpgradeResId1", m_WingGradeNum);
    if (!HasBundle(key) || resources == nullptr)
    {
        return;
    }
    LoadForSelf(key, &GUIRawImageChild::OnWingGradeOnModelArrived);
}

void GUIRawImageChild::OnWingGradeOnModelArrived(const Asset& asset)
{
    // This effect has its own member and is replaced at each arrival. DestroyWing does not touch
    // it.
    ReleaseWrapper(m_WingUpgradeEffectOnModel);
    m_WingUpgradeEffectOnModel = InstanceOf(asset);
    SceneObject* go = m_WingUpgradeEffectOnModel ? m_WingUpgradeEffectOnModel->Go() : nullptr;
    if (go == nullptr)
    {
        return;
    }
    const int32_t layer = static_cast<int32_t>(Layer());
    m_WingUpgradeEffectOnModel->Layer(layer);
    // The model may have gone since the request: the effect then stays unattached, as a missing node does.
    if (SceneObject* model = ModelGo())
    {
        Hang(go, model, layer);
    }
}

// --- head attachment of a bundle-only clothing ---

void GUIRawImageChild::LoadHeadAttachment()
{
    ResourceModule* resources = Modules::Resource();
    // Applies only to a clothing id that has a bundle but no row in the avatar table. With a row,
    // the clothing is not treated as a head attachment.
    if (m_ClothResId == 0 || AvatarModelConfigDataPool::Instance().Get(m_ClothResId) ||
        !HasBundle(m_ClothResId) || resources == nullptr)
    {
        return;
    }
    const std::weak_ptr<GUIRawImageChild> weak = Self();
    resources->Load(
        m_ClothResId,
        [weak](int32_t, Asset& asset)
        {
            const auto child = weak.lock();
            if (!child || child->IsDestroy())
            {
                return;
            }
            EngineAsset source;
            SceneObject* go = ModelTemplate::Instantiate(asset, source);
            child->OnHeadArrived(go, std::move(source));
        },
        CacheType::Normal, {}, false);
}

void GUIRawImageChild::OnHeadArrived(SceneObject* go, EngineAsset source)
{
    if (go == nullptr)
    {
        return;
    }
    // A new attachment replaces the one worn before, so repeated loads do not pile up on the head
    // bone.
    ReleaseWrapper(m_HeadPrefab);
    m_HeadPrefab = CGameObject::Create(go->Name(), go, false, true, false);
    m_HeadPrefab->SetResAsset(std::move(source));
    SceneObject* model = ModelGo();
    SceneObject* head =
        model != nullptr
            ? model->FindChild("Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Neck/Bip001 Head")
            : nullptr;
    // Without a model or a head bone the attachment stays unhung, and the model's own head skin is
    // left visible.
    if (head == nullptr)
    {
        return;
    }
    Hang(go, head, static_cast<int32_t>(Layer()));
    // The model's own head would show together with the attachment, so its skin is switched off,
    // but only after the attachment is in place.
    if (SceneObject* skin = m_HeadSkinPath.empty() ? nullptr : model->FindChild(m_HeadSkinPath))
    {
        skin->SetActive(false);
    }
}

// --- dye ---

void GUIRawImageChild::RefreshDyeSkin(uint32_t planId1, uint32_t planId2)
{
    if (IsDestroy())
    {
        return;
    }
    StartCoroutine(
        [](std::weak_ptr<GUIRawImageChild> self, uint32_t plan1, uint32_t plan2) -> Platform::Routine
        {
            while (WaitsForModel(self))
            {
                co_await Platform::NextFrame{};
            }
            const auto child = self.lock();
            SceneObject* model = child && !child->IsDestroy() ? child->ModelGo() : nullptr;
            if (model == nullptr)
            {
                co_return;
            }
            // The renderers are looked up once and then reused. DestroyDyedMaterials resets them,
            // which makes the next call search again.
            if (child->m_PrefabMainSkin.Get() == nullptr)
            {
                SceneObject* body =
                    child->m_MainSkinPath.empty() ? nullptr : model->FindChild(child->m_MainSkinPath);
                SceneObject* head =
                    child->m_HeadSkinPath.empty() ? nullptr : model->FindChild(child->m_HeadSkinPath);
                child->m_PrefabMainSkin =
                    body != nullptr ? body->GetComponent<SkinnedMeshRenderer>() : nullptr;
                child->m_PrefabHeadSkin =
                    head != nullptr ? head->GetComponent<SkinnedMeshRenderer>() : nullptr;
                // If the configured path yields no renderer, the first direct child of the model
                // that has one serves as main skin. The loop condition stops the search at the
                // first hit.
                for (std::size_t i = 0; child->m_PrefabMainSkin.Get() == nullptr && i < model->ChildCount();
                     ++i)
                {
                    child->m_PrefabMainSkin = model->Child(i)->GetComponent<SkinnedMeshRenderer>();
                }
            }
            const auto& dye = GUIRawImageChildHooks::Current().RefreshDyeSkin;
            if (!dye)
            {
                co_return;
            }
            // Capturing by reference works because the lambda is used up before the coroutine
            // ends, with no suspension in between.
            auto paint = [&child, &dye](SkinnedMeshRenderer* skin, uint32_t first, uint32_t second)
            {
                if (skin != nullptr && dye(skin, first, second))
                {
                    // The renderer's own instance now: destroyed with the tear-down.
                    if (auto material = skin->GetMaterial())
                    {
                        child->m_DyedMaterials.push_back(std::move(material));
                    }
                }
            };
            // With a separate head skin and plans 3 and 7, the head is painted with (3, 7) and the
            // body with (7, 0). Without one, the body alone gets (3, 7).
            if (SkinnedMeshRenderer* head = child->m_PrefabHeadSkin.Get())
            {
                paint(head, plan1, plan2);
                paint(child->m_PrefabMainSkin.Get(), plan2, 0);
            }
            else
            {
                paint(child->m_PrefabMainSkin.Get(), plan1, plan2);
            }
        }(Self(), planId1, planId2));
}

void GUIRawImageChild::DestroyDyedMaterials()
{
    for (const auto& material : m_DyedMaterials)
    {
        Platform::Engine::Material::Destroy(material);
    }
    m_DyedMaterials.clear();
    // The cached renderers are dropped together with the materials, so that a later RefreshDyeSkin
    // finds those of the model present then.
    m_PrefabMainSkin = nullptr;
    m_PrefabHeadSkin = nullptr;
}

// --- shaders ---

std::string GUIRawImageChild::GetReplaceShaderName(const std::string& name)
{
    // An empty answer means "leave the shader alone". The names given back are not themselves in
    // the list of names to replace, so running the replacement again over the same material
    // changes nothing: "Sprites/Default" becomes "Sprites/Default/Raw" and stays that way.
    if (name == "Mobile/Unlit (Supports Lightmap)")
    {
        return "Customer/RoleAlpha/Raw";
    }
    for (const char* shader : {"Mobile/Particles/Additive", "Mobile/Particles/Alpha Blended",
                               "Customer/RoleAlpha", "Sprites/Default"})
    {
        if (name == shader)
        {
            return name + "/Raw";
        }
    }
    return {};
}

void GUIRawImageChild::ReplaceShader(Platform::Engine::Material* material)
{
    if (material == nullptr)
    {
        return;
    }
    const std::string replacement = GetReplaceShaderName(material->ShaderName());
    if (!replacement.empty())
    {
        material->SetShaderName(replacement);
    }
}

// Hang calls this for newly attached parts and WeaponCallBack for the whole model, so the same
// material can pass through here more than once.
void GUIRawImageChild::ReplaceShader(SceneObject* go)
{
    ForEachPreviewMaterial(go, [](Platform::Engine::Material* material) { ReplaceShader(material); });
}

} // namespace CorvaFramework
