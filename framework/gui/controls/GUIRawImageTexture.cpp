/*
 * Shows the picture named by the spriteName member, and a change of that member drives everything.
 * OnSetMember gives back the old picture, OnChangedMember starts the load, and the result arrives
 * in one of the OnResoure overloads, which check that the name is still wanted before ShowTexture
 * puts it on the raw image. The held asset handles record what ReleasePicture has to unload.
 */
#include "framework/gui/controls/GUIRawImageTexture.h"

#include "framework/gui/GUITextElementServices.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/runtime/NumberText.h"
#include "tables/presentation.h"

#include <cmath>

namespace CorvaFramework
{

using Platform::Engine::AssetKind;
using Platform::Engine::RawImage;
using Platform::Engine::SceneObject;
using Platform::Engine::Texture2D;

namespace
{
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

// Keys match as text or as numbers, so "7" and "07" are the same key. If either text is not a
// number, only equal text matches.
bool SameKey(const std::string& a, const std::string& b)
{
    int32_t left = 0;
    int32_t right = 0;
    return a == b ||
           (Platform::Runtime::TryParse(a, left) && Platform::Runtime::TryParse(b, right) && left == right);
}
} // namespace

std::shared_ptr<GUIRawImageTexture>
GUIRawImageTexture::CreateRawImageTexture(const std::string& key, const std::string& TextureName, int32_t x,
                                          int32_t y, const ElementPtr& parent, bool autoDepth, int32_t w,
                                          int32_t h)
{
    // The table is asked only when both sides are 0. With a name that is no number, or a key
    // without a row, the size stays 0 by 0 and ShowTexture takes it from the picture once that
    // arrives.
    if (w == 0 && h == 0)
    {
        int32_t atlasKey = 0;
        if (Platform::Runtime::TryParse(TextureName, atlasKey))
        {
            if (const auto row = GUIAtlasDataPool::Instance().Get(atlasKey))
            {
                w = row->W;
                h = row->H;
            }
        }
    }
    auto view = UIElement::Create<GUIRawImageTexture>(key, parent, x, y, w, h, autoDepth);
    // Setting the name is what starts the load, so it comes after the view exists.
    view->TextureName(TextureName);
    return view;
}

std::string GUIRawImageTexture::TextureName() const
{
    return GetMemberString(eUIMember::spriteName).value_or("");
}
void GUIRawImageTexture::TextureName(const std::string& value)
{
    SetMember(eUIMember::spriteName, SValue(value));
}

RawImage* GUIRawImageTexture::RawImg() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<RawImage>() : nullptr;
}

// Lets the raw image size its own rect first, then copies that size into the view's Width and
// Height. Fractions are cut off: 127.9 becomes 127.
void GUIRawImageTexture::OnAutoSize()
{
    RawImage* raw = RawImg();
    if (raw == nullptr)
    {
        return;
    }
    raw->SetNativeSize();
    const Vector2 size = raw->GetRectTransform().SizeDelta();
    Width(static_cast<int32_t>(size.x));
    Height(static_cast<int32_t>(size.y));
}

bool GUIRawImageTexture::OnPointerClick(const Boxed&, const Platform::Engine::BaseEventData* eventData)
{
    // Click handlers are called with the pointer event of the click.
    const auto* pointer = static_cast<const Platform::Engine::PointerEventData*>(eventData);
    if (pointer != nullptr && MainGo() != nullptr)
    {
        // The press position is turned from screen into local coordinates and stored as one text,
        // x and y parted by a slash. Without an event or a main object the earlier text stays.
        const Vector3 local =
            GetPointByScreenPoint(Vector3(pointer->pressPosition.x, pointer->pressPosition.y, 0));
        SetData("pressPosition",
                Platform::Runtime::ToString(local.x) + "/" + Platform::Runtime::ToString(local.y));
    }
    return true;
}

bool GUIRawImageTexture::isInitializeCheck() const
{
    const RawImage* raw = RawImg();
    return raw != nullptr && raw->Texture() != nullptr;
}

void GUIRawImageTexture::CollectEventMethods()
{
    UIElement::CollectEventMethods();
    DeclareEventMethod("OnPointerClick", [this](const Boxed& key, const Platform::Engine::BaseEventData* data)
                       { return OnPointerClick(key, data); });
}

void GUIRawImageTexture::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
    MainGo()->Go()->AddComponent<RawImage>();
}

void GUIRawImageTexture::OnDestroy()
{
    // Clearing the name sends the picture back through OnSetMember, so this runs before the base
    // class destroys its part.
    TextureName("");
    UIElement::OnDestroy();
}

// A sprite and a texture go back by different calls, and m_Sp decides which. Both handles are
// emptied afterwards, so a second call unloads nothing. A texture that came without an asset has
// no handle and is only taken off the raw image.
void GUIRawImageTexture::ReleasePicture()
{
    RawImage* raw = RawImg();
    if (m_Sp)
    {
        UnLoadResource(m_SpAsset);
        m_Sp.reset();
    }
    else if (m_TexAsset)
    {
        UnLoadTex(m_TexAsset);
    }
    m_SpAsset.reset();
    m_TexAsset.reset();
    if (raw != nullptr)
    {
        raw->SetTexture(nullptr);
    }
}

bool GUIRawImageTexture::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::spriteName))
    {
        // The old name is still stored at this point, which allows the comparison. Setting the
        // same text again keeps the picture.
        const std::string current = TextureName();
        if (!current.empty() && current != value.ToString())
        {
            ReleasePicture();
        }
    }
    return UIElement::OnSetMember(key, value);
}

void GUIRawImageTexture::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
    if (key != Id(eUIMember::spriteName))
    {
        return;
    }
    const std::string name = value.ToString();
    if (name.empty())
    {
        CDebug::LogWarning("texture name is Null or Empty");
        return;
    }
    LoadTex(name);
}

void GUIRawImageTexture::OnResoure(const std::string& key, const EngineAsset& instance)
{
    if (IsDestroy())
    {
        return;
    }
    EngineAsset held = instance;
    // A picture of a name no longer asked for would cover the current one; it goes back at once.
    if (!SameKey(key, TextureName()))
    {
        UnLoadResource(held);
        return;
    }
    const bool picture =
        instance && (instance->Kind() == AssetKind::Sprite || instance->Kind() == AssetKind::Texture);
    // An asset of another kind gets an empty resource, so it ends in the same branch as a picture
    // that yields no sprite.
    const TextElementResource resource =
        picture ? TextElementResourceOf(key, instance) : TextElementResource{};
    if (!resource.sprite)
    {
        UnLoadResource(held);
        // A load that brought no usable picture also ends the wait: the view is marked initialized
        // without a new texture.
        IsInitialize(true);
        return;
    }
    // Must come before the new handles are stored, because it unloads and empties those same
    // fields.
    ReleasePicture();
    if (instance->Kind() == AssetKind::Sprite)
    {
        m_Sp = resource.sprite;
        m_SpAsset = instance;
    }
    else
    {
        // m_Sp stays empty here although a sprite was built to reach the texture, so Sp() returns
        // null for texture assets and ReleasePicture takes the texture branch.
        m_TexAsset = instance;
    }
    ShowTexture(resource.sprite->Texture());
}

void GUIRawImageTexture::OnResoure(const std::string& key, const std::shared_ptr<Texture2D>& texture)
{
    if (IsDestroy())
    {
        return;
    }
    // An outdated texture is simply ignored, as this overload receives no asset handle to give
    // back.
    if (!SameKey(key, TextureName()))
    {
        return;
    }
    ReleasePicture();
    ShowTexture(texture);
}

void GUIRawImageTexture::ShowTexture(std::shared_ptr<Texture2D> texture)
{
    if (RawImage* raw = RawImg())
    {
        raw->SetTexture(std::move(texture));
    }
    // Only a view without a size adapts. If the first picture makes it 256 by 128, a later one of
    // 64 by 64 is shown at 256 by 128.
    if (Width() == 0 && Height() == 0)
    {
        OnAutoSize();
    }
    IsInitialize(true);
}

} // namespace CorvaFramework
