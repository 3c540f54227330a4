/*
 * Turns a stored asset key into a live engine object shown under a wrapper. Writing the key member
 * leads to the change handler, which parses the text and starts a load; the load's callback
 * instantiates the template, records the instance by its engine id and makes it the main object. A
 * request counter, raised by the key setter, the loader and Destroy, decides whether a late
 * callback still counts. Where an instance is given back, UnLoadResource runs before the main
 * object is cleared, since it needs the live engine object.
 */
#include "framework/model/PrefabCGameObject.h"

#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/model/ModelTemplate.h"
#include "framework/resource/ResourceModule.h"
#include "platform/runtime/NumberText.h"

#include <string_view>

namespace CorvaFramework
{

using Platform::Engine::Object;

std::shared_ptr<PrefabCGameObject> PrefabCGameObject::CreatePrefab(const std::string& key,
                                                                   const std::string& AssetKey,
                                                                   const std::shared_ptr<CGameObject>& parent)
{
    auto wrapper = std::make_shared<PrefabCGameObject>();
    wrapper->Initialization(key, nullptr, false, false, false);
    // The parent goes in before the asset key, so the layer taken from it is already set when
    // OnResoure copies Layer() to the instance. A null parent does not reach the destroy branch,
    // because the new wrapper holds none yet.
    wrapper->Parent(parent);
    wrapper->Key(key);
    wrapper->AssetKey(AssetKey);
    return wrapper;
}

void PrefabCGameObject::AssetKey(const std::string& value)
{
    // Whatever is still loading is stale from now on.
    ++m_LoadRequest;
    if (!AssetKey().empty())
    {
        if (auto main = MainGO())
        {
            // UnLoadResource finds the record by the engine object's id, so it must run while the
            // main wrapper still leads to that object.
            UnLoadResource(main->Go());
            MainGO(nullptr);
        }
    }
    SetMember(Member(ePrefabMember::assetKey), SValue::Ctor(value));
}

std::shared_ptr<CGameObject> PrefabCGameObject::MainGO() const
{
    return GetMember<CGameObject>(Member(ePrefabMember::go));
}

// Writing a non-null wrapper over another does not destroy the old one, which is why OnResoure
// clears the member before it sets a new one.
void PrefabCGameObject::MainGO(const std::shared_ptr<CGameObject>& value)
{
    if (!value)
    {
        if (auto main = MainGO())
        {
            main->Destroy();
        }
    }
    SetMember(Member(ePrefabMember::go), BoxObject(value));
}

std::shared_ptr<CGameObject> PrefabCGameObject::Parent() const
{
    return GetMember<CGameObject>(Member(ePrefabMember::parent));
}

void PrefabCGameObject::Parent(const std::shared_ptr<CGameObject>& value)
{
    // Only going from a parent to none destroys; writing none to a wrapper without a parent just
    // stores it.
    if (!value && Parent())
    {
        Destroy();
    }
    SetMember(Member(ePrefabMember::parent), BoxObject(value));
}

bool PrefabCGameObject::LoadResoure(int32_t name)
{
    ResourceModule* resources = Modules::Resource();
    if (resources == nullptr)
    {
        CDebug::LogError("PrefabCGameObject {0}: no resource module to load {1}", Key(), name);
        return false;
    }
    // A fresh number makes pending loads stale even when this is called directly. From 4, a key
    // write raises the counter to 5 and the load it starts takes 6, so only a callback carrying 6
    // passes the check below.
    const uint64_t request = ++m_LoadRequest;
    // The wrapper may be gone by the time the load finishes.
    std::weak_ptr<CGameObject> weak = weak_from_this();
    resources->Load(
        name,
        [weak, request](int32_t key, Asset& asset)
        {
            auto self = std::static_pointer_cast<PrefabCGameObject>(weak.lock());
            if (self && self->m_LoadRequest == request)
            {
                self->OnLoadResoure(key, asset);
            }
        },
        CacheType::Normal, {}, false);
    // True means the load was requested, not that an instance exists.
    return true;
}

void PrefabCGameObject::OnLoadResoure(int32_t name, Asset& asset)
{
    if (IsDestroy())
    {
        return;
    }
    EngineAsset instance;
    SceneObject* go = ModelTemplate::Instantiate(asset, instance);
    if (go == nullptr)
    {
        CDebug::LogError("PrefabCGameObject {0}: asset {1} holds no object template", Key(), name);
        return;
    }
    // Recorded before OnResoure runs, so that UnLoadResource can find the instance as soon as it
    // is shown.
    m_ResoureNames[go->GetInstanceID()] = Instance{name, instance};
    if (!IsDestroy())
    {
        OnResoure(name, go);
    }
}

void PrefabCGameObject::OnResoure(int32_t, SceneObject* resObject)
{
    // A result arriving while another instance shows replaces it, so two never show at once.
    if (auto shown = MainGO())
    {
        UnLoadResource(shown->Go());
        MainGO(nullptr);
    }
    MainGO(CGameObject::Create(Key(), resObject, false, false, false));
    auto main = MainGO();
    // Kept inactive while the layer and parent are set, so the instance becomes active only once
    // it is in place.
    main->Go()->SetActive(false);
    main->Layer(Layer());
    main->SetParent(shared_from_this());
    main->Go()->SetActive(true);
}

void PrefabCGameObject::UnLoadResource(SceneObject* obj)
{
    if (obj == nullptr)
    {
        return;
    }
    auto found = m_ResoureNames.find(obj->GetInstanceID());
    if (found == m_ResoureNames.end())
    {
        return;
    }
    // The asset is moved out first because erasing the entry ends its life. With the entry gone, a
    // second call for this object returns early instead of releasing twice.
    EngineAsset asset = std::move(found->second.asset);
    m_ResoureNames.erase(found);
    ModelTemplate::Release(nullptr, asset);
    Object::DestroyImmediate(obj);
}

void PrefabCGameObject::OnDestroy()
{
    if (auto main = MainGO())
    {
        UnLoadResource(main->Go());
        MainGO(nullptr);
    }
}

void PrefabCGameObject::Destroy()
{
    // Raised before the teardown, so a load still pending cannot put an instance into a destroyed
    // wrapper.
    ++m_LoadRequest;
    CGameObject::Destroy();
    for (auto& [id, instance] : m_ResoureNames)
    {
        CDebug::LogError("Resoure leak : {0}", instance.resKey);
        // Reported, and still taken out of the resource module's books so its bundle can go.
        ModelTemplate::Release(nullptr, instance.asset);
    }
    m_ResoureNames.clear();
    if (HasMember(Member(ePrefabMember::go)))
    {
        // Written directly, not through MainGO(nullptr), so the main object's Destroy is not
        // called from here.
        SetMember(Member(ePrefabMember::go), SValue::Nil);
    }
}

void PrefabCGameObject::RelationChildMembers()
{
    // Writes the original values back in key order, so the parent (30) is handled before the asset
    // key (31), the same order CreatePrefab uses.
    for (int32_t key = Member(ePrefabMember::key); key <= Member(ePrefabMember::assetKey); ++key)
    {
        SValue original = GetOriginalMember(key);
        if (original != SValue::Nil)
        {
            SetMember(key, std::move(original));
        }
    }
}

void PrefabCGameObject::OnChangedMember(int32_t key, const SValue& value)
{
    CGameObject::OnChangedMember(key, value);
    const SValue& stored = GetMember(key);
    switch (static_cast<ePrefabMember>(key))
    {
    case ePrefabMember::assetKey:
    {
        const std::string text = stored.ToString();
        if (text.empty())
        {
            return;
        }
        // A key that is no decimal number raises FormatException to the writer; nothing is loaded.
        LoadResoure(Platform::Runtime::Parse<int32_t>(text));
        return;
    }
    case ePrefabMember::parent:
        if (auto parent = GetMember<CGameObject>(key))
        {
            Layer(parent->Layer());
            // The base version is named on purpose: this class's own SetParent writes the parent
            // member, which would lead back into this handler.
            CGameObject::SetParent(parent);
        }
        return;
    default:
        return;
    }
}

} // namespace CorvaFramework
