#include "framework/gui/controls/GUIItemIconBtn.h"

#include "framework/gui/GUIScript.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/gui/UIUtility.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_game.h"

#include <iterator>

namespace CorvaFramework
{

namespace
{
using Platform::Engine::Image;
using Platform::Engine::Selectable;

constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

struct SlotPlace
{
    eUIMember member;
    const char* name;
    UIAnchor anchor;
    UIAroundPivot pivot;
};

// The slots in member order; the depth of a slot is its place in this order.
constexpr SlotPlace kSlots[] = {
    {eUIMember::item_Bg, "item_Bg", UIAnchor::Center, UIAroundPivot::Center},
    {eUIMember::item_OutLine, "item_OutLine", UIAnchor::Center, UIAroundPivot::Center},
    {eUIMember::item_Icon, "item_Icon", UIAnchor::Center, UIAroundPivot::Center},
    {eUIMember::item_RightBottom, "item_RightBottom", UIAnchor::BottomRight, UIAroundPivot::BottomRight},
    {eUIMember::item_LeftBottom, "item_LeftBottom", UIAnchor::BottomLeft, UIAroundPivot::BottomLeft},
    {eUIMember::item_LeftTop, "item_LeftTop", UIAnchor::TopLeft, UIAroundPivot::TopLeft},
    {eUIMember::item_RightTop, "item_RightTop", UIAnchor::TopRight, UIAroundPivot::TopRight},
    {eUIMember::item_SelectName, "item_SelectName", UIAnchor::Center, UIAroundPivot::Center},
};

const SlotPlace* SlotOf(int32_t key)
{
    const int32_t at = GUIItemIconBtn::GetChildDepth(key);
    return at >= 0 && at < static_cast<int32_t>(std::size(kSlots)) ? &kSlots[at] : nullptr;
}

bool IsPictureSlot(int32_t key)
{
    return key == Id(eUIMember::item_Bg) || key == Id(eUIMember::item_Icon) ||
           key == Id(eUIMember::item_LeftBottom) || key == Id(eUIMember::item_LeftTop) ||
           key == Id(eUIMember::item_RightTop) || key == Id(eUIMember::item_SelectName);
}

bool KnownSprite(const std::string& name)
{
    return GUISpriteManager::Instance().SpriteDatas().count(name) != 0;
}

std::string GuidOf(const UIElement::ElementPtr& element)
{
    return element ? element->GetGuid() : std::string();
}
} // namespace

std::shared_ptr<GUIItemIconBtn> GUIItemIconBtn::CreateItemIconBtn(const std::string& key,
                                                                  const std::string& sprite, int32_t x,
                                                                  int32_t y, const ElementPtr& parent,
                                                                  int32_t w, int32_t h, bool autoSize,
                                                                  const std::string& FontName, bool autoDepth)
{
    if (w == 0 && h == 0)
    {
        GUISpriteManager::Instance().SetSizeBySpriteData(sprite, w, h);
    }
    auto button = Create<GUIItemIconBtn>(key, parent, x, y, w, h, autoDepth);
    button->Transition(eTransition::None);
    button->AutoSize(autoSize);
    button->FontName(FontName);
    button->NormalSprite(sprite);
    return button;
}

int32_t GUIItemIconBtn::GetChildDepth(int32_t memberId)
{
    return memberId - Id(eUIMember::item_Bg);
}

// --- properties ---

bool GUIItemIconBtn::AutoSize() const
{
    return GetMember(eUIMember::label_auto_size).ToBoolean();
}
void GUIItemIconBtn::AutoSize(bool value)
{
    SetMember(eUIMember::label_auto_size, SValue(value));
}
std::string GUIItemIconBtn::FontName() const
{
    return GetMemberString(eUIMember::font_name).value_or("");
}
void GUIItemIconBtn::FontName(const std::string& value)
{
    SetMember(eUIMember::font_name, SValue(value));
}

std::optional<std::string> GUIItemIconBtn::BgName() const
{
    return GetMemberString(eUIMember::item_Bg);
}
void GUIItemIconBtn::BgName(const std::optional<std::string>& value)
{
    SetMember(eUIMember::item_Bg, SValue(value));
}
std::optional<std::string> GUIItemIconBtn::OutLineName() const
{
    return GetMemberString(eUIMember::item_OutLine);
}
void GUIItemIconBtn::OutLineName(const std::optional<std::string>& value)
{
    SetMember(eUIMember::item_OutLine, SValue(value));
}
std::optional<std::string> GUIItemIconBtn::IconName() const
{
    return GetMemberString(eUIMember::item_Icon);
}
void GUIItemIconBtn::IconName(const std::optional<std::string>& value)
{
    SetMember(eUIMember::item_Icon, SValue(value));
}
std::optional<std::string> GUIItemIconBtn::ItemCount() const
{
    return GetMemberString(eUIMember::item_RightBottom);
}
void GUIItemIconBtn::ItemCount(const std::optional<std::string>& value)
{
    SetMember(eUIMember::item_RightBottom, SValue(value));
}
std::optional<std::string> GUIItemIconBtn::LeftBottomName() const
{
    return GetMemberString(eUIMember::item_LeftBottom);
}
void GUIItemIconBtn::LeftBottomName(const std::optional<std::string>& value)
{
    SetMember(eUIMember::item_LeftBottom, SValue(value));
}
std::optional<std::string> GUIItemIconBtn::LeftTopName() const
{
    return GetMemberString(eUIMember::item_LeftTop);
}
void GUIItemIconBtn::LeftTopName(const std::optional<std::string>& value)
{
    SetMember(eUIMember::item_LeftTop, SValue(value));
}
std::optional<std::string> GUIItemIconBtn::RightTopName() const
{
    return GetMemberString(eUIMember::item_RightTop);
}
void GUIItemIconBtn::RightTopName(const std::optional<std::string>& value)
{
    SetMember(eUIMember::item_RightTop, SValue(value));
}
std::optional<std::string> GUIItemIconBtn::SelectName() const
{
    return GetMemberString(eUIMember::item_SelectName);
}
void GUIItemIconBtn::SelectName(const std::optional<std::string>& value)
{
    SetMember(eUIMember::item_SelectName, SValue(value));
}

// --- slots ---

std::string* GUIItemIconBtn::SlotGuid(int32_t key)
{
    return const_cast<std::string*>(static_cast<const GUIItemIconBtn*>(this)->SlotGuid(key));
}

const std::string* GUIItemIconBtn::SlotGuid(int32_t key) const
{
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::item_Bg:
        return &m_BgGuid;
    case eUIMember::item_OutLine:
        return &m_OutLineGuid;
    case eUIMember::item_Icon:
        return &m_IconGuid;
    case eUIMember::item_RightBottom:
        return &m_CornerMarkNumGuid;
    case eUIMember::item_LeftBottom:
        return &m_CornerMarkLeftBottomGuid;
    case eUIMember::item_LeftTop:
        return &m_CornerMarkLeftTopGuid;
    case eUIMember::item_RightTop:
        return &m_CornerMarkRightTopGuid;
    case eUIMember::item_SelectName:
        return &m_SelectSpGuid;
    default:
        return nullptr;
    }
}

std::shared_ptr<GUISprite> GUIItemIconBtn::SlotSprite(int32_t key) const
{
    const std::string* guid = SlotGuid(key);
    return guid != nullptr ? std::dynamic_pointer_cast<GUISprite>(GUIScript::GetByGuid(*guid)) : nullptr;
}

void GUIItemIconBtn::SetSlotGuid(int32_t key, const ElementPtr& element)
{
    if (std::string* guid = SlotGuid(key))
    {
        *guid = GuidOf(element);
    }
}

std::shared_ptr<GUISprite> GUIItemIconBtn::Bg() const
{
    return SlotSprite(Id(eUIMember::item_Bg));
}
void GUIItemIconBtn::Bg(const std::shared_ptr<GUISprite>& value)
{
    m_BgGuid = GuidOf(value);
}
std::shared_ptr<GUISprite> GUIItemIconBtn::OutLine() const
{
    return SlotSprite(Id(eUIMember::item_OutLine));
}
void GUIItemIconBtn::OutLine(const std::shared_ptr<GUISprite>& value)
{
    m_OutLineGuid = GuidOf(value);
}
std::shared_ptr<GUISprite> GUIItemIconBtn::Icon() const
{
    return SlotSprite(Id(eUIMember::item_Icon));
}
void GUIItemIconBtn::Icon(const std::shared_ptr<GUISprite>& value)
{
    m_IconGuid = GuidOf(value);
}
std::shared_ptr<GUILabel> GUIItemIconBtn::CornerMarkNum() const
{
    return std::dynamic_pointer_cast<GUILabel>(GUIScript::GetByGuid(m_CornerMarkNumGuid));
}
void GUIItemIconBtn::CornerMarkNum(const std::shared_ptr<GUILabel>& value)
{
    m_CornerMarkNumGuid = GuidOf(value);
}
std::shared_ptr<GUISprite> GUIItemIconBtn::CornerMarkLeftBottom() const
{
    return SlotSprite(Id(eUIMember::item_LeftBottom));
}
void GUIItemIconBtn::CornerMarkLeftBottom(const std::shared_ptr<GUISprite>& value)
{
    m_CornerMarkLeftBottomGuid = GuidOf(value);
}
std::shared_ptr<GUISprite> GUIItemIconBtn::CornerMarkLeftTop() const
{
    return SlotSprite(Id(eUIMember::item_LeftTop));
}
void GUIItemIconBtn::CornerMarkLeftTop(const std::shared_ptr<GUISprite>& value)
{
    m_CornerMarkLeftTopGuid = GuidOf(value);
}
std::shared_ptr<GUISprite> GUIItemIconBtn::CornerMarkRightTop() const
{
    return SlotSprite(Id(eUIMember::item_RightTop));
}
void GUIItemIconBtn::CornerMarkRightTop(const std::shared_ptr<GUISprite>& value)
{
    m_CornerMarkRightTopGuid = GuidOf(value);
}
std::shared_ptr<GUISprite> GUIItemIconBtn::SelectSp() const
{
    return SlotSprite(Id(eUIMember::item_SelectName));
}
void GUIItemIconBtn::SelectSp(const std::shared_ptr<GUISprite>& value)
{
    m_SelectSpGuid = GuidOf(value);
}

void GUIItemIconBtn::SizeIcon(UIElement& icon, const std::string& name) const
{
    int32_t w = 0;
    int32_t h = 0;
    GUISpriteManager::Instance().SetSizeBySpriteData(name, w, h);
    icon.Width(static_cast<int32_t>(static_cast<float>(w) * m_IconScale));
    icon.Height(static_cast<int32_t>(static_cast<float>(h) * m_IconScale));
}

void GUIItemIconBtn::IconScale(float value)
{
    m_IconScale = value;
    if (const auto icon = Icon())
    {
        SizeIcon(*icon, IconName().value_or(""));
    }
}

void GUIItemIconBtn::PlaceSlot(int32_t key, UIElement& child)
{
    const SlotPlace* slot = SlotOf(key);
    if (slot == nullptr)
    {
        return;
    }
    child.Anchor(slot->anchor);
    child.Pivot(slot->pivot);
    child.Depth(GetChildDepth(key));
    child.X(0);
    child.Y(0);
    switch (slot->member)
    {
    case eUIMember::item_Bg:
        // A square on the button's width, whatever its height.
        child.Width(Width() - 20);
        child.Height(Width() - 20);
        break;
    case eUIMember::item_Icon:
        if (dynamic_cast<GUISprite*>(&child) != nullptr)
        {
            SizeIcon(child, IconName().value_or(""));
        }
        break;
    case eUIMember::item_SelectName:
        child.Visible(false);
        break;
    default:
        break;
    }
}

void GUIItemIconBtn::SetSlotSprite(int32_t key, const std::string& name)
{
    std::shared_ptr<GUISprite> child = SlotSprite(key);
    if (!name.empty() && child)
    {
        child->SpriteName(name);
        child->Visible(true);
        if (key == Id(eUIMember::item_Icon))
        {
            SizeIcon(*child, name);
        }
        else
        {
            int32_t w = 0;
            int32_t h = 0;
            GUISpriteManager::Instance().SetSizeBySpriteData(name, w, h);
            child->Width(w);
            child->Height(h);
        }
    }
    else if (!name.empty())
    {
        const SlotPlace* slot = SlotOf(key);
        child = GUISprite::CreateSprite(slot->name, name, 0, 0, shared_from_this(), false, 0, 0, false);
        PlaceSlot(key, *child);
    }
    else if (child)
    {
        child->Visible(false);
    }
    SetSlotGuid(key, child);
}

void GUIItemIconBtn::SetCount(const std::string& text)
{
    std::shared_ptr<GUILabel> label = CornerMarkNum();
    int32_t count = 0;
    const bool isNumber = Platform::Runtime::TryParse<int32_t>(text, count);
    if (label)
    {
        label->TextString(text);
    }
    else if (isNumber && count > 1)
    {
        label = GUILabel::CreateText(std::to_string(Id(eUIMember::item_RightBottom)), text, 0, 0,
                                     shared_from_this(), 0, 0, FontName(), false, false, true);
        m_CornerMarkNumGuid = label->GetGuid();
        PlaceSlot(Id(eUIMember::item_RightBottom), *label);
    }
    if (label)
    {
        // A count of one says nothing; a text that is no number is always shown.
        label->Visible(!isNumber || count > 1);
    }
}

// --- components and operations ---

Image* GUIItemIconBtn::Img() const
{
    const auto go = MainGo();
    Platform::Engine::SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Image>() : nullptr;
}

Platform::Engine::Button* GUIItemIconBtn::Button() const
{
    const auto go = MainGo();
    Platform::Engine::SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Platform::Engine::Button>() : nullptr;
}

void GUIItemIconBtn::Select()
{
    if (const auto select = SelectSp())
    {
        select->Visible(true);
        select->Depth(GetChildCount());
    }
}

void GUIItemIconBtn::UnSelect()
{
    if (const auto select = SelectSp())
    {
        select->Visible(false);
    }
}

void GUIItemIconBtn::ImageAutoSize()
{
    if (Image* image = Img(); image != nullptr && image->GetSprite())
    {
        image->SetNativeSize();
    }
}

// --- events ---

bool GUIItemIconBtn::OnPointerClick(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return Interactable();
}
bool GUIItemIconBtn::OnPointerDown(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return Interactable();
}
bool GUIItemIconBtn::OnPointerUp(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return Interactable();
}
bool GUIItemIconBtn::OnSelect(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return Interactable();
}
bool GUIItemIconBtn::OnDeselect(const Boxed&, const Platform::Engine::BaseEventData*)
{
    return Interactable();
}

void GUIItemIconBtn::CollectEventMethods()
{
    GUISelectable::CollectEventMethods();
    DeclareEventTable<GUIItemIconBtn>({{"OnPointerClick", &GUIItemIconBtn::OnPointerClick},
                                       {"OnPointerDown", &GUIItemIconBtn::OnPointerDown},
                                       {"OnPointerUp", &GUIItemIconBtn::OnPointerUp},
                                       {"OnSelect", &GUIItemIconBtn::OnSelect},
                                       {"OnDeselect", &GUIItemIconBtn::OnDeselect}});
}

// --- lifecycle ---

bool GUIItemIconBtn::isInitializeCheck() const
{
    return SpriteArrived(Img(), NormalSprite().value_or(""));
}

void GUIItemIconBtn::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    const auto go = CGameObject::Create(Key(), nullptr, true);
    MainGo(go);
    Image* image = go->AddComponent<Image>();
    if (auto* button = go->AddComponent<Platform::Engine::Button>())
    {
        SetUpComponent(*button, image, Selectable::NavigationMode::None);
    }
    Interactable(true);
    RegisterEvent(UCE::PointerClick);
    RegisterEvent(UCE::Select);
    RegisterEvent(UCE::Deselect);
}

void GUIItemIconBtn::OnDestroy()
{
    if (Image* image = Img())
    {
        image->SetSprite(nullptr);
    }
    if (auto* button = Button())
    {
        button->SetSpriteState(CleanTransition(button->GetSpriteState()));
    }
    UnRegisterEvent(UCE::PointerClick);
    UnRegisterEvent(UCE::Select);
    UnRegisterEvent(UCE::Deselect);
    GUISelectable::OnDestroy();
}

void GUIItemIconBtn::OnResoure(const std::string&, const EngineAsset&) {}

void GUIItemIconBtn::OnResoureSprite(const std::string& name,
                                     const std::shared_ptr<Platform::Engine::Sprite>& sprite)
{
    if (name == NormalSprite().value_or(""))
    {
        if (Image* image = Img())
        {
            image->SetSprite(sprite);
            UIUtility::SetImageDefaultBorder(*image);
        }
        IsInitialize(true);
    }
    if (Width() == 0 && Height() == 0)
    {
        ImageAutoSize();
    }
}

// --- members ---

bool GUIItemIconBtn::OnSetMember(int32_t key, SValue& value)
{
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::spriteName:
        ReleaseReplacedSprite(NormalSprite().value_or(""), value);
        break;
    case eUIMember::item_Icon:
    {
        const std::string name = value.ToString();
        if (!name.empty() && !KnownSprite(name))
        {
            if (const auto row = GameGlobalConfigDataPool::Instance().Get("emptyIcon"))
            {
                value = SValue(row->Value);
            }
            else
            {
                CDebug::LogError("GUIItemIconBtn {0}: icon {1} is unknown and no emptyIcon is configured",
                                 Key(), name);
            }
        }
        break;
    }
    case eUIMember::selectableTransition:
        // The icon button never changes its look by state.
        value = SValue(static_cast<int32_t>(eTransition::None));
        break;
    default:
        break;
    }
    GUISelectable::OnSetMember(key, value);
    return true;
}

void GUIItemIconBtn::OnChangedMember(int32_t key, const SValue& value)
{
    GUISelectable::OnChangedMember(key, value);
    if (IsPictureSlot(key))
    {
        SetSlotSprite(key, value.ToString());
        return;
    }
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::spriteName:
        if (!value.ToString().empty())
        {
            LoadSprite(value.ToString());
        }
        break;
    case eUIMember::selectableTransition:
        if (auto* button = Button())
        {
            button->SetTransition(static_cast<eTransition>(value.ToInt32()));
        }
        break;
    case eUIMember::item_OutLine:
    {
        const std::string name = value.ToString();
        const auto background = Bg();
        if (name.empty())
        {
            if (background)
            {
                background->Visible(true);
            }
        }
        else
        {
            NormalSprite(name);
            if (background)
            {
                background->Visible(false);
            }
        }
        break;
    }
    case eUIMember::item_RightBottom:
        SetCount(value.ToString());
        break;
    default:
        break;
    }
}

} // namespace CorvaFramework
