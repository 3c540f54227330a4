// The role model's clothes, wings and dye, applied after each completion and on change notices, and
// the per-facing offsets of the marriage cars.

#include "game/role/core/RoleModel.h"

#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "framework/model/ModelTemplate.h"
#include "framework/resource/Asset.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/base/RoleDefine.h"
#include "game/role/core/RoleModelParts.h"
#include "game/role/base/RoleUtility.h"
#include "game/role/core/RoleWeapon.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/TrailRenderer.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tables/world.h"

namespace CorvaGame
{
namespace
{

using CorvaFramework::Asset;
using CorvaFramework::CGameObject;
using Platform::Engine::SceneObject;
using Platform::Engine::SkinnedMeshRenderer;

// Two numbers, x and z, for each of the eight facings: 8 * 2 = 16. A config value with fewer parts
// is ignored as a whole.
constexpr int kMarryCarParts = 16;

SceneObject* GoOf(const std::shared_ptr<CGameObject>& wrapper)
{
    return wrapper != nullptr ? wrapper->Go() : nullptr;
}

// An instance of a loaded template as a wrapper that gives it back to the resource module; none when
// the asset holds no object.
std::shared_ptr<CGameObject> InstanceOf(Asset& asset)
{
    // The source handle is filled by Instantiate and then moved into the wrapper, so the resource
    // is held for as long as the wrapper keeps it. Each call makes a separate instance, which is
    // why AttachWingGradeOnWing can call this twice on one asset.
    CorvaFramework::EngineAsset source;
    SceneObject* go = CorvaFramework::ModelTemplate::Instantiate(asset, source);
    if (go == nullptr)
    {
        return nullptr;
    }
    auto wrapper = CGameObject::Create(go->Name(), go, false, true, false);
    wrapper->SetResAsset(std::move(source));
    return wrapper;
}

// Takes the owning field by reference and empties it after Destroy, so a second call on the same
// field does nothing. Callers use it both to take a part off and to clear the slot before a newly
// loaded part goes in.
void ReleaseWrapper(std::shared_ptr<CGameObject>& wrapper)
{
    if (wrapper != nullptr)
    {
        wrapper->Destroy();
        wrapper.reset();
    }
}

// Key 0 is what the table lookups here fall back to when they give no value, so it counts as no
// resource and is turned down before the pool is asked.
bool HasBundle(int32_t key)
{
    return key != 0 && BundleInfoDataPool::Instance().Get(key) != nullptr;
}

// Gives the pair {dressed id, grade}. Missing role data and missing wing info both read as {0, 0},
// the same as no wing worn, so CheckWing needs no separate case for them.
std::pair<int, int> DressedWing(const RoleData* data)
{
    const auto& wing = data != nullptr ? data->AllWingInfo() : nullptr;
    return wing != nullptr ? std::pair{wing->dressed_id, wing->grade} : std::pair{0, 0};
}

} // namespace

// ---- dye --------------------------------------------------------------------------------------------

void RoleModel::SetDyePlan(uint32_t plan1, uint32_t plan2)
{
    if (IsDestroy())
    {
        return;
    }
    // The plans are stored before the repaint because RefreshDye reads them from the fields. They
    // also stay there for a later RefreshDye, when other skins may be in place.
    CurModelDyeIDPlan1 = plan1;
    CurModelDyeIDPlan2 = plan2;
    RefreshDye();
}

// Which plan goes where depends on whether the model has a separate head skin. With one, plan 1
// colours the head and plan 2 the body; without one, the single main skin takes both. For plans 5
// and 8 that means head (5, 8) and body (8, 0), or body (5, 8) alone.
void RoleModel::RefreshDye()
{
    if (m_HeadSkin)
    {
        RoleUtility::RefreshDyeSkin(m_HeadSkin.Get(), CurModelDyeIDPlan1, CurModelDyeIDPlan2);
        RoleUtility::RefreshDyeSkin(m_MainSkin.Get(), CurModelDyeIDPlan2, 0);
    }
    else
    {
        RoleUtility::RefreshDyeSkin(m_MainSkin.Get(), CurModelDyeIDPlan1, CurModelDyeIDPlan2);
    }
}

// ---- clothes ----------------------------------------------------------------------------------------

void RoleModel::OnRoleClothDressChange()
{
    CheckCloth();
}

// Brings the shown cloth in line with the role data. It compares the dressed id with m_ClothID and
// returns when they agree, so it can be called after any notice or completion. There are three
// outcomes: no cloth, a whole-body cloth that replaces the model, and a head cloth hung on the
// base model.
void RoleModel::CheckCloth()
{
    const RoleData* data = Host() != nullptr ? Host()->Data() : nullptr;
    // Nothing is recorded on this way out, so m_ClothID still shows the difference and a later
    // call can act on it. While a change-model buff is on, the clothes leave the model alone.
    if (!m_ModelCompleted || data == nullptr || data->IsInChangeModelBuff())
    {
        return;
    }
    const int32_t dressed = data->AllClothInfo() != nullptr ? data->AllClothInfo()->dressed_id : 0;
    if (dressed == m_ClothID)
    {
        return;
    }
    // A special NPC template, when set, decides the base model in place of the role's own
    // template. Without a table row the base model falls back to 1.
    const uint32_t templateId = data->SpecialNpcTid() != 0 ? data->SpecialNpcTid() : Host()->TemplateID();
    const auto roleRow = roleDataPool::Instance().GetOnce(templateId);
    const int baseModel = roleRow != nullptr ? static_cast<int>(roleRow->Model) : 1;
    // Only sets the dye fields and repaints nothing. Both branches that return to the base model
    // run it before the model is set, because a whole-body cloth worn earlier has left the two
    // plans at 0.
    const auto roleDye = [&]
    {
        CurModelDyeIDPlan1 = data->RoleDyeIDPlan1();
        CurModelDyeIDPlan2 = data->RoleDyeIDPlan2();
    };
    if (dressed == 0)
    {
        roleDye();
        SetModelKeepWeapon(baseModel);
        RevertHeadCloth();
        m_ClothID = 0;
        return;
    }
    const auto res = RoleUtility::ReadTableInt("ReadTableUtil.GetClothResIdByClothId", dressed);
    // No value and -1 both mean the cloth has no resource. The model, the dye and m_ClothID stay
    // as they were, so the previous look remains and the lookup is made again on the next check.
    if (!res.has_value() || *res == -1)
    {
        return;
    }
    if (AvatarModelConfigDataPool::Instance().Has(*res))
    {
        // A whole-body cloth is a model of its own and shows undyed.
        CurModelDyeIDPlan1 = 0;
        CurModelDyeIDPlan2 = 0;
        RevertHeadCloth();
        m_ClothID = dressed;
        SetModelKeepWeapon(*res);
        return;
    }
    roleDye();
    RevertHeadCloth();
    m_ClothID = dressed;
    SetModelKeepWeapon(baseModel);
    // A new base model attaches the cloth at its own completion.
    if (m_ModelCompleted)
    {
        AttachHeadCloth(*res);
    }
}

// Changes the model while carrying the weapon across. Both ids are read before SetModel and
// written back after it, so whatever the change does to them is undone. A host without a weapon
// just gets the new model.
void RoleModel::SetModelKeepWeapon(int modelID)
{
    RoleWeapon* weapon = Host() != nullptr ? Host()->Weapon() : nullptr;
    const uint16_t weaponModel = weapon != nullptr ? weapon->WeaponModelID() : 0;
    const int64_t weaponEffect = weapon != nullptr ? weapon->WeaponEffectID() : 0;
    SetModel(modelID);
    if (weapon != nullptr)
    {
        weapon->WeaponEffectID(weaponEffect);
        weapon->WeaponModelID(weaponModel);
    }
}

// Loads the cloth and, when it arrives, hangs it on the head node and hides the model's own head.
// The own head is hidden last, once the cloth has an object and a node to hang on; if either is
// missing, the method returns first and the role keeps its visible head.
void RoleModel::AttachHeadCloth(int32_t resKey)
{
    LoadForModel(resKey,
                 [](RoleModel& model, int32_t, Asset& asset)
                 {
                     // The slot is emptied here as well as in RevertHeadCloth, because two
                     // requests can be under way together and the later arrival has to replace the
                     // earlier one.
                     ReleaseWrapper(model.m_NewHeadGo);
                     model.m_NewHeadGo = InstanceOf(asset);
                     SceneObject* cloth = GoOf(model.m_NewHeadGo);
                     if (cloth == nullptr)
                     {
                         return;
                     }
                     model.m_HeadClothSkin = RoleModelParts::FirstBelow<SkinnedMeshRenderer>(cloth);
                     SceneObject* go = GoOf(model.m_GameObj);
                     SceneObject* head =
                         go != nullptr ? go->FindChild(RoleDefine::ROLE_MODEL_HEAD_PATH) : nullptr;
                     if (head == nullptr)
                     {
                         return;
                     }
                     RoleModelParts::Hang(cloth, head, RoleLayer);
                     if (SceneObject* ownHead = go->FindChild(model.m_HeadSkinPath))
                     {
                         ownHead->SetActive(false);
                     }
                 });
}

// The counterpart of AttachHeadCloth: it drops the cloth and its skin reference and shows the
// model's own head again. It leaves m_ClothID to the caller and may be called when no cloth is
// attached.
void RoleModel::RevertHeadCloth()
{
    ReleaseWrapper(m_NewHeadGo);
    m_HeadClothSkin.Reset();
    SceneObject* go = GoOf(m_GameObj);
    if (!m_HeadSkinPath.empty() && go != nullptr)
    {
        if (SceneObject* ownHead = go->FindChild(m_HeadSkinPath))
        {
            ownHead->SetActive(true);
        }
    }
}

// ---- wings ------------------------------------------------------------------------------------------

void RoleModel::OnRoleWingDressChange()
{
    CheckWing();
}

// Compares both the wing id and the grade with what is shown, so a change of grade alone also
// rebuilds the wing. For example, going from wing 3 at grade 1 to wing 3 at grade 2 destroys the
// wing and loads it again with the effects of grade 2.
void RoleModel::CheckWing()
{
    const RoleData* data = Host() != nullptr ? Host()->Data() : nullptr;
    if (!m_ModelCompleted || data == nullptr || data->IsInChangeModelBuff())
    {
        return;
    }
    const auto [wing, grade] = DressedWing(data);
    if (wing == m_WingID && grade == m_WingGradeNum)
    {
        return;
    }
    // The old wing goes before the new one is requested, so the role shows no worn wing while the
    // load is under way.
    DestroyWing();
    if (wing == 0)
    {
        m_WingID = 0;
        ShowBuiltInWing(true);
        return;
    }
    AttachWing(wing);
}

void RoleModel::AttachWing(int wingId)
{
    // The resource id is kept in a field because AttachWingGradeOnWing later needs it for the
    // wing's node names and its bone row.
    m_WingResId = RoleUtility::ReadTableInt("ReadTableUtil.GetWingResIdByWingId", wingId).value_or(0);
    if (!HasBundle(m_WingResId))
    {
        return;
    }
    LoadForModel(m_WingResId,
                 [wingId](RoleModel& model, int32_t, Asset& asset) { model.OnWingLoaded(wingId, asset); });
}

// Puts the loaded wing on the spine, records it as the current one and then asks for the two grade
// effects. The id is recorded and the built-in wing hidden only when both the wing object and the
// spine node exist.
void RoleModel::OnWingLoaded(int wingId, Asset& asset)
{
    // Clears the result of an earlier load that may have arrived since the request. It also sets
    // m_WingGradeNum to 0, so the grade has to be read after this call.
    DestroyWing();
    m_WingObj = InstanceOf(asset);
    SceneObject* wing = GoOf(m_WingObj);
    m_WingSkin = RoleModelParts::FirstBelow<SkinnedMeshRenderer>(wing);
    SceneObject* spine = SpineNode();
    if (wing != nullptr && spine != nullptr)
    {
        RoleModelParts::Hang(wing, spine, RoleLayer);
        m_WingID = wingId;
        ShowBuiltInWing(false);
    }
    // The grade is read from the role data now, not taken from the time of the request, so a
    // change made during the load is included. Both attach calls below look up their effect by
    // this field and must follow it.
    m_WingGradeNum = DressedWing(Host() != nullptr ? Host()->Data() : nullptr).second;
    AttachWingGradeOnModel();
    AttachWingGradeOnWing();
}

// Releases the grade effects before the wing, since two of them may hang on its nodes. It does not
// touch m_WingID or the built-in wing; the callers deal with those.
void RoleModel::DestroyWing()
{
    ReleaseWrapper(m_WingUpgradeEffectOnModel);
    ReleaseWrapper(m_WingUpgradeEffectOnWing1);
    ReleaseWrapper(m_WingUpgradeEffectOnWing2);
    ReleaseWrapper(m_WingObj);
    m_WingSkin.Reset();
    m_WingGradeNum = 0;
}

// Finds the node the wings hang on from the bone table. The model's own row is tried first and row
// 0 serves as the default for models without one. A row that exists settles the matter: if it
// names no Spine1 or an empty path, the result is null and row 0 is not tried.
SceneObject* RoleModel::SpineNode() const
{
    SceneObject* go = GoOf(m_GameObj);
    if (go == nullptr)
    {
        return nullptr;
    }
    for (const int modelId : {ModelID(), 0})
    {
        const auto row = ModelBoneConfigDataPool::Instance().Get(modelId);
        if (row == nullptr)
        {
            continue;
        }
        for (const auto& entry : row->BoneData)
        {
            if (entry != nullptr && entry->BoneType == eModelBoneType::Spine1)
            {
                return entry->NodePath.empty() ? nullptr : go->FindChild(entry->NodePath);
            }
        }
        return nullptr;
    }
    return nullptr;
}

// Some models carry a wing of their own as a child named "wing" below the spine. It is hidden
// while a worn wing is attached and shown again when the wing is taken off. Models without that
// child are left as they are.
void RoleModel::ShowBuiltInWing(bool show)
{
    SceneObject* spine = SpineNode();
    if (SceneObject* builtIn = spine != nullptr ? spine->FindChild("wing") : nullptr)
    {
        builtIn->SetActive(show);
    }
}

void RoleModel::AttachWingGradeOnModel()
{
    const int32_t key =
        RoleUtility::ReadTableInt("ReadTableUtil.GetWingUpgradeResId1", m_WingGradeNum).value_or(0);
    if (!HasBundle(key))
    {
        return;
    }
    LoadForModel(key,
                 [](RoleModel& model, int32_t, Asset& asset)
                 {
                     ReleaseWrapper(model.m_WingUpgradeEffectOnModel);
                     model.m_WingUpgradeEffectOnModel = InstanceOf(asset);
                     SceneObject* effect = GoOf(model.m_WingUpgradeEffectOnModel);
                     if (effect == nullptr)
                     {
                         return;
                     }
                     RoleUtility::SetLayerBelow(effect, RoleLayer);
                     RoleModelParts::Hang(effect, GoOf(model.m_GameObj), RoleLayer);
                     // Done after the effect hangs on the model, because CollectTrails also clears
                     // the trails, and with them what was drawn before the effect reached its
                     // place.
                     model.CollectTrails(effect);
                 });
}

void RoleModel::AttachWingGradeOnWing()
{
    if (m_WingObj == nullptr)
    {
        return;
    }
    const int32_t key =
        RoleUtility::ReadTableInt("ReadTableUtil.GetWingUpgradeResId2", m_WingGradeNum).value_or(0);
    if (!HasBundle(key))
    {
        return;
    }
    LoadForModel(key,
                 [](RoleModel& model, int32_t, Asset& asset)
                 {
                     ReleaseWrapper(model.m_WingUpgradeEffectOnWing1);
                     ReleaseWrapper(model.m_WingUpgradeEffectOnWing2);
                     model.m_WingUpgradeEffectOnWing1 = InstanceOf(asset);
                     model.m_WingUpgradeEffectOnWing2 = InstanceOf(asset);
                     // The wing is looked up again here instead of being captured with the
                     // request, since it may have been taken off while the effect was loading.
                     SceneObject* wing = GoOf(model.m_WingObj);
                     if (wing == nullptr)
                     {
                         return;
                     }
                     // Builds the default node paths from the wing's resource id: for id 5210 both
                     // begin with "wing_5210", followed by the suffix of each node. A bone row for
                     // the same id can override them.
                     const std::string root = "wing_" + std::to_string(model.m_WingResId);
                     std::string node1 = root + RoleDefine::WING_MODEL_GRADE_NODE1;
                     std::string node2 = root + RoleDefine::WING_MODEL_GRADE_NODE2;
                     if (const auto bones = ModelBoneConfigDataPool::Instance().Get(model.m_WingResId))
                     {
                         for (const auto& entry : bones->BoneData)
                         {
                             if (entry == nullptr)
                             {
                                 continue;
                             }
                             if (entry->BoneType == eModelBoneType::R_Hand)
                             {
                                 node2 = entry->NodePath;
                                 break;
                             }
                             if (entry->BoneType == eModelBoneType::L_Hand)
                             {
                                 node1 = entry->NodePath;
                                 break;
                             }
                         }
                     }
                     for (const auto& [effect, path] : {std::pair{&model.m_WingUpgradeEffectOnWing1, &node1},
                                                        std::pair{&model.m_WingUpgradeEffectOnWing2, &node2}})
                     {
                         SceneObject* go = GoOf(*effect);
                         if (go == nullptr)
                         {
                             continue;
                         }
                         // An effect whose node is not found is not hung anywhere, but it still
                         // gets the role layer below.
                         if (SceneObject* at = RoleModelParts::NodeAt(wing, *path))
                         {
                             RoleModelParts::Hang(go, at, RoleLayer);
                         }
                         RoleUtility::SetLayerBelow(go, RoleLayer);
                     }
                 });
}

// ---- marriage cars ----------------------------------------------------------------------------------

const RoleModel::MarryCarOffsets& RoleModel::MarryCarOffsetData()
{
    // The table is built on the first call and kept for later ones, so config values are read
    // once.
    if (MARRY_CAR_OFFSET_DATA.has_value())
    {
        return *MARRY_CAR_OFFSET_DATA;
    }
    MARRY_CAR_OFFSET_DATA.emplace();
    for (int i = 0; i < MarryCarCount; ++i)
    {
        auto& row = (*MARRY_CAR_OFFSET_DATA)[static_cast<std::size_t>(i)];
        // Every facing starts at zero before the config is looked at, so a missing row, a short
        // value or an unreadable number leaves no offset instead of an undefined one.
        row.fill(Vector3{0.0f, 0.0f, 0.0f});
        const auto config =
            GameGlobalConfigDataPool::Instance().Get("MarryCar" + std::to_string(MarryCarFirstModel + i));
        if (config == nullptr)
        {
            continue;
        }
        const std::vector<std::string> parts = RoleModelParts::SplitKeep(config->Value, ',');
        if (parts.size() < static_cast<std::size_t>(kMarryCarParts))
        {
            continue;
        }
        for (int j = 0; j < kMarryCarParts; ++j)
        {
            float value = 0.0f;
            if (!Platform::Runtime::TryParse(parts[static_cast<std::size_t>(j)], value))
            {
                continue;
            }
            // The numbers come in x,z pairs, one pair per facing. Index 4 gives facing 2 and x,
            // index 5 facing 2 and z; y stays 0.
            Vector3& offset = row[static_cast<std::size_t>(j / 2)];
            (j % 2 == 0 ? offset.x : offset.z) = value;
        }
    }
    return *MARRY_CAR_OFFSET_DATA;
}

void RoleModel::ApplyMarryCarOffset()
{
    // Turns the model id into a row of the offset table. The first car model gives row 0, and a
    // model outside the MarryCarCount ids from there is no car and is left alone.
    const int row = ModelID() - MarryCarFirstModel;
    if (IsDestroy() || row < 0 || row >= MarryCarCount)
    {
        return;
    }
    const auto dir = static_cast<int>(m_CurrentDir);
    const MarryCarOffsets& offsets = MarryCarOffsetData();
    SceneObject* go = GoOf(m_GameObj);
    if (dir < 0 || dir >= 8 || go == nullptr)
    {
        return;
    }
    const Vector3 offset = offsets[static_cast<std::size_t>(row)][static_cast<std::size_t>(dir)];
    // The offset goes to the direct children, not to the model object, whose own position stays
    // untouched. It replaces the children's local position instead of adding to it, so repeated
    // calls for one facing do not build up.
    for (std::size_t i = 0; i < go->ChildCount(); ++i)
    {
        go->Child(i)->GetTransform().SetLocalPosition(offset);
    }
}

} // namespace CorvaGame
