/*
 * Builds pop-up tips from stacked blocks and keeps the open ones in one queue shared by the class.
 * CreateTips makes the tip, places it if asked and queues it; the static Add calls then fill it
 * from top to bottom. TipsHeight is the running cursor: each label or cut line is put there and
 * moves it down, so the order of calls is the order on screen. The first label sets the cursor,
 * and later ones go either directly on the tip or into a scrolling region that is made on demand
 * and capped by MaxHeight. The background sprite is loaded and released through the member hooks
 * at the end.
 */
#include "framework/gui/controls/GUITips.h"

#include "framework/base/ClassStatic.h"
#include "framework/gui/GUIScript.h"
#include "framework/gui/UIUtility.h"
#include "framework/gui/controls/GUIItemIconBtn.h"
#include "framework/gui/controls/GUIScrollRect.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"

#include <cstdlib>

namespace CorvaFramework
{

using Platform::Engine::Image;
using Platform::Engine::SceneObject;

namespace
{
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

// The tip's own sprites: the icon background, the cut line.
constexpr const char* kIconBackground = "1800400050";
constexpr const char* kCutLine = "1800600030";
constexpr const char* kLabelContainer = "1800400290";
constexpr const char* kFont = "system";
// The icon block's height; labels and lines below it start there.
constexpr int32_t kIconHeight = 110;

// Shared by all tips: new ones join at the back, so the front is the oldest.
struct TipsState
{
    std::deque<UIElement::ElementPtr> queue;
};

TipsState& Tips()
{
    return ClassStatic<TipsState>();
}

// The queue as the element events close tips from it.
class Queue final : public UIElement::ITipsQueue
{
public:
    std::size_t Count() const override { return Tips().queue.size(); }
    // Null when no tip is queued.
    UIElement::ElementPtr Peek() const override
    {
        return Tips().queue.empty() ? nullptr : Tips().queue.front();
    }
    void Dequeue() override
    {
        if (!Tips().queue.empty())
        {
            Tips().queue.pop_front();
        }
    }
    bool HasTipsChild(const UIElement& tip, uint64_t guid) const override
    {
        // An element that is not a tip has no recorded children, so the answer is false. For a tip
        // it comes from the guids that AddChild noted.
        const auto* tips = dynamic_cast<const GUITips*>(&tip);
        return tips != nullptr && tips->tipsChildGuid.count(guid) != 0;
    }
};

void InstallQueue()
{
    // UIElement is handed a bare pointer, so the object is static and stays valid after this call.
    // Installing it again hands over the same address.
    static Queue queue;
    UIElement::SetTipsQueue(&queue);
}

void Place(UIElement& element, UIAnchor anchor, UIAroundPivot pivot)
{
    element.Anchor(anchor);
    element.Pivot(pivot);
}

// Turns the two-character sequences \n and \t into a line break and a tab; every other backslash
// stays. The four characters a\nb become three. A backslash at the very end is kept, as there is
// no character after it to look at.
std::string Unescape(const std::string& value)
{
    std::string text;
    text.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i)
    {
        if (value[i] == '\\' && i + 1 < value.size() && (value[i + 1] == 'n' || value[i + 1] == 't'))
        {
            text += value[i + 1] == 'n' ? '\n' : '\t';
            ++i;
        }
        else
        {
            text += value[i];
        }
    }
    return text;
}

// The plain group that holds the label container inside the scrolling region.
class TipsGroup final : public UIElement
{
public:
    void OnCreate(int32_t, int32_t, int32_t, int32_t) override
    {
        MainGo(CGameObject::Create(Key(), nullptr, true));
    }
};

// Anchored and pivoted at the top left, so x and y are offsets from the parent's top left corner,
// with y growing downwards.
std::shared_ptr<GUILabel> MakeLabel(const std::string& key, const std::string& text, int32_t x, int32_t y,
                                    const UIElement::ElementPtr& parent, int32_t w, int32_t h)
{
    auto label = GUILabel::CreateText(key, text, x, y, parent, w, h, kFont, true, false, false);
    Place(*label, UIAnchor::TopLeft, UIAroundPivot::TopLeft);
    return label;
}
} // namespace

// The scrolling region for the lower labels and the transparent container inside it, made on first use.
void EnsureScrollRegion(GUITips& tips, int32_t childHeight, bool logTop)
{
    const int32_t W = tips.Width();
    const auto self = std::static_pointer_cast<GUITips>(tips.shared_from_this());
    if (!tips.scr)
    {
        // Fixes the cursor's position at the moment the region is made. This is the region's top
        // edge, and labels inside it are placed relative to it, so it must not change afterwards.
        tips.TopLabelHeight = tips.TipsHeight;
        if (logTop)
        {
            CDebug::Test("tips.TopLabelHeight:{0}", tips.TopLabelHeight);
        }
        auto scroll = GUIScrollRect::CreateScrollRect(
            "scr", 0, tips.TopLabelHeight, W - 10, 0, 0, false,
            UIElement::Vector2(static_cast<float>(W - 10), static_cast<float>(childHeight)), self,
            UIAroundPivot::Top, UIAnchor::Top, 1, false);
        Place(*scroll, UIAnchor::Top, UIAroundPivot::Top);
        tips.scr = scroll;
        tips.tmp = UIElement::Create<TipsGroup>("tmpParent", scroll, 0, 0, 0, 0, false);
        // Scrolling stays off until AddLabel finds that the tip would exceed its greatest height.
        scroll->Vertical(false);
    }
    if (!tips.LabelsParent_Scr)
    {
        auto container =
            GUISprite::CreateSprite("Parent", kLabelContainer, 0, 0, tips.tmp, false, W - 10, 0, false);
        Place(*container, UIAnchor::Top, UIAroundPivot::Top);
        container->Color(Platform::Engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        tips.LabelsParent_Scr = container;
    }
}

// Valid only after EnsureScrollRegion: the pointer is not checked, and the cast relies on that
// function storing a GUIScrollRect in scr.
GUIScrollRect& ScrollOf(const GUITips& tips)
{
    return static_cast<GUIScrollRect&>(*tips.scr);
}

// --- creation and placement ---

GUITips::TipsPtr GUITips::CreateTips(const std::string& key, const std::string& bgName, int32_t x, int32_t y,
                                     const ElementPtr& parent, int32_t w, int32_t h, int32_t maxHeight,
                                     int32_t exHeight, bool autoSize, bool autoPos, const ElementPtr& ele,
                                     const ElementPtr& panel, bool autoDepth)
{
    // Automatic placement replaces the x and y passed in. If the element or its panel is missing,
    // the error is logged and the tip is still made at the given position.
    if (autoPos)
    {
        if (ele && panel)
        {
            const Vector3 at = GetRealScreenPosition(ele, panel);
            PlaceBeside(at.x, at.y, panel->Width(), panel->Height(), ele->Width(), ele->Height(), w, h, x, y);
        }
        else
        {
            CDebug::LogError("CreateTips {0}: placing beside an element needs the element and its panel",
                             key);
        }
    }
    // The parameter h serves only the placement above; the starting height is exHeight plus the
    // icon block. An exHeight of 30 gives a tip 140 high and an ExtraHeight of 50, the space kept
    // free below the content.
    auto tip = UIElement::Create<GUITips>(key, parent, x, y, w, exHeight + kIconHeight, autoDepth);
    tip->TipsName(bgName);
    tip->AutoSize(autoSize);
    tip->labelList.clear();
    tip->ExtraHeight = exHeight + 20;
    tip->MaxHeight = maxHeight;
    tipsQueue().push_back(tip);
    InstallQueue();
    return tip;
}

// Gives the centre of the element in the panel's units, which is what PlaceBeside expects; zero
// when either one is missing.
UIElement::Vector3 GUITips::GetRealScreenPosition(const ElementPtr& element, const ElementPtr& panel)
{
    if (!element || !panel)
    {
        return Vector3::zero();
    }
    Vector3 point = GUIScript::GetScreenPoint(element);
    const int32_t screenW = Platform::Engine::Screen::Width();
    const int32_t screenH = Platform::Engine::Screen::Height();
    if (screenW > 0 && screenH > 0)
    {
        // Scales from screen pixels to panel units: on a screen 1920 wide with a panel of 1280, x
        // = 960 becomes 640. The size check above prevents a division by zero.
        point.x *= static_cast<float>(panel->Width()) / static_cast<float>(screenW);
        point.y *= static_cast<float>(panel->Height()) / static_cast<float>(screenH);
    }
    return CentreFromPivotPoint(point, element->Pivot(), element->Width(), element->Height());
}

// Moves from the pivot to the centre, with y growing upwards, so a top pivot subtracts half the
// height. A TopLeft point (100, 200) of a 40 by 20 element gives (120, 190). An unknown pivot
// leaves the point as it is.
UIElement::Vector3 GUITips::CentreFromPivotPoint(Vector3 point, UIAroundPivot pivot, int32_t width,
                                                 int32_t height)
{
    // Halved as whole numbers, so a width of 25 shifts by 12.
    const float halfW = static_cast<float>(width / 2);
    const float halfH = static_cast<float>(height / 2);
    float x = point.x;
    float y = point.y;
    switch (pivot)
    {
    case UIAroundPivot::TopLeft:
        x += halfW;
        y -= halfH;
        break;
    case UIAroundPivot::Top:
        y -= halfH;
        break;
    case UIAroundPivot::TopRight:
        x -= halfW;
        y -= halfH;
        break;
    case UIAroundPivot::Left:
        x += halfW;
        break;
    case UIAroundPivot::Center:
        break;
    case UIAroundPivot::Right:
        x -= halfW;
        break;
    case UIAroundPivot::BottomLeft:
        x += halfW;
        y += halfH;
        break;
    case UIAroundPivot::Bottom:
        y += halfH;
        break;
    case UIAroundPivot::BottomRight:
        x -= halfW;
        y += halfH;
        break;
    default:
        break;
    }
    return {x, y, 0.0f};
}

// Takes the element's centre with y growing upwards and gives the tip's offset from the panel's
// centre with y growing downwards.
void GUITips::PlaceBeside(float px, float py, int32_t PW, int32_t PH, int32_t EW, int32_t EH, int32_t w,
                          int32_t h, int32_t& x, int32_t& y)
{
    const float clear = 10.0f;
    // Right of the element if the tip fits there with a gap of 10, otherwise left. With PW 1000,
    // EW 100 and w 200 the tip needs 260: at px 300 there are 700, so cx is 460 and x is -40; at
    // px 900 only 100 are left, so cx is 740 and x is 240.
    const float cx = static_cast<float>(PW) - px > static_cast<float>(w + EW / 2) + clear
                         ? px + static_cast<float>(EW / 2 + w / 2) + clear
                         : px - static_cast<float>(EW / 2) - static_cast<float>(w / 2) - clear;
    x = static_cast<int32_t>(cx - static_cast<float>(PW / 2));
    // Lines up the top edges if there is more than h below the element's top, otherwise the bottom
    // edges. With py 100, EH 100 and h 300 the top is at 150, so the bottoms are lined up: cy = 50
    // + 150 = 200.
    const float cy = py + static_cast<float>(EH / 2) > static_cast<float>(h)
                         ? py + static_cast<float>(EH / 2) - static_cast<float>(h / 2)
                         : py - static_cast<float>(EH / 2) + static_cast<float>(h / 2);
    const int32_t yv = static_cast<int32_t>(static_cast<float>(PH / 2) - cy);
    // Keeps the offset only if the whole tip stays inside the panel's height, otherwise centres it
    // vertically. With PH 600 and the cy of 200 above, yv is 100 and 150 + 300 - 100 = 350 exceeds
    // 300, so y is 100.
    y = h / 2 + PH / 2 - std::abs(yv) > h ? yv : 0;
}

std::deque<UIElement::ElementPtr>& GUITips::tipsQueue()
{
    return Tips().queue;
}

// A copy, so callers can go through it while tips are being added or closed.
std::vector<UIElement::ElementPtr> GUITips::QueuedTips() const
{
    const auto& queue = tipsQueue();
    return {queue.begin(), queue.end()};
}

std::map<std::string, std::string> GUITips::ChildGuids() const
{
    std::map<std::string, std::string> guids;
    for (const auto& [guid, key] : tipsChildGuid)
    {
        // As text the guids sort by character, so "10" comes before "9".
        guids.emplace(std::to_string(guid), key);
    }
    return guids;
}

// --- content ---

void GUITips::AddIcon(const TipsPtr& tips, const std::string& spriteName,
                      const std::optional<std::string>& itemIconName,
                      const std::optional<std::string>& itemIconSprite_Bottom)
{
    if (!tips)
    {
        return;
    }
    if (itemIconName)
    {
        // The item icon's frame is the item icon name; the tip's sprite goes into its icon slot.
        tips->Height(kIconHeight);
        auto icon = GUIItemIconBtn::CreateItemIconBtn("ItemIcon", *itemIconName, 25, 25, tips, 0, 0, true,
                                                      kFont, true);
        // Only the guid is kept; ItemIcon() looks the button up again when it is needed.
        tips->itemIcon_Guid = icon->GetGuid();
        Place(*icon, UIAnchor::TopLeft, UIAroundPivot::TopLeft);
        icon->IconName(spriteName);
        if (itemIconSprite_Bottom)
        {
            auto bottom = GUISprite::CreateSprite("iconSprite_Bottom", *itemIconSprite_Bottom, 0, 0, icon,
                                                  true, 0, 0, false);
            tips->itemIconSprite_Bottom_Guid = bottom->GetGuid();
            Place(*bottom, UIAnchor::Bottom, UIAroundPivot::Bottom);
        }
        // The item icon takes the place of the plain one, so neither Icon_Bg nor Icon is made on
        // this path.
        return;
    }
    if (!tips->Icon_Bg)
    {
        auto background = GUISprite::CreateSprite("Icon_Bg", kIconBackground, 25, 25, tips, true, 0, 0, true);
        Place(*background, UIAnchor::TopLeft, UIAroundPivot::TopLeft);
        tips->Icon_Bg = background;
    }
    // A tip gets one plain icon: once Icon is set, another call with a different sprite changes
    // nothing.
    if (!tips->Icon)
    {
        // Replaces the starting height, so 140 drops to 110; content added later makes the tip
        // grow again.
        tips->Height(kIconHeight);
        tips->Icon =
            GUISprite::CreateSprite(spriteName, spriteName, 0, -1, tips->Icon_Bg, false, 70, 70, true);
        Place(*tips->Icon, UIAnchor::Center, UIAroundPivot::Center);
    }
}

void GUITips::AddCornerMark(const TipsPtr& tips, const std::string& spriteName, bool isBaseIcon,
                            UIAnchor anchor, UIAroundPivot pivot, int32_t posX, int32_t posY)
{
    if (!tips || spriteName.empty())
    {
        return;
    }
    // On the base icon the position is relative to Icon, which is set only by the form of AddIcon
    // without an item icon name, so that call has to come first.
    const ElementPtr parent = isBaseIcon ? ElementPtr(tips->Icon) : ElementPtr(tips);
    auto mark = GUISprite::CreateSprite("corner_mark", spriteName, posX, posY, parent, true, 0, 0, true);
    Place(*mark, anchor, pivot);
    tips->CornerMark = mark;
}

void GUITips::AddLabel(const TipsPtr& tips, const std::string& value, int32_t x, bool isLabelParent,
                       int32_t fontSize, int32_t defaultHeight)
{
    if (!tips)
    {
        return;
    }
    const int32_t W = tips->Width();
    const std::string text = Unescape(value);

    // The line height is what the text takes at that width and size.
    auto measure =
        GUILabel::CreateText("test", text, 0, 1000, tips, W - x - 25, 26, kFont, true, false, false);
    // This temporary label gets the bare text and a real font size, and is released as soon as its
    // height is known. The visible label carries its size in a rich text tag instead.
    measure->TextString(text);
    measure->FontSize(fontSize);
    const int32_t L = measure->PreferHeight();
    measure->Release();

    const std::string shown = "<size=" + std::to_string(fontSize) + ">" + text + "</size>";
    const std::string key = "Label_" + std::to_string(tips->labelList.size());
    // The first label sets the cursor: with a default height of 30 and a text height of 26, the
    // next one starts from 56. No line interval is added here and the tip's height stays as it is.
    if (tips->labelList.empty())
    {
        tips->TipsHeight = defaultHeight;
        tips->labelList.push_back(MakeLabel(key, shown, x, tips->TipsHeight, tips, W - x - 25, L));
        tips->TipsHeight += L;
        return;
    }
    // With the cursor still at 0 there is nothing to stack below, so the label is dropped with a
    // log line.
    if (tips->TipsHeight == 0)
    {
        CDebug::Test("请先添加物品名字等属性");
        return;
    }
    // Small indents are stretched around 25: 25 stays 25 and 40 becomes 55, while 60 is used
    // unchanged.
    const int32_t indent = x <= 50 ? 2 * x - 25 : x;
    if (isLabelParent)
    {
        // Pushes the cursor below the icon block. This must happen before the region is made,
        // because its top edge is taken from the cursor.
        if (tips->TipsHeight < kIconHeight)
        {
            tips->TipsHeight = kIconHeight;
        }
        EnsureScrollRegion(*tips, 600, true);
        GUIScrollRect& scroll = ScrollOf(*tips);
        scroll.Height(scroll.Height() + L + tips->lineInterval);
        tips->Height(tips->TopLabelHeight + scroll.Height() + tips->ExtraHeight);
        // First grown by the label, then cut back if too tall. With a top of 110, an ExtraHeight
        // of 50 and a region of 300, the tip would be 460; a MaxHeight of 400 leaves the region
        // 400 - 110 - 50 - 20 = 220 and turns scrolling on.
        if (tips->Height() > tips->MaxHeight)
        {
            tips->Height(tips->MaxHeight);
            scroll.Height(tips->Height() - tips->TopLabelHeight - tips->ExtraHeight - 20);
            scroll.Vertical(true);
        }
        const auto& container = tips->LabelsParent_Scr;
        // The cursor counts from the tip's top, the label's y from the container's: a cursor of
        // 170 with a region starting at 110 gives 60.
        tips->labelList.push_back(MakeLabel(key, shown, indent, tips->TipsHeight - tips->TopLabelHeight,
                                            container, W - indent - 25, L));
        // The container grows by the full amount even when the region was cut back; the difference
        // between them is what can be scrolled.
        container->Height(container->Height() + L + tips->lineInterval);
        tips->TipsHeight += L + tips->lineInterval;
        // Comes last because it reads the container's new height.
        scroll.ChildSize(Vector2(static_cast<float>(W - 10), static_cast<float>(container->Height())));
        return;
    }
    // Grows the tip only when the label would run into the space kept at the bottom. With a height
    // of 140, ExtraHeight 50 and interval 4, a label of 26 at 56 ends at 86 and fits within 90;
    // the next would end at 116, so the height becomes 166.
    if (tips->TipsHeight + L + tips->lineInterval > tips->Height() - tips->ExtraHeight)
    {
        tips->Height(tips->ExtraHeight + L + tips->TipsHeight + tips->lineInterval);
    }
    tips->labelList.push_back(MakeLabel(key, shown, indent, tips->TipsHeight, tips, W - indent - 25, L));
    tips->TipsHeight += L + tips->lineInterval;
}

void GUITips::AddCutLine(const TipsPtr& tips, bool isTipsChild, int32_t)
{
    if (!tips)
    {
        return;
    }
    int32_t top = 0;
    ElementPtr parent = tips;
    if (isTipsChild)
    {
        if (tips->TipsHeight < kIconHeight)
        {
            tips->TipsHeight = kIconHeight;
        }
        EnsureScrollRegion(*tips, 0, false);
        GUIScrollRect& scroll = ScrollOf(*tips);
        scroll.Height(scroll.Height() + 15);
        tips->Height(tips->TopLabelHeight + scroll.Height() + tips->ExtraHeight);
        const auto& container = tips->LabelsParent_Scr;
        // Read before the container grows, so the line starts right below the existing content.
        top = container->Height();
        container->Height(top + 15);
        parent = container;
    }
    else
    {
        tips->Height(tips->Height() + 10);
        if (tips->TipsHeight < kIconHeight)
        {
            tips->TipsHeight = kIconHeight;
        }
        top = tips->TipsHeight;
    }
    // The line is 4 high and sits 5 below the current end, which leaves 6 of its 15 units free
    // underneath.
    auto line =
        GUISprite::CreateSprite("cutLine", kCutLine, 0, top + 5, parent, false, tips->Width(), 4, false);
    Place(*line, UIAnchor::Top, UIAroundPivot::Top);
    // Inside the region the container has just grown by the same 15, so the next scrolled label,
    // placed at TipsHeight minus TopLabelHeight, stays in step with it.
    tips->TipsHeight += 15;
}

// Labels count in the order they were added, fixed and scrolled ones together; an index out of
// range gives null.
std::shared_ptr<GUILabel> GUITips::GetLabel(const TipsPtr& tips, int32_t index)
{
    if (!tips || index < 0 || static_cast<std::size_t>(index) >= tips->labelList.size())
    {
        return nullptr;
    }
    return tips->labelList[static_cast<std::size_t>(index)];
}

// --- properties ---

std::string GUITips::TipsName() const
{
    return GetMemberString(eUIMember::spriteName).value_or("");
}
void GUITips::TipsName(const std::string& value)
{
    // The background's name is kept in the spriteName member, so this write triggers the release
    // and the load in the hooks below.
    SetMember(eUIMember::spriteName, SValue(value));
}
bool GUITips::AutoSize() const
{
    return GetMember(eUIMember::autoSize).ToBoolean();
}
void GUITips::AutoSize(bool value)
{
    SetMember(eUIMember::autoSize, SValue(value));
}
std::string GUITips::FontName() const
{
    return GetMemberString(eUIMember::font_name).value_or("");
}
void GUITips::FontName(const std::string& value)
{
    SetMember(eUIMember::font_name, SValue(value));
}
int32_t GUITips::FontSize() const
{
    return GetMember(eUIMember::font_size).ToInt32();
}
void GUITips::FontSize(int32_t value)
{
    SetMember(eUIMember::font_size, SValue(value));
}

std::shared_ptr<GUIItemIconBtn> GUITips::ItemIcon() const
{
    // Found by guid on each call; null when the guid leads to no such button.
    return std::dynamic_pointer_cast<GUIItemIconBtn>(GUIScript::GetByGuid(itemIcon_Guid));
}

std::shared_ptr<GUISprite> GUITips::itemIconSprite_Bottom() const
{
    return std::dynamic_pointer_cast<GUISprite>(GUIScript::GetByGuid(itemIconSprite_Bottom_Guid));
}

Image* GUITips::Img() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<Image>() : nullptr;
}

void GUITips::OnAutoSize()
{
    if (Image* image = Img(); image != nullptr && image->GetSprite() != nullptr)
    {
        image->SetNativeSize();
    }
}

// --- element hooks ---

bool GUITips::isInitializeCheck() const
{
    const std::string name = TipsName();
    const Image* image = Img();
    // An empty or failed name counts as ready even if there is no image yet.
    return (image != nullptr && image->GetSprite() != nullptr) || m_SpriteLoadErrorNames.count(name) != 0 ||
           name.empty();
}

void GUITips::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
    MainGo()->Go()->AddComponent<Image>();
}

void GUITips::OnDestroy()
{
    if (Image* image = Img())
    {
        // Detached before the name is cleared, because clearing it makes OnSetMember give the
        // sprite back.
        image->SetSprite(nullptr);
    }
    TipsName("");
    UIElement::OnDestroy();
}

void GUITips::AddChild(const ElementPtr& child)
{
    UIElement::AddChild(child);
    if (child)
    {
        // HasTipsChild answers from this map. Entries go by guid, so children that share a key are
        // still told apart.
        tipsChildGuid[child->Guid()] = child->Key();
    }
}

void GUITips::OnResoureSprite(const std::string& name,
                              const std::shared_ptr<Platform::Engine::Sprite>& sprite)
{
    if (name != TipsName())
    {
        // A sprite whose name was replaced while it was loading is given back and not shown.
        UnLoadSprite(name);
        return;
    }
    if (Image* image = Img())
    {
        image->SetSprite(sprite);
        // Needs the sprite to be on the image already, since the border comes from it.
        UIUtility::SetImageDefaultBorder(*image);
    }
    IsInitialize(true);
}

bool GUITips::OnSetMember(int32_t key, SValue& value)
{
    if (key == Id(eUIMember::spriteName))
    {
        // Runs before the new value is stored, so TipsName() still gives the old background;
        // writing the same name again releases nothing.
        const std::string current = TipsName();
        if (!current.empty() && current != value.ToString())
        {
            UnLoadSprite(current);
        }
    }
    else if (key == Id(eUIMember::isRemoveWhenClick))
    {
        // A tip is closed through the tips queue, never as a remove-when-click element.
        value = SValue(false);
    }
    return UIElement::OnSetMember(key, value);
}

void GUITips::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
    if (key != Id(eUIMember::spriteName))
    {
        return;
    }
    const std::string name = value.ToString();
    // Without a background there is nothing to load, so the tip is ready straight away.
    if (name.empty())
    {
        IsInitialize(true);
    }
    else
    {
        LoadSprite(name);
    }
}

} // namespace CorvaFramework
