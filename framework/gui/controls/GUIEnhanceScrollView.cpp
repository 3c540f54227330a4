/*
 * Ties an EnhanceScrollView behaviour on a scene object to the element's stored members. Property
 * setters write members; OnSetMember and OnChangedMember then look the behaviour up through
 * ScrollRect and copy the value into it, with the four curves travelling as text that ApplyCurve
 * parses. Child elements carry an EnhanceItem whose callback returns through OnSelectStateChange
 * and leaves as a UI message. OnCreate has to add the behaviour before it writes members, since
 * the hooks skip a missing one. The initialise check stays false while the centre index is -1.
 */
#include "framework/gui/controls/GUIEnhanceScrollView.h"

#include "framework/gui/GUIScript.h"
#include "framework/gui/controls/EnhanceItem.h"
#include "framework/gui/controls/EnhanceScrollView.h"
#include "framework/gui/controls/UDragEnhanceView.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/model/CGameObject.h"
#include "framework/serialization/Curve.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/text/LogText.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"

#include <exception>

namespace CorvaFramework
{

using Platform::Engine::AnimationCurve;
using Platform::Engine::SceneObject;

namespace
{
// The hooks receive their member as a plain integer, so an enum member is brought to that form
// before it is compared.
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}

// ApplyCurve reads this text back. Both directions go through the Curve type, so a change to its
// text form has to suit both.
std::string CurveText(const AnimationCurve& curve)
{
    return DataSerializeUtil::ToString(std::make_shared<Curve>(curve));
}
} // namespace

// The behaviour's own curves are stored as text at the end, so that reading a curve member gives
// the curve in use even if no script has set one. These writes come back through ApplyCurve, which
// puts the same keys into the view again.
std::shared_ptr<GUIEnhanceScrollView>
GUIEnhanceScrollView::CreateEnhanceScrollView(const std::string& key, int32_t x, int32_t y, int32_t w,
                                              int32_t h, bool ishorizontal, Vector2 childSize,
                                              const ElementPtr& parent, int32_t offsetPos, bool autoDepth)
{
    auto element = UIElement::Create<GUIEnhanceScrollView>(key, parent, x, y, w, h, autoDepth);
    if (EnhanceScrollView* view = element->ScrollRect())
    {
        // The direction is not a member: it goes straight to the behaviour here, and the member
        // hooks below do not touch it.
        view->isHorizontal = ishorizontal;
    }
    element->ChildSize(childSize);
    element->OffsetPos(offsetPos);
    if (EnhanceScrollView* view = element->ScrollRect())
    {
        element->ScaleCurve(CurveText(view->scaleCurve));
        element->PositionCurve(CurveText(view->positionCurve));
        element->OffsetPositionCurve(CurveText(view->offsetPositionCurve));
        element->DepthCurve(CurveText(view->depthCurve));
    }
    return element;
}

// --- members ---

std::optional<std::string> GUIEnhanceScrollView::DepthCurve() const
{
    return GetMemberString(DepthCurveEnum);
}
void GUIEnhanceScrollView::DepthCurve(const std::optional<std::string>& value)
{
    SetMember(DepthCurveEnum, SValue(value));
}
std::optional<std::string> GUIEnhanceScrollView::ScaleCurve() const
{
    return GetMemberString(ScaleCurveEnum);
}
void GUIEnhanceScrollView::ScaleCurve(const std::optional<std::string>& value)
{
    SetMember(ScaleCurveEnum, SValue(value));
}
std::optional<std::string> GUIEnhanceScrollView::PositionCurve() const
{
    return GetMemberString(PositionCurveEnum);
}
void GUIEnhanceScrollView::PositionCurve(const std::optional<std::string>& value)
{
    SetMember(PositionCurveEnum, SValue(value));
}
std::optional<std::string> GUIEnhanceScrollView::OffsetPositionCurve() const
{
    return GetMemberString(OffsetPositionCurveEnum);
}
void GUIEnhanceScrollView::OffsetPositionCurve(const std::optional<std::string>& value)
{
    SetMember(OffsetPositionCurveEnum, SValue(value));
}
int32_t GUIEnhanceScrollView::CenterIndex() const
{
    return GetMember(CenterIndexEnum).ToInt32();
}
void GUIEnhanceScrollView::CenterIndex(int32_t value)
{
    SetMember(CenterIndexEnum, SValue(value));
}
bool GUIEnhanceScrollView::IncludeHideItem() const
{
    return GetMember(IncludeHideItemEnum).ToBoolean();
}
void GUIEnhanceScrollView::IncludeHideItem(bool value)
{
    SetMember(IncludeHideItemEnum, SValue(value));
}
UIElement::Vector2 GUIEnhanceScrollView::ChildSize() const
{
    return GetMember(eUIMember::scrollRect_ChildSize).ToVector2();
}
void GUIEnhanceScrollView::ChildSize(Vector2 value)
{
    SetMember(eUIMember::scrollRect_ChildSize, SValue(value));
}
int32_t GUIEnhanceScrollView::OffsetPos() const
{
    return GetMember(OffsetPosEnum).ToInt32();
}
void GUIEnhanceScrollView::OffsetPos(int32_t value)
{
    SetMember(OffsetPosEnum, SValue(value));
}

// The component is looked up anew on each call and no pointer is kept, so callers have to check
// for null every time.
EnhanceScrollView* GUIEnhanceScrollView::ScrollRect() const
{
    const auto go = MainGo();
    SceneObject* object = go ? go->Go() : nullptr;
    return object != nullptr ? object->GetComponent<EnhanceScrollView>() : nullptr;
}

UIAroundPivot GUIEnhanceScrollView::Pivot() const
{
    return static_cast<UIAroundPivot>(GetMemberEnum(eUIMember::pivot));
}
// The value is dropped with a log line. OnCreate gets the centred pivot in by writing the member
// directly.
void GUIEnhanceScrollView::Pivot(UIAroundPivot)
{
    CDebug::Log("GUIEnhanceScrollView can not set Pivot");
}
UIAnchor GUIEnhanceScrollView::Anchor() const
{
    return static_cast<UIAnchor>(GetMemberEnum(eUIMember::anchor));
}
void GUIEnhanceScrollView::Anchor(UIAnchor)
{
    CDebug::Log("GUIEnhanceScrollView can not set Anchor");
}

// --- creation and children ---

bool GUIEnhanceScrollView::isInitializeCheck() const
{
    // Compared with -1 alone, so index 0 is a real centre and passes.
    return MainGo() != nullptr && CenterIndex() != faultCenterIndex;
}

// The position and size arguments are not used here. The components come first, because the member
// writes further down act on them through ScrollRect.
void GUIEnhanceScrollView::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
    SceneObject* main = MainGo()->Go();
    main->AddComponent<EnhanceScrollView>();
    main->AddComponent<UDragEnhanceView>();
    main->AddComponent<Platform::Engine::Image>();
    // Alpha 0 keeps the image invisible, while the raycast flag set next still lets it receive the
    // pointer for dragging over gaps between items.
    Color(Platform::Engine::Color(0, 0, 0, 0));
    IsRaycastTarget(true);
    // Straight to the members: the properties refuse writes.
    SetMemberEnum(eUIMember::anchor, static_cast<int32_t>(UIAnchor::Center));
    SetMemberEnum(eUIMember::pivot, static_cast<int32_t>(UIAroundPivot::Center));
    // The behaviour exists by now, so this -1 is handed to SetTargetItemIndex as well as being
    // stored.
    CenterIndex(faultCenterIndex);
    IncludeHideItem(true);
}

// The child needs its own scene object, as the EnhanceItem component sits on it. The item gets its
// callback before the view caches it, so a selection change raised while caching already reaches
// this element. A null child is ignored.
void GUIEnhanceScrollView::AddChild(const ElementPtr& child)
{
    if (!child)
    {
        return;
    }
    const auto childGo = child->MainGo();
    if (!childGo || childGo->Go() == nullptr)
    {
        CDebug::LogError("child 没有实例化");
        child->Destroy();
        return;
    }
    // A child added again keeps its one item.
    auto* item = childGo->Go()->GetOrAddComponent<EnhanceItem>();
    // The item lives on the child's scene object and may outlast this element. A weak reference
    // keeps the callback from prolonging the element's life, and once the element is gone the call
    // does nothing.
    item->SelectState = [weak = std::weak_ptr<UIElement>(shared_from_this())](bool isCenter, int32_t index)
    {
        if (const auto self = std::static_pointer_cast<GUIEnhanceScrollView>(weak.lock()))
        {
            self->OnSelectStateChange(isCenter, index);
        }
    };
    UIElement::AddChild(child);
    if (const auto go = MainGo(); go && go->Go() != nullptr)
    {
        childGo->Go()->SetParent(go->Go());
    }
    if (EnhanceScrollView* view = ScrollRect())
    {
        view->CacheEnhanceItem(item);
    }
}

// Translates the view's item index into the child element that scripts know, then sends them its
// guid and whether it is now the centre. An index without an item, or an item that belongs to no
// child, sends nothing.
void GUIEnhanceScrollView::OnSelectStateChange(bool isCenter, int32_t index)
{
    const EnhanceScrollView* view = ScrollRect();
    const EnhanceItem* item = view != nullptr ? view->GetEnhanceItem(index) : nullptr;
    if (item == nullptr)
    {
        return;
    }
    // The index counts the view's items, not the child list, so the child is found by comparing
    // component pointers: item 2 need not belong to child 2.
    for (const ElementPtr& child : Childrens().Items())
    {
        const auto go = child ? child->MainGo() : nullptr;
        if (go && go->Go() != nullptr && go->Go()->GetComponent<EnhanceItem>() == item)
        {
            const GUIScript::Args args{Boxed(child->GetGuid()), Boxed(isCenter)};
            GUIScript::SendUIMessage(UM::OnEnhanceScrollViewSelectStateChange, &args);
            return;
        }
    }
}

// --- member hooks ---

bool GUIEnhanceScrollView::OnSetMember(int32_t key, SValue& value)
{
    // The view is moved here rather than in OnChangedMember, so that writing the stored index
    // again still recentres it. The value is passed on before the base class handles the write.
    if (key == CenterIndexEnum)
    {
        if (EnhanceScrollView* view = ScrollRect())
        {
            view->SetTargetItemIndex(value.ToInt32());
        }
    }
    return UIElement::OnSetMember(key, value);
}

// Parses the stored text, not a passed value, and copies its keys into the matching curve of the
// view. With no view, no text, or text that yields no curve, the view's curve stays as it was.
void GUIEnhanceScrollView::ApplyCurve(int32_t key)
{
    EnhanceScrollView* view = ScrollRect();
    const std::optional<std::string> text = GetMemberString(key);
    if (view == nullptr || !text)
    {
        return;
    }
    std::shared_ptr<Curve> parsed;
    try
    {
        parsed = DataSerializeUtil::FromString(Platform::Runtime::TypeOf<Curve>(), *text)
                     .Get<std::shared_ptr<Curve>>();
    }
    catch (const std::exception& error)
    {
        // The text comes from a downloaded script: a bad one keeps the curve, with one line a second.
        static ReceivedValueLine s_badCurve;
        // The text is cut to 96 for the log, so a very long curve cannot flood it.
        s_badCurve.Error("GUIEnhanceScrollView curve text {0} : {1}", LogSafeText(*text, 96),
                         std::string(error.what()));
        return;
    }
    if (!parsed)
    {
        return;
    }
    // The last branch has no test of its own: any key other than the first three lands on the
    // offset position curve. OnChangedMember passes just the four curve keys, and a fifth curve
    // would need a branch here.
    AnimationCurve* curve = key == DepthCurveEnum      ? &view->depthCurve
                            : key == ScaleCurveEnum    ? &view->scaleCurve
                            : key == PositionCurveEnum ? &view->positionCurve
                                                       : &view->offsetPositionCurve;
    // Keys only: the wrap modes stay as the view set them.
    curve->SetKeys(parsed->keys);
}

void GUIEnhanceScrollView::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
    // Curves leave early because ApplyCurve finds the view itself and reads the text from the
    // member store.
    if (key == DepthCurveEnum || key == ScaleCurveEnum || key == PositionCurveEnum ||
        key == OffsetPositionCurveEnum)
    {
        ApplyCurve(key);
        return;
    }
    EnhanceScrollView* view = ScrollRect();
    if (view == nullptr)
    {
        return;
    }
    if (key == CenterIndexEnum)
    {
        // Takes effect only once a real index is stored.
        IsInitialize(true);
    }
    else if (key == IncludeHideItemEnum)
    {
        view->includeHideItem = value.ToBoolean();
    }
    else if (key == Id(eUIMember::scrollRect_ChildSize))
    {
        view->cellSize = value.ToVector2();
    }
    else if (key == OffsetPosEnum)
    {
        // The member is a whole number while the view calculates in floats; an offset of 30
        // becomes 30.0.
        view->FixedPositionValue = static_cast<float>(value.ToInt32());
    }
}

} // namespace CorvaFramework
