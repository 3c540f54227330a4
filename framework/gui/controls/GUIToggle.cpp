/*
 * Builds the toggle as three nested objects, the main one with the engine toggle, "bg" inside it
 * and "check" inside "bg", and keeps their images fed with sprites. Both sprite names are element
 * members: OnSetMember releases the sprite that a new name replaces, OnChangedMember loads the new
 * one, and OnResoureSprite puts it on the image when it arrives. The on/off state is held by the
 * engine toggle alone. Images and toggle are looked up again at each use, so every user checks for
 * null.
 */
#include "framework/gui/controls/GUIToggle.h"

#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"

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
} // namespace

std::shared_ptr<GUIToggle> GUIToggle::CreateToggle(const std::string& key, const std::string& targetGraphic,
                                                   const std::string& graphic, int32_t x, int32_t y,
                                                   const ElementPtr& parent, eTransition transition,
                                                   bool isOn, int32_t w, int32_t h, bool autoDepth)
{
    auto toggle = UIElement::Create<GUIToggle>(key, parent, x, y, w, h, autoDepth);
    toggle->NormalSprite(targetGraphic);
    toggle->Transition(transition);
    toggle->GraphicImgName(graphic);
    toggle->SetToggleIsOn(isOn);
    return toggle;
}

bool GUIToggle::isOn() const
{
    const Platform::Engine::Toggle* toggle = Toggle();
    return toggle != nullptr && toggle->IsOn();
}
// Goes straight to the engine toggle and not through a member; without that component nothing is
// stored and isOn() reads false.
void GUIToggle::SetToggleIsOn(bool isOn)
{
    if (Platform::Engine::Toggle* toggle = Toggle())
    {
        toggle->SetIsOn(isOn);
    }
}
// The check mark's name is kept under the member id slider_fillImgName; an unset name reads as
// empty.
std::string GUIToggle::GraphicImgName() const
{
    return GetMemberString(eUIMember::slider_fillImgName).value_or("");
}
void GUIToggle::GraphicImgName(const std::string& value)
{
    SetMember(eUIMember::slider_fillImgName, SValue(value));
}

std::shared_ptr<CGameObject> GUIToggle::TargetGraphic() const
{
    return GetMemberObject<CGameObject>(Enum_targetGraphicImg);
}
std::shared_ptr<CGameObject> GUIToggle::Graphic() const
{
    return GetMemberObject<CGameObject>(Enum_GraphicImg);
}
// Null when the wrapper, its engine object or the image component is absent.
Image* GUIToggle::ImageOf(int32_t key) const
{
    const auto wrapper = GetMemberObject<CGameObject>(key);
    SceneObject* object = wrapper ? wrapper->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Image>() : nullptr;
}
Image* GUIToggle::TargetGraphicImg() const
{
    return ImageOf(Enum_targetGraphicImg);
}
Image* GUIToggle::GraphicImg() const
{
    return ImageOf(Enum_GraphicImg);
}
Platform::Engine::Toggle* GUIToggle::Toggle() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Platform::Engine::Toggle>() : nullptr;
}

// An image still waiting for its sprite is skipped, since OnResoureSprite calls this after each
// arrival and the other sprite may not be there yet.
void GUIToggle::AutoSize()
{
    for (Image* image : {TargetGraphicImg(), GraphicImg()})
    {
        if (image != nullptr && image->GetSprite() != nullptr)
        {
            image->SetNativeSize();
        }
    }
}

// The state sprites are asked first, then the check mark; a key that belongs to neither gives an
// empty name.
std::string GUIToggle::GetSpriteName(int32_t key) const
{
    if (std::string name; StateSpriteName(key, name))
    {
        return name;
    }
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::slider_fillImgName:
        return GraphicImgName();
    default:
        return {};
    }
}

void GUIToggle::ClearToggleSprite()
{
    ClearStateSprites();
}

bool GUIToggle::isInitializeCheck() const
{
    return SpriteArrived(GraphicImg(), GraphicImgName()) &&
           SpriteArrived(TargetGraphicImg(), NormalSprite().value_or(""));
}

void GUIToggle::CollectEventMethods()
{
    GUISelectable::CollectEventMethods();
    DeclareInteractableEvents({"OnPointerClick"});
}

// Position is not applied here. With w or h 0 the images get no size and keep their type; a toggle
// of 0 by 0 takes the native sizes once sprites arrive.
void GUIToggle::OnCreate(int32_t, int32_t, int32_t w, int32_t h)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
    SceneObject* main = MainGo()->Go();
    auto bg = CGameObject::Create("bg", nullptr, true);
    auto check = CGameObject::Create("check", nullptr, true);
    // From here on TargetGraphicImg() and GraphicImg() can find their objects, as both go through
    // these two members.
    SetMemberObject(Enum_targetGraphicImg, AsObject(bg));
    SetMemberObject(Enum_GraphicImg, AsObject(check));
    bg->Go()->SetParent(main);
    check->Go()->SetParent(bg->Go());
    auto* bgImage = bg->Go()->AddComponent<Image>();
    auto* checkImage = check->Go()->AddComponent<Image>();

    auto* toggle = main->AddComponent<Platform::Engine::Toggle>();
    SetUpComponent(*toggle, bgImage, Platform::Engine::Selectable::NavigationMode::Automatic);
    toggle->SetCheckGraphic(checkImage);
    if (w != 0 && h != 0)
    {
        const Vector2 size{static_cast<float>(w), static_cast<float>(h)};
        bg->SizeDelta(size);
        check->SizeDelta(size);
        // Sliced, so that a given size stretches the middle of a bordered sprite and leaves its
        // borders unscaled.
        bgImage->SetType(Image::Type::Sliced);
        checkImage->SetType(Image::Type::Sliced);
    }
    ClearToggleSprite();
    // After the toggle component, so that the state has flipped when the click reaches the scripts.
    RegisterEvent(UCE::PointerClick);
    // Comes after the toggle component is added, because OnChangedMember hands the flag to that
    // component and skips it when there is none.
    Interactable(true);
}

void GUIToggle::OnDestroy()
{
    if (Platform::Engine::Toggle* toggle = Toggle())
    {
        toggle->SetSpriteState(CleanTransition(toggle->GetSpriteState()));
    }
    // Setting the empty name releases the check mark's sprite through OnSetMember, and
    // OnChangedMember loads nothing for it.
    GraphicImgName("");
    UnRegisterEvent(UCE::PointerClick);
    GUISelectable::OnDestroy();
}

bool GUIToggle::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::spriteName) || key == Id(eUIMember::slider_fillImgName))
    {
        // Must run before the base class gets the value: GetSpriteName still has to return the old
        // name here.
        ReleaseReplacedSprite(GetSpriteName(key), value);
    }
    return GUISelectable::OnSetMember(key, value);
}

void GUIToggle::OnChangedMember(int32_t key, const SValue& value)
{
    GUISelectable::OnChangedMember(key, value);
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::spriteName:
    case eUIMember::slider_fillImgName:
        // An empty name only clears the member; there is nothing to load.
        if (!value.ToString().empty())
        {
            LoadSprite(value.ToString());
        }
        break;
    case eUIMember::interactable:
        if (Platform::Engine::Toggle* toggle = Toggle())
        {
            toggle->SetInteractable(value.ToBoolean());
        }
        break;
    default:
        ApplySelectableMember(key, value, [this] { ClearToggleSprite(); });
        break;
    }
}

void GUIToggle::OnResoureSprite(const std::string& name,
                                const std::shared_ptr<Platform::Engine::Sprite>& sprite)
{
    // The name tests are independent, so one sprite named for both background and check mark lands
    // on both images. An unset normal sprite matches no name.
    if (name == NormalSprite())
    {
        if (Image* image = TargetGraphicImg())
        {
            image->SetSprite(sprite);
        }
    }
    PutStateSprite(name, sprite);
    if (name == GraphicImgName())
    {
        if (Image* image = GraphicImg())
        {
            image->SetSprite(sprite);
        }
    }
    // Checked after the images have been filled, because the check looks at those same images.
    if (isInitializeCheck())
    {
        IsInitialize(true);
    }
    if (Width() == 0 && Height() == 0)
    {
        AutoSize();
    }
}

} // namespace CorvaFramework
