// The role preview's particle effects by effect id and count, and the node switches for effect display.

#include "framework/gui/controls/GUIRawImageChild.h"

#include <algorithm>

#include "framework/base/ClassStatic.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "framework/model/ModelTemplate.h"
#include "framework/resource/Asset.h"
#include "framework/resource/ResourceModule.h"
#include "framework/utility/ObjectUtility.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"

namespace CorvaFramework
{

using Platform::Engine::SceneObject;

namespace
{

// A type of its own, so that ClassStatic has something distinct to key the effect counter by.
struct EffectCounter
{
    uint64_t value = 0;
};

// Keeps empty parts and returns at least one: "a;;b" gives "a", "" and "b", and an empty text
// gives one empty part. Callers rely on this when they take the first part without a test.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true)
    {
        const auto end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
        {
            return parts;
        }
        start = end + 1;
    }
}

// Four comma-separated decimal numbers r,g,b,a; transparent black otherwise.
Platform::Engine::Color ColourOf(const std::string& text)
{
    const auto parts = Split(text, ',');
    float channel[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // "1,0.5,0,1" gives an opaque orange, while "1,0.5,0" has three parts and gives transparent
    // black. One channel that does not parse discards the other three too.
    if (parts.size() != 4)
    {
        return Platform::Engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    for (std::size_t i = 0; i < 4; ++i)
    {
        if (!Platform::Runtime::TryParse(parts[i], channel[i]))
        {
            return Platform::Engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
        }
    }
    return Platform::Engine::Color(channel[0], channel[1], channel[2], channel[3]);
}

// Depth first, the root included.
SceneObject* FindByName(SceneObject* go, const std::string& name)
{
    if (go == nullptr || go->Name() == name)
    {
        return go;
    }
    for (std::size_t i = 0; i < go->ChildCount(); ++i)
    {
        if (SceneObject* found = FindByName(go->Child(i), name))
        {
            return found;
        }
    }
    return nullptr;
}

// Parents come before their children, and siblings in child order. This order matters, because
// OnRoleEffectArrived matches colours to particle systems by position.
void CollectParticles(SceneObject* go, std::vector<Platform::Engine::ParticleSystem*>& out)
{
    for (auto* particle : go->GetComponents<Platform::Engine::ParticleSystem>())
    {
        out.push_back(particle);
    }
    for (std::size_t i = 0; i < go->ChildCount(); ++i)
    {
        CollectParticles(go->Child(i), out);
    }
}

} // namespace

// Returns a reference so that the caller increments the counter itself. It starts at 0 and is
// raised before use, so the first instance id is 1 and 0 is free to mean failure.
uint64_t& GUIRawImageChild::ROLE_EFFECT_ID()
{
    return ClassStatic<EffectCounter>().value;
}

// Holds at most one entry per key: a known key changes its value in place and keeps its position,
// a new one goes to the end.
void GUIRawImageChild::UpdateEffectLst(int64_t key, bool value)
{
    const auto found =
        std::find_if(m_Effects.begin(), m_Effects.end(), [key](const auto& e) { return e.first == key; });
    if (found != m_Effects.end())
    {
        found->second = value;
    }
    else
    {
        m_Effects.emplace_back(key, value);
    }
}

void GUIRawImageChild::UpdateRoleParticleEffect(const std::string& _EffectDatas)
{
    // An empty text changes nothing; it does not remove the effects. To remove one, leave it out
    // of a text that is not empty or give it a count of 0.
    if (_EffectDatas.empty())
    {
        return;
    }
    std::vector<std::pair<uint64_t, int32_t>> wanted;
    for (const std::string& item : Split(_EffectDatas, ';'))
    {
        if (item.empty())
        {
            continue;
        }
        const auto parts = Split(item, ',');
        uint64_t id = 0;
        int32_t count = 0;
        int64_t signedId = 0;
        // The text has the form "id,count;id,count". An item that does not fit is skipped without
        // stopping the rest.
        if (parts.size() != 2 || !Platform::Runtime::TryParse(parts[0], signedId) ||
            !Platform::Runtime::TryParse(parts[1], count))
        {
            continue;
        }
        // The id is parsed as signed and its 64 bits are then taken as unsigned, so -1 would
        // become 18446744073709551615.
        id = static_cast<uint64_t>(signedId);
        const auto known =
            std::find_if(wanted.begin(), wanted.end(), [id](const auto& entry) { return entry.first == id; });
        // For an id listed twice the last count wins: "5,2;5,1" asks for one instance of effect 5,
        // not three.
        if (known != wanted.end())
        {
            known->second = count;
        }
        else
        {
            wanted.emplace_back(id, count);
        }
    }
    // Snapshot: removals change the lists while this walks them.
    const auto held = m_ParticleIDMap;
    for (const auto& [id, instances] : held)
    {
        if (std::none_of(wanted.begin(), wanted.end(),
                         [id = id](const auto& entry) { return entry.first == id; }))
        {
            for (std::size_t i = 0; i < instances.size(); ++i)
            {
                CreateParticleRoleEffect(id, false);
            }
        }
    }
    for (const auto& [id, count] : wanted)
    {
        const auto found = std::find_if(m_ParticleIDMap.begin(), m_ParticleIDMap.end(),
                                        [id = id](const auto& entry) { return entry.first == id; });
        const int64_t have = found != m_ParticleIDMap.end() ? static_cast<int64_t>(found->second.size()) : 0;
        // With three instances held and "5,1" wanted the difference is -2, so the loop makes two
        // removals. With none held and "5,2" it makes two additions.
        const int64_t difference = static_cast<int64_t>(count) - have;
        for (int64_t i = 0; i < std::abs(difference); ++i)
        {
            CreateParticleRoleEffect(id, difference > 0);
        }
    }
}

uint64_t GUIRawImageChild::CreateParticleRoleEffect(uint64_t _ID, bool _IsAdd)
{
    auto found = std::find_if(m_ParticleIDMap.begin(), m_ParticleIDMap.end(),
                              [_ID](const auto& entry) { return entry.first == _ID; });
    uint64_t instance = 0;
    if (_IsAdd)
    {
        // Every addition gets an id of its own, so that several instances of one effect can be
        // loaded and deleted separately.
        instance = ++ROLE_EFFECT_ID();
        if (found == m_ParticleIDMap.end())
        {
            m_ParticleIDMap.emplace_back(_ID, std::vector<uint64_t>());
            found = std::prev(m_ParticleIDMap.end());
        }
        found->second.push_back(instance);
    }
    else
    {
        if (found == m_ParticleIDMap.end() || found->second.empty())
        {
            CDebug::Log("特效删除失败，当前队列中没有此ID的特效：{0}", _ID);
            return 0;
        }
        // The newest instance goes first. The entry stays in the map when its list runs empty,
        // which is why the test above also looks for an empty list.
        instance = found->second.back();
        found->second.pop_back();
    }
    // Before the preview is initialised only the record changes. LoadAllRoleEffect loads what is
    // recorded later.
    if (IsInitialize())
    {
        if (_IsAdd)
        {
            OnLoadParticleEffect(_ID, instance);
        }
        else
        {
            DelRoleEffect(instance);
        }
    }
    return instance;
}

std::string GUIRawImageChild::DefaultEffectNode() const
{
    // Only direct children of the model are compared. The answer "/" stands for the model itself,
    // and both ApplySwitch and OnRoleEffectArrived read it that way.
    if (!IsInitialize())
    {
        return MODEL_DEFAULT_ROOT_NAME;
    }
    SceneObject* model = ModelGo();
    for (std::size_t i = 0; model != nullptr && i < model->ChildCount(); ++i)
    {
        if (model->Child(i)->Name() == MODEL_DEFAULT_ROOT_NAME)
        {
            return MODEL_DEFAULT_ROOT_NAME;
        }
    }
    return "/";
}

void GUIRawImageChild::OnLoadParticleEffect(uint64_t id, uint64_t instance)
{
    int32_t key = 0;
    std::string parameter;
    if (const auto row = ParticleCfgDataPool::Instance().Get(id))
    {
        // With a table row, the material text holds the node path and, after semicolons, the start
        // colours. OnRoleEffectArrived takes it apart.
        key = row->ResKey;
        parameter = row->Material;
    }
    else
    {
        // Without a row the lower 32 bits of the id are the resource key: 4294967301, which is
        // 2^32 + 5, gives key 5.
        key = static_cast<int32_t>(static_cast<uint32_t>(id & 0xFFFFFFFFu));
        if (ModelBoneConfigDataPool::Instance().Get(m_LastModelId))
        {
            parameter = Spine1Path(false);
            if (parameter.empty())
            {
                // Recorded, never loaded.
                return;
            }
        }
        else
        {
            parameter = DefaultEffectNode();
        }
    }
    // Both records are made before the load, because the arrival finds its instance through the
    // first. The null object in the second marks the instance as requested, so that
    // LoadAllRoleEffect does not ask again.
    m_EffectDataCache[key].emplace_back(instance, parameter);
    m_EffectObjs[instance] = nullptr;
    ResourceModule* resources = Modules::Resource();
    if (resources == nullptr)
    {
        return;
    }
    const std::weak_ptr<GUIRawImageChild> weak = Self();
    resources->Load(
        key,
        [weak](int32_t resKey, Asset& asset)
        {
            if (const auto child = weak.lock())
            {
                child->OnRoleEffectArrived(resKey, asset);
            }
        },
        CacheType::Normal, {}, false);
}

void GUIRawImageChild::OnRoleEffectArrived(int32_t key, const Asset& asset)
{
    const auto waiting = m_EffectDataCache.find(key);
    if (waiting == m_EffectDataCache.end() || waiting->second.empty() || IsDestroy() || !Prefab())
    {
        return;
    }
    // Instances waiting for the same key get the same asset, so it does not matter which arrival
    // serves which. With 7 and 8 waiting, the first arrival serves 8. If 7 is deleted meanwhile,
    // the second finds an empty list and returns.
    const auto [instance, parameter] = waiting->second.back();
    waiting->second.pop_back();
    const auto parts = Split(parameter, ';');
    EngineAsset source;
    SceneObject* made = ModelTemplate::Instantiate(asset, source);
    // A failed load still gets its wrapper, around a new empty object: the instance counts as loaded
    // and is not asked for again at every later arrival. A made one is given back to the resource
    // module when destroyed.
    auto effect = made != nullptr ? CGameObject::Create(std::to_string(key), made, true, true, false)
                                  : CGameObject::Create(std::to_string(key), nullptr, true, false, false);
    if (source)
    {
        effect->SetResAsset(std::move(source));
    }
    SceneObject* go = effect->Go();
    m_EffectObjs[instance] = effect;
    const int32_t layer = static_cast<int32_t>(Layer());
    effect->Layer(layer);
    effect->DontDestroyOnLoad();
    if (parts.size() > 1)
    {
        std::vector<Platform::Engine::ParticleSystem*> particles;
        CollectParticles(go, particles);
        // Part 0 is the path, so particle system i takes part i + 1. Systems without a colour keep
        // their own, and surplus colours are ignored.
        for (std::size_t i = 0; i + 1 < parts.size() && i < particles.size(); ++i)
        {
            particles[i]->main().startColor = Platform::Engine::MinMaxGradient(ColourOf(parts[i + 1]));
        }
    }
    SceneObject* model = ModelGo();
    const std::string& path = parts.front();
    SceneObject* node = path == "/" ? model : (path.empty() ? nullptr : model->FindChild(path));
    // A path that leads nowhere is tried as a plain name anywhere in the model. If that fails too,
    // the effect exists but stays unattached.
    if (node == nullptr)
    {
        node = FindByName(model, path);
    }
    if (node == nullptr)
    {
        return;
    }
    Platform::Engine::Transform& transform = go->GetTransform();
    transform.SetParent(&node->GetTransform(), false);
    transform.SetLocalPosition({0.0f, 0.0f, 0.0f});
    transform.SetLocalRotation(Platform::Engine::Quaternion::identity());
    transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    ObjectUtility::SetChildLayer(&transform, layer);
}

// Serves finished and pending instances alike: a null object means that the load is still under
// way, and then only the records are removed.
void GUIRawImageChild::DelRoleEffect(uint64_t instance)
{
    const auto found = m_EffectObjs.find(instance);
    if (found == m_EffectObjs.end())
    {
        return;
    }
    if (found->second)
    {
        found->second->Destroy();
    }
    m_EffectObjs.erase(found);
    // A load still on its way serves nobody now.
    for (auto& [key, pairs] : m_EffectDataCache)
    {
        (void)key;
        std::erase_if(pairs, [instance](const auto& pair) { return pair.first == instance; });
    }
}

void GUIRawImageChild::DelAllEffects()
{
    for (auto it = m_EffectObjs.begin(); it != m_EffectObjs.end();)
    {
        // Entries still loading are kept, since their arrival will fill them. The finished ones
        // lose their entry, so the next LoadAllRoleEffect loads them again.
        if (it->second)
        {
            it->second->Destroy();
            it = m_EffectObjs.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

void GUIRawImageChild::LoadAllRoleEffect()
{
    const auto held = m_ParticleIDMap;
    for (const auto& [id, instances] : held)
    {
        for (const uint64_t instance : instances)
        {
            // Having an entry counts as loaded or requested, even if its object is null, so
            // repeated calls do not load an instance twice.
            if (m_EffectObjs.count(instance) == 0)
            {
                OnLoadParticleEffect(id, instance);
            }
        }
    }
}

void GUIRawImageChild::ApplySwitch(const std::string& nodePath, bool isShow, const std::string& param)
{
    SceneObject* model = ModelGo();
    SceneObject* node = model == nullptr ? nullptr : nodePath == "/" ? model : model->FindChild(nodePath);
    if (node == nullptr)
    {
        return;
    }
    const auto names = Split(param, ',');
    // At the default root or "/", the parameter names the children to switch, and they get the
    // opposite of isShow. At other nodes it names the children to leave alone, and the rest get
    // isShow. So "/" with false and "a,b" turns a and b on, while another node with false turns
    // off all but a and b.
    const bool named = nodePath == MODEL_DEFAULT_ROOT_NAME || nodePath == "/";
    if (named && param.empty())
    {
        return;
    }
    for (std::size_t i = 0; i < node->ChildCount(); ++i)
    {
        SceneObject* child = node->Child(i);
        const bool listed = std::find(names.begin(), names.end(), child->Name()) != names.end();
        if (named && listed)
        {
            child->SetActive(!isShow);
        }
        else if (!named && !listed)
        {
            child->SetActive(isShow);
        }
    }
}

void GUIRawImageChild::SetRoleParticleEffectVisible(const std::string& nodePath, bool isShow,
                                                    const std::string& param)
{
    // The path is settled before it is used as key, so an empty argument and the same path written
    // out share one entry.
    std::string path = nodePath.empty() ? Spine1Path(false) : nodePath;
    if (path.empty())
    {
        path = DefaultEffectNode();
    }
    if (IsInitialize())
    {
        ApplySwitch(path, isShow, param);
    }
    // Recorded even when it was just applied, because a model that arrives later starts with its
    // own node states. Only the latest setting per path is kept.
    const auto found = std::find_if(m_EffectSwitchData.begin(), m_EffectSwitchData.end(),
                                    [&path](const auto& entry) { return entry.first == path; });
    if (found != m_EffectSwitchData.end())
    {
        found->second = {isShow, param};
    }
    else
    {
        m_EffectSwitchData.emplace_back(path, std::pair{isShow, param});
    }
}

void GUIRawImageChild::OnSetRoleEffectVisible()
{
    if (!IsInitialize())
    {
        return;
    }
    const auto switches = m_EffectSwitchData;
    for (const auto& [path, entry] : switches)
    {
        ApplySwitch(path, entry.first, entry.second);
    }
}

// Brings a newly arrived model up to the recorded state. Switches affect only children present
// when they run, so they are replayed at each arrival.
void GUIRawImageChild::AfterArrival()
{
    LoadAllRoleEffect();
    OnSetRoleEffectVisible();
}

void GUIRawImageChild::AfterOtherArrival()
{
    // Only onto a model: an effect loaded before the model would be dropped on arrival yet counted as
    // loaded, so the model's own arrival would never load it again.
    if (Prefab())
    {
        AfterArrival();
    }
}

} // namespace CorvaFramework
