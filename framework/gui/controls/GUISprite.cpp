/*
 * Keeps a sprite element's look in its stored members and carries it over to the engine image. The
 * property setters only write a member; OnSetMember then gives back a sprite that is being
 * replaced, and OnChangedMember loads the new one or applies the value to the image. A loaded
 * sprite comes back through OnResoureSprite, which puts it on the image, settles border and size,
 * and marks the element initialized. The scene object must have its image before the members are
 * written, because a value that finds no image is stored but not shown.
 */
#include "framework/gui/controls/GUISprite.h"

#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/ComponentCloning.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Material.h"
#include "platform/engine/Object.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/TypeRegistryBuilder.h"

#include <mutex>

namespace CorvaFramework
{

using Platform::Engine::BaseEventData;
using Platform::Engine::Image;
using Platform::Engine::SceneObject;

namespace
{
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

// A function-local static exists before its first use, whatever the order of static
// initialization. Callers ask Get() each time and take null as "no template yet".
Platform::Engine::ObjectRef<SceneObject>& Template()
{
    static Platform::Engine::ObjectRef<SceneObject> instanceGo;
    return instanceGo;
}

// The template's image is copied with the object, so sprite elements clone without a warning each.
void AllowImageCloning()
{
    // The flag keeps the registry check and the registration to a single run, though every
    // OnCreate comes through here.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       // Image may already be in the registry; it is defined only when the lookup
                       // finds nothing, so there is no second definition.
                       if (Platform::Runtime::TypeRegistry::Instance().Find(typeid(Image)) == nullptr)
                       {
                           Platform::Runtime::DefineClass<Image>("Platform.Engine.Image").Register();
                       }
                       Platform::Engine::ComponentCloning::Allow<Image>();
                   });
}

// Resources are asked for by text while the material's id is a number. OnResoure compares against
// this same text to recognise the reply, so request and check must both use it.
std::string GrayMatKey()
{
    return std::to_string(UIElement::MatName::GrayMat());
}
} // namespace

std::shared_ptr<GUISprite> GUISprite::CreateSprite(const std::string& key, const std::string& sprite, int32_t x,
                                                   int32_t y, const ElementPtr& parent, bool autoSize, int32_t w,
                                                   int32_t h, bool autoDepth)
{
    // Both sizes must be 0: a width of 0 with a height of 40 is passed on as given. The lookup
    // comes before Create because the element is built with the result.
    if (w == 0 && h == 0 && !sprite.empty())
    {
        GUISpriteManager::Instance().SetSizeBySpriteData(sprite, w, h);
    }
    auto element = UIElement::Create<GUISprite>(key, parent, x, y, w, h, autoDepth);
    // Set before the name, since writing the name starts the load and OnResoureSprite reads this
    // flag when the sprite arrives.
    element->AutoSize(autoSize);
    element->SpriteName(sprite);
    // Requested for grey and normal sprites alike; when it arrives, OnResoure puts it on the image
    // only if ImageGray is set.
    element->LoadResoure(GrayMatKey());
    return element;
}

std::string GUISprite::SpriteName() const
{
    return GetMemberString(eUIMember::spriteName).value_or("");
}
void GUISprite::SpriteName(const std::optional<std::string>& value)
{
    SetMember(eUIMember::spriteName, SValue(value));
}
bool GUISprite::AutoSize() const
{
    return GetMember(eUIMember::autoSize).ToBoolean();
}
void GUISprite::AutoSize(bool value)
{
    SetMember(eUIMember::autoSize, SValue(value));
}
float GUISprite::ImageFillAmount() const
{
    return GetMember(eUIMember::imageFillAmount).ToSingle();
}
void GUISprite::ImageFillAmount(float value)
{
    SetMember(eUIMember::imageFillAmount, SValue(value));
}
SpriteFillMethod GUISprite::ImageFillMethod() const
{
    return static_cast<SpriteFillMethod>(GetMemberEnum(eUIMember::imageFillMethod));
}
void GUISprite::ImageFillMethod(SpriteFillMethod value)
{
    SetMemberEnum(eUIMember::imageFillMethod, static_cast<int32_t>(value));
}
SpriteType GUISprite::ImageType() const
{
    return static_cast<SpriteType>(GetMemberEnum(eUIMember::imageType));
}
void GUISprite::ImageType(SpriteType value)
{
    SetMemberEnum(eUIMember::imageType, static_cast<int32_t>(value));
}
bool GUISprite::MiniMapMode() const
{
    return GetMember(eUIMember::isMiniMapMode).ToBoolean();
}
void GUISprite::MiniMapMode(bool value)
{
    SetMember(eUIMember::isMiniMapMode, SValue(value));
}
bool GUISprite::Interactable() const
{
    return GetMember(eUIMember::interactable).ToBoolean();
}
void GUISprite::Interactable(bool value)
{
    SetMember(eUIMember::interactable, SValue(value));
}
bool GUISprite::ImageGray() const
{
    return GetMember(eUIMember::imageGray).ToBoolean();
}
void GUISprite::ImageGray(bool value)
{
    SetMember(eUIMember::imageGray, SValue(value));
}

Image* GUISprite::Img() const
{
    // Looked up on each call and not cached, so it also answers correctly before OnCreate, when
    // there is no main object.
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Image>() : nullptr;
}

// Has to run after the sprite is on the image, because the border belongs to the sprite. The new
// type is written as a member, so it reaches the image through OnChangedMember and ImageType()
// agrees with it.
void GUISprite::SetImageDefaultBorder()
{
    const Image* image = Img();
    if (image == nullptr || ImageType() != SpriteType::Simple)
    {
        return;
    }
    ImageType(image->HasBorder() ? SpriteType::Sliced : SpriteType::Simple);
}

void GUISprite::OnAutoSize()
{
    if (Image* image = Img(); image != nullptr && image->GetSprite() != nullptr)
    {
        image->SetNativeSize();
    }
}

bool GUISprite::OnPointerClick(const Boxed&, const BaseEventData* data)
{
    // A click always carries pointer data.
    const auto* pointer = static_cast<const Platform::Engine::PointerEventData*>(data);
    // The point is recorded whether or not the element is interactable, and before the return, so
    // a script that receives this click can already read it. It is where the pointer went down,
    // stored as text in the form x/y, such as 12/-40.
    if (MiniMapMode() && pointer != nullptr)
    {
        const Vector3 local = GetPointByScreenPoint(Vector3(pointer->pressPosition.x, pointer->pressPosition.y, 0.0f));
        SetData("pressPosition",
                Platform::Runtime::ToString(local.x) + "/" + Platform::Runtime::ToString(local.y));
    }
    return Interactable();
}
bool GUISprite::OnPointerDown(const Boxed&, const BaseEventData*)
{
    return Interactable();
}
bool GUISprite::OnPointerUp(const Boxed&, const BaseEventData*)
{
    return Interactable();
}

void GUISprite::CollectEventMethods()
{
    UIElement::CollectEventMethods();
    // The handlers capture a bare this, so they must not be called once the element is gone.
    DeclareEventMethod("OnPointerClick",
                       [this](const Boxed& key, const BaseEventData* data) { return OnPointerClick(key, data); });
    DeclareEventMethod("OnPointerDown",
                       [this](const Boxed& key, const BaseEventData* data) { return OnPointerDown(key, data); });
    DeclareEventMethod("OnPointerUp",
                       [this](const Boxed& key, const BaseEventData* data) { return OnPointerUp(key, data); });
}

bool GUISprite::isInitializeCheck() const
{
    const Image* image = Img();
    if (image == nullptr)
    {
        return false;
    }
    const std::string name = SpriteName();
    // A name whose load failed counts as ready too, so a missing picture does not keep anyone
    // waiting. Without an image the answer is false even for an empty name.
    return image->GetSprite() != nullptr || m_SpriteLoadErrorNames.count(name) > 0 || name.empty();
}

SceneObject* GUISprite::InstanceGo()
{
    return Template().Get();
}
// After this the next OnCreate finds no template and builds a new one from its own object.
void GUISprite::ResetInstanceGo()
{
    if (SceneObject* old = Template().Get())
    {
        Platform::Engine::Object::Destroy(old);
    }
    Template().Reset();
}

void GUISprite::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    AllowImageCloning();
    if (SceneObject* instanceGo = Template().Get())
    {
        SceneObject* clone = Platform::Engine::Instantiate(instanceGo);
        MainGo(CGameObject::Create(Key(), clone, true));
        // The engine copies only whitelisted components; the picture must have its image either way.
        if (clone->GetComponent<Image>() == nullptr)
        {
            clone->AddComponent<Image>();
        }
    }
    else
    {
        MainGo(CGameObject::Create(Key(), nullptr, true));
        SceneObject* main = MainGo()->Go();
        main->AddComponent<Image>();
        // The template is a copy of the first element's object, not that object itself, so it
        // outlives the first element. It is taken before the members below are written and so
        // carries none of their effects.
        SceneObject* made = Platform::Engine::Instantiate(main);
        if (made->GetComponent<Image>() == nullptr)
        {
            made->AddComponent<Image>();
        }
        // Keeps the template across scene changes; otherwise a scene load would destroy it.
        Platform::Engine::Object::DontDestroyOnLoad(made);
        Template() = made;
    }
    // These come after the image exists, since type and grey act on it at once. A new sprite is
    // interactable but no raycast target, so it catches no pointer until raycasts are turned on,
    // as mini-map mode does.
    Interactable(true);
    ImageGray(false);
    ImageType(SpriteType::Simple);
    IsRaycastTarget(false);
}

void GUISprite::OnDestroy()
{
    if (Image* image = Img())
    {
        // The image lets go of the sprite first; clearing the name below then gives the sprite
        // back through OnSetMember.
        image->SetSprite(nullptr);
    }
    SpriteName("");
    const auto grayKey = static_cast<int32_t>(MatName::GrayMat());
    if (const auto shared = staticRes().find(grayKey); shared != staticRes().end() && shared->second)
    {
        // A local handle is passed on, so the entry in the shared table is not changed through the
        // argument.
        EngineAsset held = shared->second;
        UnLoadResource(held);
    }
    UIElement::OnDestroy();
}

void GUISprite::OnVisible(bool value)
{
    UIElement::OnVisible(value);
    if (Image* image = Img())
    {
        image->SetEnabled(value);
    }
}

void GUISprite::OnResoureSprite(const std::string& name, const std::shared_ptr<Platform::Engine::Sprite>& sprite)
{
    if (name != SpriteName())
    {
        // A late arrival of a name replaced in the meantime.
        UnLoadSprite(name);
        return;
    }
    Image* image = Img();
    if (image == nullptr)
    {
        CDebug::LogError("GUISprite image is null at : {0}", Key());
        return;
    }
    // The order matters: the border check and the native size both need the sprite in place, and
    // the element is marked initialized only once its look is settled.
    image->SetSprite(sprite);
    SetImageDefaultBorder();
    if (AutoSize())
    {
        OnAutoSize();
    }
    IsInitialize(true);
}

void GUISprite::OnResoure(const std::string& key, const EngineAsset& instance)
{
    Image* image = Img();
    if (key != GrayMatKey() || image == nullptr)
    {
        return;
    }
    // The flag is read on arrival, not on request: if grey was switched off while the material was
    // loading, the image goes back to its default material.
    if (ImageGray() && instance && instance->Kind() == Platform::Engine::AssetKind::Material)
    {
        image->SetMaterial(std::make_shared<Platform::Engine::Material>(instance->Name()));
    }
    else
    {
        image->SetMaterial(nullptr);
    }
}

void GUISprite::InitializeCallBack()
{
    UIElement::InitializeCallBack();
    // Scripts set a bar's fill before or after its type, and before its picture arrives; once it has
    // arrived, the stored values are applied together so that the order of those writes does not matter.
    for (const eUIMember member : {eUIMember::imageType, eUIMember::imageFillMethod, eUIMember::imageFillAmount})
    {
        // Passes the stored value straight to the change hook, without a new write. A fill of 0.3
        // written while the type was still Simple was stored but not applied; if the type is
        // Filled by now, it takes effect here.
        OnChangedMember(Id(member), GetMember(member));
    }
}

bool GUISprite::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::spriteName))
    {
        const std::string current = SpriteName();
        // The member still holds the old name at this point. Going from "a" to "b" unloads "a";
        // writing "a" again unloads nothing, so the sprite on show is kept.
        if (!current.empty() && current != value.ToString())
        {
            UnLoadSprite(current);
        }
    }
    return UIElement::OnSetMember(key, value);
}

void GUISprite::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
    Image* image = Img();
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::spriteName:
        // With no name there is nothing to wait for, so the element is ready at once.
        if (value.ToString().empty())
        {
            IsInitialize(true);
        }
        else
        {
            LoadSprite(value.ToString());
        }
        break;
    case eUIMember::imageType:
        if (image != nullptr)
        {
            // The cast relies on SpriteType and the engine's Image::Type using the same numbers.
            image->SetType(static_cast<Image::Type>(value.ToInt32()));
        }
        break;
    case eUIMember::imageFillMethod:
        ApplyFillMethod(value);
        break;
    case eUIMember::imageFillAmount:
        if (image != nullptr && ImageType() == SpriteType::Filled)
        {
            image->SetFillAmount(value.ToSingle());
        }
        break;
    case eUIMember::imageGray:
        ApplyGray(value.ToBoolean());
        break;
    case eUIMember::isMiniMapMode:
        ApplyMiniMapMode(value.ToBoolean());
        break;
    default:
        break;
    }
}

void GUISprite::ApplyFillMethod(const SValue& value)
{
    Image* image = Img();
    if (image == nullptr || ImageType() != SpriteType::Filled)
    {
        return;
    }
    const int32_t method = value.ToInt32();
    // Checked before the arithmetic below, so that a number from a script outside 0 to 15 is
    // ignored and never cast to an engine fill method.
    if (method < 0 || method > static_cast<int32_t>(SpriteFillMethod::Radial360_Left))
    {
        return;
    }
    // Two linear directions with two origins each, then three radial kinds with four origins each.
    if (method < 4)
    {
        // Vertical_Top is 3: method 3 / 2 = 1, origin 3 % 2 = 1.
        image->SetFillMethod(static_cast<Image::FillMethod>(method / 2));
        image->SetFillOrigin(method % 2);
    }
    else
    {
        // Radial180_Left is 9: method 2 + 5 / 4 = 3, origin 5 % 4 = 1. Radial360_Left, 15, gives
        // method 4 and origin 3.
        image->SetFillMethod(static_cast<Image::FillMethod>(2 + (method - 4) / 4));
        image->SetFillOrigin((method - 4) % 4);
    }
}

// Turning grey on only asks for the material, which OnResoure applies later; turning it off takes
// effect immediately.
void GUISprite::ApplyGray(bool gray)
{
    if (gray)
    {
        LoadResoure(GrayMatKey());
    }
    else if (Image* image = Img())
    {
        image->SetMaterial(nullptr);
    }
}

void GUISprite::ApplyMiniMapMode(bool on)
{
    // The mode owns both flags: switching it off also switches off interaction and raycasts,
    // whatever they were before.
    Interactable(on);
    IsRaycastTarget(on);
    if (on)
    {
        RegisterEvent(UCE::PointerClick);
    }
    else
    {
        UnRegisterEvent(UCE::PointerClick);
    }
}

} // namespace CorvaFramework
