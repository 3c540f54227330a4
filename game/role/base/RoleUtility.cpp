/*
 * Turns role, item and model ids into table results and works on the scene objects of weapons.
 * GetEquipModelId is the common key: an item on a role template gives a model id, and that id
 * selects the weapon rows which name each part's resource, bone and movement column. TakeWeapon
 * requests the parts from the model pool and hands over the finished list in a callback. The
 * caller keeps that list and the request ids and passes them back to animate, cancel or destroy,
 * since nothing is remembered between calls.
 */
#include "game/role/base/RoleUtility.h"

#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/lua/LuaModule.h"
#include "framework/model/CGameObject.h"
#include "framework/model/ModelObject.h"
#include "framework/model/ModelPool.h"
#include "platform/engine/Animation.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/CustomInfoData.h"
#include "tables/items.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"

#include <cstdio>
#include <limits>

namespace CorvaGame
{

// The id must be in both the item table and the equipment table. Roles are tried in column order,
// and a Role1 of 0 makes Model1 the default for templates no column names. With Role1 = 0 and
// Role2 = 5, template 5 gets Model2 and template 7 gets Model1.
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
        model = row->Model1;
    }
    else
    {
        static CorvaFramework::ReceivedValueLine s_noModel;
        s_noModel.Warning("roleTemplateId:{0}at Euqip:{1} is no model", roleTemplateId, itemId);
        return 0;
    }
    // The column is wider than the result, so a bare cast would wrap: 65537 would come out as 1,
    // the id of some other model.
    if (model > std::numeric_limits<uint16_t>::max())
    {
        // A table value the 16-bit model ids cannot hold.
        static CorvaFramework::ReceivedValueLine s_outOfRange;
        s_outOfRange.Warning("Equipment model {0} of item {1} is out of range", model, itemId);
        return 0;
    }
    return static_cast<uint16_t>(model);
}

float RoleUtility::CalculateMoveSpeed(int32_t speed)
{
    // Answers zero before the division below and gives 1 / 0.16 = 6.25 tiles, the same as speed
    // 100.
    if (speed == 0)
    {
        return 1.0f / GRID_SIZE_DISTANCE;
    }
    // Reduces to speed / 100 world units, then divides by the tile edge: speed 200 gives 2 / 0.16
    // = 12.5 tiles per second.
    return (100.0f / (10000.0f / static_cast<float>(speed))) / GRID_SIZE_DISTANCE;
}

// No value means the model has no avatar row; an empty vector means it has one, but neither its
// own animation row nor row 0 gave an entry. Callers have to tell the two apart.
std::optional<std::vector<std::pair<eRoleMovement, int32_t>>>
RoleUtility::GetRoleMovementResKeyForModelEx(int32_t modelId)
{
    if (!AvatarModelConfigDataPool::Instance().Has(modelId))
    {
        return std::nullopt;
    }
    std::vector<std::pair<eRoleMovement, int32_t>> keys;
    const auto collect = [&keys](int32_t id)
    {
        if (const auto row = RoleAnimConfigDataPool::Instance().Get(id))
        {
            for (const auto& anim : row->AnimData)
            {
                if (anim != nullptr)
                {
                    keys.emplace_back(anim->MovementType, anim->ResKey);
                }
            }
        }
    };
    collect(modelId);
    // Tests the collected keys, not the row, so a row whose entries are all null falls back to
    // model 0 as well. The fallback replaces the whole set; single missing movements are not
    // filled in.
    if (keys.empty())
    {
        collect(0);
    }
    return keys;
}

std::optional<std::vector<int32_t>> RoleUtility::GetRoleMovementResKeyForModel(int32_t modelId)
{
    // Keeps the table order and any duplicate keys, as only the movement half of each pair is
    // dropped.
    auto pairs = GetRoleMovementResKeyForModelEx(modelId);
    if (!pairs)
    {
        return std::nullopt;
    }
    std::vector<int32_t> keys;
    keys.reserve(pairs->size());
    for (const auto& entry : *pairs)
    {
        keys.push_back(entry.second);
    }
    return keys;
}

bool RoleUtility::ParseCustomInfo(std::span<const uint8_t> bytes, uint16_t length,
                                  Platform::Runtime::OrderedDictionary<std::string, int32_t>& ints,
                                  Platform::Runtime::OrderedDictionary<std::string, std::string>& texts)
{
    NetworkProtocol::CustomInfoData data;
    const bool read = NetworkProtocol::CustomInfoData::Parse(bytes, length, data);
    // Both maps are replaced whatever the result, so entries the caller had in them do not survive
    // a failed read.
    ints = std::move(data.Ints);
    texts = std::move(data.Texts);
    return read;
}

eRoleMovement RoleUtility::TransformMovement(int index, eRoleMovement movement)
{
    if (index != 0 && index != 1)
    {
        return movement;
    }
    const RoleMovementWeaponChoiceDataPool& choices = RoleMovementWeaponChoiceDataPool::Instance();
    // Rows are scanned in order and the first match wins. With a row of Weapon1 = 5 and Weapon2 =
    // 30, index 1 turns movement 5 into 30, while movement 30 finds no match in that row's first
    // column and goes on to the next row.
    for (int32_t i = 0; i < choices.Count(); ++i)
    {
        const auto row = choices.Get(i);
        if (row == nullptr)
        {
            continue;
        }
        // The two columns sit in an array so that `1 - index` names the other weapon's column;
        // this is why any index but 0 and 1 is turned away above.
        const eRoleMovement pair[2] = {row->Weapon1, row->Weapon2};
        if (pair[1 - index] == movement)
        {
            return pair[index];
        }
    }
    return movement;
}

std::optional<int32_t> RoleUtility::ReadTableInt(const std::string& function, int32_t clothId)
{
    CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
    if (lua == nullptr)
    {
        return std::nullopt;
    }
    const CorvaFramework::LuaModule::Args args{Platform::Runtime::Boxed(clothId)};
    int32_t value = 0;
    // The script's answer is fetched as text and parsed here, so an answer that is not a number
    // ends as no value instead of a made-up 0.
    if (!Platform::Runtime::TryParse(lua->CallFunctionAndReturn<std::string>(function, &args), value))
    {
        return std::nullopt;
    }
    return value;
}

// ---- weapons ----------------------------------------------------------------------------------------

namespace
{

using CorvaFramework::CGameObject;
using Platform::Engine::Transform;

constexpr int32_t kRoleLayer = 20;

// Gives no value for text that is not an integer, which keeps a real 0 distinct from a failed
// parse.
std::optional<int32_t> IntOf(const std::string& text)
{
    int32_t value = 0;
    if (text.empty() || !Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}

// TakeWeapon and SetWeaponAnimation both get their rows here, so the same role and item lead both
// to the same rows.
std::vector<std::shared_ptr<Weapon>> WeaponRowsOf(uint16_t roleModelId, uint16_t weaponItemId)
{
    return WeaponDataPool::Instance().GetByKey1(RoleUtility::GetEquipModelId(roleModelId, weaponItemId));
}

// What the parts of one role-less weapon collect until the last arrives.
struct PendingWeapon
{
    RoleUtility::WeaponList list;
    std::size_t parts = 0;
    std::function<void(const RoleUtility::WeaponList&)> callback;
    std::array<Platform::Engine::ObjectRef<Platform::Engine::SceneObject>, RoleUtility::BoneCount> bones;
};

} // namespace

void RoleUtility::SetLayerBelow(Platform::Engine::SceneObject* go, int32_t layer)
{
    if (go == nullptr)
    {
        return;
    }
    // Sets the object before its children and recurses through the whole subtree, inactive or not,
    // as no state is tested.
    go->SetLayer(layer);
    for (std::size_t i = 0; i < go->ChildCount(); ++i)
    {
        SetLayerBelow(go->Child(i), layer);
    }
}

std::string RoleUtility::WithoutClone(std::string name)
{
    static constexpr std::string_view clone = "(Clone)";
    // Searches from the start after each removal, so a mark formed by joining the remains goes
    // too: "(Clo(Clone)ne)" becomes "(Clone)" and then an empty string. Each pass shortens the
    // name, which ends the loop.
    for (auto at = name.find(clone); at != std::string::npos; at = name.find(clone))
    {
        name.erase(at, clone.size());
    }
    return name;
}

bool RoleUtility::IsMovementChildName(const std::string& name)
{
    const std::optional<int32_t> n = IntOf(name);
    return n.has_value() && *n >= -1 && *n <= 90;
}

eRoleMovement RoleUtility::TransformMovement(uint16_t roleModelId, uint16_t weaponItemId,
                                             eRoleMovement movement)
{
    // Only the column index of one weapon row is needed here; without a row the movement passes
    // through unchanged.
    const auto row = WeaponDataPool::Instance().GetOnce(GetEquipModelId(roleModelId, weaponItemId));
    return row == nullptr ? movement : TransformMovement(row->Index, movement);
}

std::array<Transform*, RoleUtility::BoneCount> RoleUtility::GetBonesTranforms(const CGameObject& model,
                                                                              int32_t roleModelId)
{
    std::array<Transform*, BoneCount> bones{};
    auto row = ModelBoneConfigDataPool::Instance().Get(roleModelId);
    if (row == nullptr)
    {
        row = ModelBoneConfigDataPool::Instance().Get(0);
    }
    if (row == nullptr)
    {
        return bones;
    }
    // A slot is written only when its path is found, so a later entry of the same bone type
    // replaces an earlier one only if its own node exists. The result has null slots that callers
    // must test.
    for (const auto& bone : row->BoneData)
    {
        // A null entry becomes -1 and fails the same range test that keeps unknown bone types out
        // of the array.
        const int type = bone != nullptr ? static_cast<int>(bone->BoneType) : -1;
        if (type < 0 || type >= static_cast<int>(BoneCount) || bone->NodePath.empty())
        {
            continue;
        }
        if (Transform* node = model.FindChild(bone->NodePath))
        {
            bones[static_cast<std::size_t>(type)] = node;
        }
    }
    return bones;
}

bool RoleUtility::TakeWeapon(const std::shared_ptr<CGameObject>& model, uint16_t roleModelId,
                             uint16_t weaponItemId, std::function<void(const WeaponList&)> callback,
                             uint64_t& id1, uint64_t& id2)
{
    // Cleared before the early return, so ids left from an earlier request cannot be mistaken for
    // this one's.
    id1 = 0;
    id2 = 0;
    const auto rows = WeaponRowsOf(roleModelId, weaponItemId);
    if (rows.empty())
    {
        return false;
    }
    auto pending = std::make_shared<PendingWeapon>();
    pending->parts = rows.size();
    pending->callback = std::move(callback);
    // Bones are looked up once, before any part is requested, and kept as object references that
    // each callback reads on arrival. Without a model the slots stay empty and the parts get no
    // parent.
    if (model != nullptr)
    {
        const auto bones = GetBonesTranforms(*model, roleModelId);
        for (std::size_t i = 0; i < BoneCount; ++i)
        {
            pending->bones[i] = bones[i] != nullptr ? &bones[i]->GetSceneObject() : nullptr;
        }
    }
    for (const auto& row : rows)
    {
        if (row == nullptr)
        {
            continue;
        }
        const int32_t resKey = row->ResKey;
        const int bone = static_cast<int>(row->BoneType);
        const uint64_t id = CorvaFramework::ModelPool::Create(
            resKey, true,
            [pending, resKey, bone](int32_t key, Platform::Engine::SceneObject* go, uint64_t)
            {
                if (key != resKey || go == nullptr)
                {
                    return;
                }
                // A model-pool object: destroying the wrapper gives it back to the pool.
                auto wrapper = CGameObject::Create(WithoutClone(go->Name()), go, false, false, true);
                Platform::Engine::SceneObject* node =
                    bone >= 0 && bone < static_cast<int>(BoneCount)
                        ? pending->bones[static_cast<std::size_t>(bone)].Get()
                        : nullptr;
                // The parent comes first, so the local values below place the part exactly on its
                // bone; a null node means no parent.
                wrapper->SetTransformParent(node != nullptr ? &node->GetTransform() : nullptr);
                wrapper->Layer(kRoleLayer);
                wrapper->LocalPosition({0.0f, 0.0f, 0.0f});
                wrapper->LocalRotation(Platform::Engine::Quaternion::identity());
                wrapper->LocalScale({1.0f, 1.0f, 1.0f});
                wrapper->ResKey(key);
                pending->list.push_back(wrapper);
                // Parts are counted as they arrive, and the one that completes the count triggers
                // the callback. With two rows the first arrival only joins the list and the second
                // delivers both.
                if (pending->list.size() == pending->parts && pending->callback)
                {
                    pending->callback(pending->list);
                }
            },
            nullptr, 3, CacheType::Normal, false, 60.0f);
        // The first two nonzero request ids go out to the caller, for CancelCreateWeapon.
        if (id1 == 0)
        {
            id1 = id;
        }
        else if (id2 == 0)
        {
            id2 = id;
        }
    }
    return true;
}

void RoleUtility::CancelCreateWeapon(uint64_t id1, uint64_t id2)
{
    // Ids are passed on as they stand, including a 0 that TakeWeapon left in an unused slot.
    CorvaFramework::ModelPool::CancelCreate(id1);
    CorvaFramework::ModelPool::CancelCreate(id2);
}

void RoleUtility::DestoryWeapon(const WeaponList* list)
{
    if (list == nullptr)
    {
        return;
    }
    // The list is const and keeps its pointers, so the caller must drop it afterwards and not use
    // the wrappers again.
    for (const auto& wrapper : *list)
    {
        if (wrapper != nullptr)
        {
            wrapper->Destroy();
        }
    }
}

void RoleUtility::SetWeaponAnimation(const WeaponList& list, uint16_t roleModelId, uint16_t weaponItemId,
                                     eRoleMovement movement)
{
    if (weaponItemId == 0 || list.empty())
    {
        return;
    }
    const auto rows = WeaponRowsOf(roleModelId, weaponItemId);
    // Rows and parts are paired by position below, so lists of different length are left alone
    // instead of being indexed past their end.
    if (rows.empty() || rows.size() != list.size())
    {
        return;
    }
    // Plain decimal without padding, such as "5": SwitchWeaponChild compares child names as text,
    // while PlayWeaponAnimation pads the number itself.
    const std::string clip = std::to_string(static_cast<int32_t>(movement));
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        if (rows[i] != nullptr && list[i] != nullptr)
        {
            PlayWeaponAnimation(rows[i]->Index, clip, list[i]->GetTransform());
            SwitchWeaponChild(clip, list[i]->GetTransform());
        }
    }
}

void RoleUtility::PlayWeaponAnimation(int index, const std::string& clipName, Transform* weapon)
{
    if (clipName.empty() || weapon == nullptr)
    {
        return;
    }
    const std::optional<int32_t> number = IntOf(clipName);
    if (!number.has_value())
    {
        CorvaFramework::CDebug::Log("clipName:" + clipName + " is error");
        return;
    }
    const int32_t mapped =
        static_cast<int32_t>(TransformMovement(index, static_cast<eRoleMovement>(*number)));
    // "D2" as the runtime writes it: -1 is "-01".
    const std::string name = Platform::Runtime::ToString(mapped, "D2");
    auto* animation = weapon->GetSceneObject().GetComponent<Platform::Engine::Animation>();
    Platform::Engine::AnimationState* state = animation != nullptr ? animation->GetState(name) : nullptr;
    if (state == nullptr)
    {
        return;
    }
    // These movements have to repeat: a clip not set to loop is switched to looping and logged.
    // The clip also becomes the component's own clip. Other movements keep the wrap mode they
    // have.
    if (mapped == 0 || mapped == 1 || mapped == 13 || mapped == 14)
    {
        if (state->EffectiveWrapMode() != Platform::Engine::WrapMode::Loop)
        {
            state->wrapMode = Platform::Engine::WrapMode::Loop;
            CorvaFramework::CDebug::Log(std::string("Idle is not loop:") + name);
        }
        animation->SetClip(state->Clip());
    }
    state->speed = 1.1f;
    // The fade length follows from the speed: (1.1 - 1.0) * 0.3 is about 0.03 seconds, almost a
    // cut. Only states on the same layer are stopped.
    animation->CrossFade(name, (state->speed - 1.0f) * 0.3f, Platform::Engine::PlayMode::StopSameLayer);
}

void RoleUtility::PlayWeaponAnimation(int index, const std::string& clipName,
                                      const std::vector<std::shared_ptr<CorvaFramework::ModelObject>>& models)
{
    for (const auto& model : models)
    {
        if (model != nullptr)
        {
            PlayWeaponAnimation(index, clipName, model->transform());
        }
    }
}

void RoleUtility::SwitchWeaponChild(const std::string& clipName, Transform* weapon)
{
    if (weapon == nullptr || !IsMovementChildName(clipName))
    {
        return;
    }
    const auto has = [&](const std::string& name)
    {
        for (std::size_t i = 0; i < weapon->ChildCount(); ++i)
        {
            if (weapon->GetChild(i)->GetSceneObject().Name() == name)
            {
                return true;
            }
        }
        return false;
    };
    // Picks the exact name first, then "-1"; if neither child exists, nothing is changed and the
    // weapon keeps what it shows. With children "5", "-1" and "blade", clip "5" shows "5" and
    // hides "-1", clip "7" shows "-1" and hides "5", and "blade" is never touched.
    const std::string shown = has(clipName) ? clipName : (has("-1") ? "-1" : "");
    if (shown.empty())
    {
        return;
    }
    for (std::size_t i = 0; i < weapon->ChildCount(); ++i)
    {
        Platform::Engine::SceneObject& child = weapon->GetChild(i)->GetSceneObject();
        if (child.Name() == shown)
        {
            // Hiding asks only for an integer name, not the -1 to 90 range, so a child called
            // "100" is hidden as well.
            child.SetActive(true);
        }
        else if (IntOf(child.Name()).has_value())
        {
            child.SetActive(false);
        }
    }
}

} // namespace CorvaGame
