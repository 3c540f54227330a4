/*
 * Wraps a particle effect as a holder object whose visible instance is borrowed from ModelPool.
 * Settings live in the member bag, and a change runs through OnChangedMember to ApplyMember; a
 * change of the asset key starts a load there. When the pool delivers the instance, OnLoadResoure
 * records it and OnResoure hangs it under the holder and replays the stored settings. Values may
 * therefore be written before, during or after the load. Destruction cancels the load and unloads
 * the instance.
 */
#include "framework/model/ParticleCGameObject.h"

#include "framework/device/EngineUtility.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/MessageParams.h"
#include "framework/model/ModelPool.h"
#include "platform/engine/Renderer.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_framework.h"

namespace CorvaFramework
{

using Platform::Engine::MeshRenderer;
using Platform::Engine::MinMaxCurve;
using Platform::Engine::MinMaxGradient;

namespace
{

constexpr const char* TintColor = "_TintColor";

// Components of `go` and every descendant, depth first; inactive objects only when asked.
template <class T> void CollectInChildren(CGameObject::SceneObject& go, bool includeInactive, std::vector<T*>& out)
{
    // An object inactive in the hierarchy has no active descendants, so the whole branch can be
    // left out here.
    if (!includeInactive && !go.ActiveInHierarchy())
    {
        return;
    }
    for (T* component : go.GetComponents<T>())
    {
        out.push_back(component);
    }
    for (std::size_t index = 0; index < go.ChildCount(); ++index)
    {
        if (CGameObject::SceneObject* child = go.Child(index))
        {
            CollectInChildren(*child, includeInactive, out);
        }
    }
}

void NothingLoaded(const std::string&, CGameObject::SceneObject*) {}

} // namespace

ParticleCGameObject::ParticleCGameObject()
{
    // The event always has a subscriber until destruction clears it; callers add theirs on top.
    OnLoadedParticleGameobject.Add(&NothingLoaded);
}

ParticleCGameObject::~ParticleCGameObject() = default;

std::shared_ptr<ParticleCGameObject> ParticleCGameObject::CreateParticle(const std::string& key, uint64_t Id,
                                                                         const std::shared_ptr<CGameObject>& parent,
                                                                         OnParticleEffectLoaded callback)
{
    // An id without a table row gives nullptr, and no object has been made by then.
    std::shared_ptr<ParticleCfg> row;
    if (!ParticleCfgDataPool::Instance().TryGetValue(Id, row) || !row)
    {
        return nullptr;
    }
    auto particle = std::make_shared<ParticleCGameObject>();
    particle->Initialization(key, nullptr, false, false, false);
    // Subscribed before the asset key is written: if the pool has an idle instance, it resumes
    // inside that write, and the loaded event fires before CreateParticle returns.
    if (callback)
    {
        particle->OnLoadedParticleGameobject.Add(std::move(callback));
    }
    // The parent comes before the asset key because its change stores the parent's layer, which
    // OnResoure copies to an instance that may arrive during the key's write.
    particle->Parent(parent);
    particle->Key(key);
    particle->AssetKey(Platform::Runtime::ToString(row->ResKey));
    // A column that tests false is not written, so the bag has no value to replay and the
    // template's own setting stands. The ones written here take effect at once if the instance is
    // already there, otherwise when OnResoure replays them.
    if (row->Looping)
    {
        particle->Looping(row->Looping);
    }
    if (row->Duration)
    {
        particle->Duration(row->Duration);
    }
    if (row->StartDelay)
    {
        particle->StartDelay(row->StartDelay);
    }
    if (row->StartLifetime)
    {
        particle->StartLifetime(row->StartLifetime);
    }
    if (row->StartSpeed)
    {
        particle->StartSpeed(row->StartSpeed);
    }
    if (row->StartColor)
    {
        particle->StartColor(row->StartColor);
    }
    return particle;
}

std::shared_ptr<ParticleCGameObject> ParticleCGameObject::CreateParticle(const std::string& key,
                                                                         const std::string& AssetKey,
                                                                         const std::shared_ptr<CGameObject>& parent)
{
    // With no table row there are no overrides, so the instance keeps its template's settings
    // until a caller writes some. It may already be attached when this returns.
    auto particle = std::make_shared<ParticleCGameObject>();
    particle->Initialization(key, nullptr, false, false, false);
    particle->Parent(parent);
    particle->Key(key);
    particle->AssetKey(AssetKey);
    return particle;
}

void ParticleCGameObject::Initialization(const std::string& key, SceneObject* go, bool isUI, bool isRes,
                                         bool isModelPool)
{
    // Both CreateParticle overloads pass no object, so the wrapper gets an empty holder named
    // after the key. The loaded instance becomes its child, which lets the instance be swapped
    // while the holder stays in place.
    if (go == nullptr)
    {
        go = SceneObject::Create(key);
        EngineUtility::Identity(*go);
    }
    SetGameObject(key, go, isUI, isRes, isModelPool);
}

// --- bag values ---

SValue ParticleCGameObject::ObjectValue(const std::shared_ptr<CGameObject>& object)
{
    if (!object)
    {
        return SValue::Nil;
    }
    // Boxed by the wrapper's own helper, which registers the wrapper types before the first box is made.
    return SValue::FromObject(BoxObject(object));
}

std::shared_ptr<CGameObject> ParticleCGameObject::ObjectOf(const SValue& value)
{
    // Nil, a value of another type and a box holding something else all read as "no object", so
    // the getters built on this need no error handling of their own.
    if (value.type != SValue::Type::Object || !value.obj)
    {
        return nullptr;
    }
    try
    {
        return CastParam<std::shared_ptr<CGameObject>>(*value.obj);
    }
    catch (const BoxedCastError&)
    {
        return nullptr;
    }
}

// --- properties ---

void ParticleCGameObject::AssetKey(const std::string& value)
{
    // The old instance goes before the new key is stored, because storing it starts the next load.
    // Writing an empty key therefore just drops the instance, as ApplyMember loads nothing for it.
    if (!AssetKey().empty())
    {
        if (std::shared_ptr<CGameObject> main = MainGO())
        {
            UnLoadResource(main->Go());
            MainGO(nullptr);
        }
    }
    SetMember(MemberKey(eParticleMember::assetKey), SValue(value));
}

std::shared_ptr<CGameObject> ParticleCGameObject::MainGO() const
{
    return ObjectOf(GetMember(MemberKey(eParticleMember::go)));
}

void ParticleCGameObject::MainGO(const std::shared_ptr<CGameObject>& value)
{
    // Clearing destroys the stored wrapper first. A non-null value merely replaces what is stored,
    // so an earlier instance has to be cleared before a new one is set.
    if (!value)
    {
        if (std::shared_ptr<CGameObject> main = MainGO())
        {
            main->Destroy();
        }
    }
    SetMember(MemberKey(eParticleMember::go), ObjectValue(value));
}

std::shared_ptr<CGameObject> ParticleCGameObject::Parent() const
{
    return ObjectOf(GetMember(MemberKey(eParticleMember::parent)));
}

void ParticleCGameObject::Parent(const std::shared_ptr<CGameObject>& value)
{
    // Taking away an existing parent destroys the effect; passing null when there is no parent
    // just stores nil.
    if (!value && Parent())
    {
        Destroy();
    }
    SetMember(MemberKey(eParticleMember::parent), ObjectValue(value));
}

ParticleCGameObject::ParticleSystem* ParticleCGameObject::Particle() const
{
    // Finds the system on the instance's own root object, the one that Play, Stop, duration,
    // looping and the start curves act on. It is null until an instance has arrived.
    std::shared_ptr<CGameObject> main = MainGO();
    if (!main || main->Go() == nullptr)
    {
        return nullptr;
    }
    return main->GetComponent<ParticleSystem>({}, {}, false);
}

std::vector<ParticleCGameObject::ParticleSystem*> ParticleCGameObject::Particles() const
{
    std::vector<ParticleSystem*> found;
    std::shared_ptr<CGameObject> main = MainGO();
    if (main && main->Go() != nullptr)
    {
        // Inactive branches are left out, so simulation speed and sorting order reach nothing
        // while the instance is switched off.
        CollectInChildren(*main->Go(), false, found);
    }
    return found;
}

// --- operations ---

void ParticleCGameObject::Play()
{
    if (ParticleSystem* particle = Particle())
    {
        particle->Play();
    }
}

void ParticleCGameObject::Stop()
{
    if (ParticleSystem* particle = Particle())
    {
        particle->Stop();
    }
}

void ParticleCGameObject::DelayRemoveEffect(int lifeTime, EventCallBack eventCallBack)
{
    // A lifetime of 0 or less sets no timer, and the callback is then never run.
    if (lifeTime <= 0)
    {
        return;
    }
    if (FrameTimerModule* timer = Modules::FrameTimer())
    {
        timer->AddTimer(Key(), std::move(eventCallBack), lifeTime, TimerEventType::Once);
    }
}

bool ParticleCGameObject::LoadResoure(const std::string& name)
{
    // Asset keys are resource numbers kept as text: "1203" asks the pool for key 1203, while text
    // that does not parse starts no load.
    int32_t key = 0;
    if (!Platform::Runtime::TryParse(name, key))
    {
        return false;
    }
    // A load still running for an earlier key would show a second instance beside this one's.
    if (prefabCallBackId != 0)
    {
        ModelPool::CancelCreate(prefabCallBackId);
        prefabCallBackId = 0;
    }
    // The pool can keep the callback longer than the wrapper lives, so it holds a weak reference;
    // a strong one would keep a dropped effect alive until its load ended.
    std::weak_ptr<CGameObject> weak = weak_from_this();
    auto resume = [weak, key](int32_t resKey, SceneObject* object, uint64_t) {
        if (resKey != key || object == nullptr)
        {
            return;
        }
        auto self = std::static_pointer_cast<ParticleCGameObject>(weak.lock());
        if (!self)
        {
            // The wrapper is gone: the instance goes straight back.
            ModelPool::Destroy(resKey, object);
            return;
        }
        self->OnLoadResoure(Platform::Runtime::ToString(key), object);
    };
    prefabCallBackId = ModelPool::Create(key, true, resume, nullptr, 3, CacheType::Normal, false, 60);
    return true;
}

void ParticleCGameObject::OnLoadResoure(const std::string& name, SceneObject* object)
{
    prefabCallBackId = 0;
    // A destroyed wrapper can still be held by someone, so the weak reference alone does not catch
    // this case. The instance goes back to the pool under the key it was requested with.
    if (IsDestroy())
    {
        int32_t key = 0;
        Platform::Runtime::TryParse(name, key);
        ModelPool::Destroy(key, object);
        return;
    }
    // Recorded before the instance is attached: UnLoadResource acts just on ids found here, and
    // Destroy reports those left over as leaks.
    m_ResoureNames[object->GetInstanceID()] = name;
    OnResoure(name, object);
    // Tested again because attaching the instance runs member changes and activation, during which
    // the effect may have been destroyed.
    if (!IsDestroy())
    {
        OnLoadedParticleGameobject.Invoke(AssetKey(), object);
    }
}

void ParticleCGameObject::UnLoadResource(SceneObject* obj)
{
    if (obj == nullptr)
    {
        return;
    }
    const auto found = m_ResoureNames.find(obj->GetInstanceID());
    if (found == m_ResoureNames.end())
    {
        return;
    }
    // The entry goes before the wrapper does, so the leak report in Destroy does not name an
    // instance that was given up properly. What gets destroyed is the current MainGO, so callers
    // pass that wrapper's object.
    m_ResoureNames.erase(found);
    if (std::shared_ptr<CGameObject> main = MainGO())
    {
        main->Destroy();
    }
}

void ParticleCGameObject::OnResoure(const std::string& name, SceneObject* resObject)
{
    MainGO(CGameObject::Create(Key(), resObject, false, false, true));
    std::shared_ptr<CGameObject> main = MainGO();
    if (!main || main->Go() == nullptr)
    {
        return;
    }
    // Switched off while layer, parent and start settings are put in place, so that it does not
    // become active with the template's values or those of an earlier use.
    main->Go()->SetActive(false);
    main->Layer(GetMemberEnum(eMember::layer));
    main->SetParent(shared_from_this());
    int32_t resKey = 0;
    Platform::Runtime::TryParse(name, resKey);
    main->ResKey(resKey);
    // Speed and draw order reach only the systems of active objects, so they follow the activation.
    for (int32_t key = MemberKey(eParticleMember::duration); key <= MemberKey(eParticleMember::startColor); ++key)
    {
        if (HasMember(key))
        {
            ApplyMember(key, GetMember(key));
        }
    }
    main->Go()->SetActive(true);
    // Both loops step through the enum by number, so the order of eParticleMember matters: a new
    // setting belongs in the first range if it can be applied to an inactive instance, in this one
    // if it needs an active one, and it needs a case in ApplyMember.
    for (int32_t key = MemberKey(eParticleMember::simulationSpeed); key <= MemberKey(eParticleMember::orderInLayer);
         ++key)
    {
        if (HasMember(key))
        {
            ApplyMember(key, GetMember(key));
        }
    }
}

// --- change rule ---

void ParticleCGameObject::OnChangedMember(int32_t key, const SValue& value)
{
    CGameObject::OnChangedMember(key, value);
    // Reads the value back from the bag instead of using `value`, so a live change and the replay
    // in OnResoure hand ApplyMember the same stored form.
    ApplyMember(key, GetMember(key));
}

void ParticleCGameObject::ApplyMember(int32_t key, const SValue& stored)
{
    // Accepts the numeric types and gives nothing for the rest, so a nil or text value leaves the
    // particle system as it is. An Int32 of 5 written as duration is applied as 5.0.
    const auto numberOf = [&stored]() -> std::optional<float> {
        switch (stored.type)
        {
        case SValue::Type::SingleNull:
            return stored.ToSingleNull();
        case SValue::Type::Single:
        case SValue::Type::Double:
        case SValue::Type::Int32:
            return stored.ToSingle();
        default:
            return std::nullopt;
        }
    };
    // The cases that need an instance do nothing while there is none; the value stays in the bag.
    // A looping flag set during a load, for example, finds no Particle now and is applied by
    // OnResoure later.
    switch (static_cast<eParticleMember>(key))
    {
    case eParticleMember::parent:
        if (std::shared_ptr<CGameObject> parent = ObjectOf(stored))
        {
            // The layer is kept as this object's own member, so an instance that arrives later can
            // take it over in OnResoure.
            SetMemberEnum(eMember::layer, parent->Layer());
            CGameObject::SetParent(parent);
        }
        break;
    case eParticleMember::assetKey:
        if (!stored.ToString().empty())
        {
            LoadResoure(stored.ToString());
        }
        break;
    case eParticleMember::duration:
        if (ParticleSystem* particle = Particle(); particle != nullptr && numberOf())
        {
            particle->main().duration = *numberOf();
        }
        break;
    case eParticleMember::looping:
        if (ParticleSystem* particle = Particle(); particle != nullptr && stored.ToBooleanNull())
        {
            particle->main().loop = *stored.ToBooleanNull();
        }
        break;
    case eParticleMember::startDelay:
    case eParticleMember::startLifetime:
    case eParticleMember::startSpeed:
        if (ParticleSystem* particle = Particle(); particle != nullptr && numberOf())
        {
            ParticleSystem::MainModule& main = particle->main();
            // The reference picks the curve to overwrite, so the template's whole curve is
            // replaced by one made from the single number.
            MinMaxCurve& curve = key == MemberKey(eParticleMember::startDelay)      ? main.startDelay
                                 : key == MemberKey(eParticleMember::startLifetime) ? main.startLifetime
                                                                                     : main.startSpeed;
            curve = MinMaxCurve(*numberOf());
        }
        break;
    case eParticleMember::startColor:
        if (std::optional<Color> color = stored.ToColorNull())
        {
            ApplyStartColor(*color);
        }
        break;
    case eParticleMember::simulationSpeed:
        if (const std::vector<ParticleSystem*> particles = Particles(); !particles.empty() && numberOf())
        {
            for (ParticleSystem* particle : particles)
            {
                particle->main().simulationSpeed = *numberOf();
            }
        }
        break;
    case eParticleMember::orderInLayer:
        // A nil write reads as 0, as any int member does.
        for (ParticleSystem* particle : Particles())
        {
            if (auto* renderer = particle != nullptr ? particle->Renderer() : nullptr)
            {
                renderer->SetSortingOrder(stored.ToInt32());
            }
        }
        break;
    default:
        break;
    }
}

void ParticleCGameObject::ApplyStartColor(Color color)
{
    std::shared_ptr<CGameObject> main = MainGO();
    if (!main || main->Go() == nullptr)
    {
        return;
    }
    std::vector<ParticleSystem*> particles;
    // Inactive objects are included because OnResoure replays the colour while the instance is
    // still switched off; without them nothing would be tinted.
    CollectInChildren(*main->Go(), true, particles);
    for (ParticleSystem* particle : particles)
    {
        particle->main().startColor = MinMaxGradient(color);
    }
    std::vector<MeshRenderer*> renderers;
    CollectInChildren(*main->Go(), true, renderers);
    for (MeshRenderer* renderer : renderers)
    {
        std::shared_ptr<Platform::Engine::Material> material = renderer->GetMaterial();
        if (material && material->HasProperty(TintColor))
        {
            // The material keeps its own alpha: colour (1, 0, 0, 0.5) on a tint with alpha 0.8
            // gives (1, 0, 0, 0.8). The particle systems above take the colour with its 0.5.
            const Color before = material->GetColor(TintColor);
            material->SetColor(TintColor, Color(color.r, color.g, color.b, before.a));
        }
    }
}

// --- destruction ---

void ParticleCGameObject::OnDestroy()
{
    // Once cancelled, an object that still arrives finds no resume call, and ModelPool::OnLoad
    // puts it into the pool idle.
    if (prefabCallBackId != 0)
    {
        ModelPool::CancelCreate(prefabCallBackId);
        prefabCallBackId = 0;
    }
    if (std::shared_ptr<CGameObject> main = MainGO())
    {
        // The name entry is removed here first; MainGO(nullptr) then empties the bag so that later
        // setting changes find no instance.
        UnLoadResource(main->Go());
        MainGO(nullptr);
    }
    OnLoadedParticleGameobject.Clear();
}

void ParticleCGameObject::Destroy()
{
    CGameObject::Destroy();
    // Names still listed after the base destruction belong to instances that never went through
    // UnLoadResource.
    for (const auto& [id, name] : m_ResoureNames)
    {
        CDebug::LogError("Resoure leak : {0}", name);
    }
    if (HasMember(MemberKey(eParticleMember::go)))
    {
        // Written straight to the bag, because MainGO(nullptr) would call Destroy on the stored
        // wrapper as well.
        SetMember(MemberKey(eParticleMember::go), SValue::Nil);
    }
}

void ParticleCGameObject::RelationChildMembers()
{
    for (int32_t key = MemberKey(eParticleMember::key); key <= MemberKey(eParticleMember::orderInLayer); ++key)
    {
        // Writing an original value back with SetMember sends it through the change rule and past
        // setters such as AssetKey, which would unload the instance first. Nil originals are
        // skipped so they do not wipe a value this object already has.
        SValue original = GetOriginalMember(key);
        if (original != SValue::Nil)
        {
            SetMember(key, std::move(original));
        }
    }
}

} // namespace CorvaFramework
