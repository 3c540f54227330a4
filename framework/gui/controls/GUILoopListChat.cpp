/*
 * Makes a sprite that can also tell a line list how large it wants to be. The creation routine
 * settles the size, creates the element and then applies sprite and material, while OnCreate puts
 * an image and a layout element on the main object. The preferred size is stored only in that
 * layout element, so the accessors read and write it there and the list's layout group sees a new
 * value without further copying. Member handling is left to GUISprite.
 */
#include "framework/gui/controls/GUILoopListChat.h"

#include "framework/model/CGameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

using Platform::Engine::BaseEventData;
using Platform::Engine::LayoutElement;
using Platform::Engine::SceneObject;

std::shared_ptr<GUILoopListChat> GUILoopListChat::CreateLoopListChat(const std::string& key,
                                                                     const std::string& sprite, int32_t x,
                                                                     int32_t y, const ElementPtr& parent,
                                                                     int32_t w, int32_t h, bool autoSize,
                                                                     bool autoDepth)
{
    // Must come before Create, which takes the final size. The table is asked only when both
    // values are 0: a size of 0 by 50 is passed on as given.
    if (w == 0 && h == 0)
    {
        GUISpriteManager::Instance().SetSizeBySpriteData(sprite, w, h);
    }
    auto element = UIElement::Create<GUILoopListChat>(key, parent, x, y, w, h, autoDepth);
    element->AutoSize(autoSize);
    element->SpriteName(sprite);
    element->LoadResoure(std::to_string(MatName::GrayMat()));
    return element;
}

LayoutElement* GUILoopListChat::mLayoutElement() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<LayoutElement>() : nullptr;
}

int32_t GUILoopListChat::PreferredWidth() const
{
    const LayoutElement* layout = mLayoutElement();
    return layout != nullptr ? static_cast<int32_t>(layout->PreferredWidth()) : 0;
}
void GUILoopListChat::PreferredWidth(int32_t value)
{
    if (LayoutElement* layout = mLayoutElement())
    {
        layout->SetPreferredWidth(static_cast<float>(value));
    }
}
int32_t GUILoopListChat::PreferredHeight() const
{
    const LayoutElement* layout = mLayoutElement();
    return layout != nullptr ? static_cast<int32_t>(layout->PreferredHeight()) : 0;
}
// Meant to be set whenever the cell is filled for another item, because a recycled cell otherwise
// keeps the height of the item it showed before.
void GUILoopListChat::PreferredHeight(int32_t value)
{
    if (LayoutElement* layout = mLayoutElement())
    {
        layout->SetPreferredHeight(static_cast<float>(value));
    }
}

void GUILoopListChat::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
    SceneObject* main = MainGo()->Go();
    main->AddComponent<Platform::Engine::Image>();
    // The preferred size accessors look for this component; without it they would read 0 and drop
    // writes.
    main->AddComponent<LayoutElement>();
    Interactable(true);
    ImageGray(false);
    ImageType(SpriteType::Simple);
    // The picture starts out letting pointer rays pass through it.
    IsRaycastTarget(false);
}

void GUILoopListChat::OnDestroy()
{
    GUISprite::OnDestroy();
}

bool GUILoopListChat::OnSetMember(int32_t key, SValue& value)
{
    return GUISprite::OnSetMember(key, value);
}

void GUILoopListChat::OnChangedMember(int32_t key, const SValue& value)
{
    GUISprite::OnChangedMember(key, value);
}

// The selection handlers ask Interactable when the event arrives, not when they are declared, so
// switching the cell on or off takes effect without declaring them again.
void GUILoopListChat::CollectEventMethods()
{
    GUISprite::CollectEventMethods();
    DeclareEventMethod("OnSelect", [this](const Boxed&, const BaseEventData*) { return Interactable(); });
    DeclareEventMethod("OnDeselect", [this](const Boxed&, const BaseEventData*) { return Interactable(); });
    DeclareEventMethod("OnPointerClick", [](const Boxed&, const BaseEventData*) { return true; });
}

} // namespace CorvaFramework
