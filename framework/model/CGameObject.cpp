#include "framework/model/CGameObject.h"

#include "framework/base/ClassStatic.h"
#include "framework/base/TypeName.h"
#include "framework/device/EngineUtility.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/model/ModelPool.h"
#include "framework/resource/GameObjectPool.h"
#include "framework/resource/ResourceModule.h"

#include "platform/engine/Instantiate.h"

#include <typeindex>

namespace CorvaFramework
{

using Platform::Engine::Object;

namespace
{

// The shared pool of bare engine objects for empty wrappers, with the template and the root it hangs
// its idle objects under (a root that survives scene loads).
struct EmptyPool
{
    static constexpr int InitCount = 10;
    static constexpr int MaxCount = 100;

    Platform::Engine::ObjectRef<CGameObject::SceneObject> root;
    Platform::Engine::ObjectRef<CGameObject::SceneObject> prefab;
    std::unique_ptr<GameObjectPool> pool;

    // An engine shut down under the pool takes its objects with it; the pool is made again.
    bool Ready() const { return pool != nullptr && root.IsAlive() && prefab.IsAlive(); }

    void Make()
    {
        auto* templateObject = CGameObject::SceneObject::Create("EmptyPoolIns");
        auto* rootObject = CGameObject::SceneObject::Create("EmptyPool");
        rootObject->GetTransform().SetParent(nullptr);
        Object::DontDestroyOnLoad(rootObject);
        templateObject->GetTransform().SetParent(&rootObject->GetTransform(), false);
        root = rootObject;
        prefab = templateObject;
        pool = std::make_unique<GameObjectPool>(templateObject, InitCount, &rootObject->GetTransform(),
                                                MaxCount);
    }
};

EmptyPool& SharedEmptyPool()
{
    return ClassStatic<EmptyPool>();
}

} // namespace

std::shared_ptr<CGameObject> CGameObject::CreateEmpty(const std::string& name)
{
    auto wrapper = std::make_shared<CGameObject>();
    wrapper->InitializationEmpty(name);
    return wrapper;
}

void CGameObject::InitializationEmpty(const std::string& name)
{
    EmptyPool& pool = SharedEmptyPool();
    if (!pool.Ready())
    {
        pool.Make();
    }
    SetGameObject(name, pool.pool->Instantiate(), false, false, false);
    isEmpty = true;
}

std::shared_ptr<CGameObject> CGameObject::Create(const std::string& name, SceneObject* go, bool isUI,
                                                 bool isRes, bool isModelPool)
{
    auto wrapper = std::make_shared<CGameObject>();
    wrapper->Initialization(name, go, isUI, isRes, isModelPool);
    return wrapper;
}

void CGameObject::Initialization(const std::string& name, SceneObject* go, bool isUI, bool isRes,
                                 bool isModelPool)
{
    if (go == nullptr)
    {
        go = SceneObject::Create(name);
        EngineUtility::Identity(*go);
    }
    SetGameObject(name, go, isUI, isRes, isModelPool);
}

void CGameObject::SetGameObject(const std::string& name, SceneObject* go, bool isUI, bool isRes,
                                bool isModelPool)
{
    if (go == nullptr)
    {
        return;
    }
    if (SceneObject* old = m_gameObject.Get())
    {
        if (old->GetInstanceID() != go->GetInstanceID())
        {
            Destroy();
        }
        else
        {
            CDebug::Log("INSTANCEID == {0} = {1}= {2} = {3}", old->GetInstanceID(), go->GetInstanceID(),
                        old->Name(), go->Name());
        }
    }
    m_IsDestroy = false;
    m_gameObject = go;
    go->SetName(name);
    m_HasTransform = true;
    if (isUI)
    {
        go->AddRectTransform();
        m_HasUITransform = true;
    }
    m_IsUI = isUI;
    m_IsRes = isRes;
    m_IsModelPool = isModelPool;
    RelationMembers();
}

// --- destruction ---

Components& CGameObject::UseComponents() const
{
    if (isEmpty)
    {
        CDebug::LogError("Empty gameObj cannot use Components");
    }
    return m_Components;
}

void CGameObject::Destroy(bool isDestroyGo)
{
    if (m_IsModelPool)
    {
        DestroyForModel();
        return;
    }
    ReleaseEngineObject(isDestroyGo);
}

void CGameObject::Destroy()
{
    if (isEmpty)
    {
        // The object goes back to the pool; the wrapper lets go of it, so a second Destroy cannot
        // destroy or hand back an object that another wrapper has taken since.
        isEmpty = false;
        SceneObject* go = Go();
        m_IsDestroy = true;
        m_Components.Clear();
        m_HasTransform = false;
        m_HasUITransform = false;
        m_gameObject = nullptr;
        EmptyPool& pool = SharedEmptyPool();
        if (pool.Ready())
        {
            pool.pool->Recovery(go);
        }
        else if (go != nullptr)
        {
            Object::Destroy(go);
        }
        return;
    }
    if (m_IsModelPool)
    {
        DestroyForModel();
        return;
    }
    ReleaseEngineObject(true);
}

void CGameObject::ReleaseEngineObject(bool isDestroyGo)
{
    m_IsDestroy = true;
    OnDestroy();
    UseComponents().Clear();
    if (isDestroyGo)
    {
        SetTransformParent(nullptr);
    }
    m_HasTransform = false;
    m_HasUITransform = false;
    if (SceneObject* go = Go())
    {
        if (m_IsRes)
        {
            if (m_ResAsset)
            {
                if (ResourceModule* resources = Modules::Resource())
                {
                    resources->Destory(m_ResAsset);
                }
                m_ResAsset.reset();
            }
            Object::DestroyImmediate(go);
        }
        else if (isDestroyGo)
        {
            Object::DestroyImmediate(go);
        }
        m_gameObject = nullptr;
    }
    m_IsUI = false;
    m_IsRes = false;
    m_IsModelPool = false;
}

void CGameObject::DestroyForModel()
{
    SceneObject* go = Go();
    if (!ModelPool::Has(m_ResKey, go))
    {
        return;
    }
    ModelPool::Destroy(m_ResKey, go);
    m_IsDestroy = true;
    m_Components.Clear();
    m_HasTransform = false;
    m_HasUITransform = false;
    m_IsUI = false;
    m_IsRes = false;
    m_ResKey = 0;
}

Platform::Engine::Component* CGameObject::AddComponent(const ComponentClass& type, ComponentKey key,
                                                      const std::string& path, bool bAddMiss)
{
    if (key.IsNone() || key == ComponentKey(std::string()))
    {
        key = ComponentKey(GetType(type));
    }
    Components& components = UseComponents();
    components.Attach(m_gameObject.Get(), key, type, path, bAddMiss);
    return components.Get(key);
}

Platform::Engine::Component* CGameObject::GetComponent(ComponentKey key, const ComponentClass* type,
                                                      const std::string& path, bool bAddMiss)
{
    if (type == nullptr)
    {
        return key.IsNone() ? nullptr : UseComponents().Get(key);
    }
    return AddComponent(*type, std::move(key), path, bAddMiss);
}

std::string CGameObject::TypeNameOf(const std::type_info& type)
{
    static std::unordered_map<std::type_index, std::string> componentsTypeName;
    auto found = componentsTypeName.find(type);
    if (found == componentsTypeName.end())
    {
        found = componentsTypeName.emplace(type, ShortTypeName(type)).first;
    }
    return found->second;
}

} // namespace CorvaFramework
