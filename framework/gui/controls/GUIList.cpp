/*
 * Builds a plain row or column out of platform layout components and keeps no layout state in
 * fields of its own. CreateList makes the element, whose OnCreate supplies the main scene object,
 * and then adds the layout group and, where needed, a size fitter to that object. From then on
 * LayoutGroup looks the group up on each use: OnChangedMember pushes spacing and padding members
 * into it, and the preferred size getters ask it to measure. A spacing or padding change that
 * arrives before the group exists does not reach it later.
 */
#include "framework/gui/controls/GUIList.h"

#include "framework/gui/controls/GUIScrollRect.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

using Platform::Engine::ContentSizeFitter;
using Platform::Engine::HorizontalLayoutGroup;
using Platform::Engine::HorizontalOrVerticalLayoutGroup;
using Platform::Engine::RectOffset;
using Platform::Engine::SceneObject;
using Platform::Engine::VerticalLayoutGroup;
using FitMode = Platform::Engine::ContentSizeFitter::FitMode;

std::shared_ptr<GUIList> GUIList::CreateList(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h,
                                             int32_t /*Max*/, bool ishorizontal, const ElementPtr& parent,
                                             bool autoDepth)
{
    auto list = UIElement::Create<GUIList>(key, parent, x, y, w, h, autoDepth);
    SceneObject* main = list->MainGo() ? list->MainGo()->Go() : nullptr;
    if (main == nullptr)
    {
        return list;
    }
    // A scroll area's content grows already; a list elsewhere fits its children itself.
    ContentSizeFitter* fitter = nullptr;
    // A null parent fails the cast as well, so a list without a parent also gets a fitter.
    if (dynamic_cast<GUIScrollRect*>(parent.get()) == nullptr)
    {
        fitter = main->AddComponent<ContentSizeFitter>();
    }
    HorizontalOrVerticalLayoutGroup* group = nullptr;
    if (ishorizontal)
    {
        group = main->AddComponent<HorizontalLayoutGroup>();
        if (fitter != nullptr)
        {
            fitter->SetHorizontalFit(FitMode::PreferredSize);
            fitter->SetVerticalFit(FitMode::MinSize);
        }
    }
    else
    {
        group = main->AddComponent<VerticalLayoutGroup>();
        if (fitter != nullptr)
        {
            fitter->SetHorizontalFit(FitMode::MinSize);
            fitter->SetVerticalFit(FitMode::PreferredSize);
        }
    }
    // With control and forced expansion both off, the group only positions the children: their own
    // widths and heights stay as set, and spare room is not shared out among them.
    group->SetChildControlHeight(false);
    group->SetChildControlWidth(false);
    group->SetChildForceExpandHeight(false);
    group->SetChildForceExpandWidth(false);
    return list;
}

UIElement::Vector2 GUIList::ChildSpacing() const
{
    return GetMember(eUIMember::scrollRect_ChildSpacing).ToVector2();
}
void GUIList::ChildSpacing(Vector2 value)
{
    SetMember(eUIMember::scrollRect_ChildSpacing, SValue(value));
}

// Asking for the shared base class finds the group whichever direction CreateList chose. Null
// means there is no main object or no group yet, and callers must check for it.
HorizontalOrVerticalLayoutGroup* GUIList::LayoutGroup() const
{
    SceneObject* main = MainGo() ? MainGo()->Go() : nullptr;
    return main != nullptr ? main->GetComponent<HorizontalOrVerticalLayoutGroup>() : nullptr;
}

void GUIList::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    MainGo(CGameObject::Create(Key(), nullptr, true));
}

void GUIList::OnDestroy() {}

// Measures at once instead of waiting for the next layout pass, so children added just before the
// call are counted. A row of three children 40 wide, with spacing 5 and padding 10 on both sides,
// gives 120 + 10 + 20 = 150.
int32_t GUIList::GetPreferredWidth()
{
    auto* group = LayoutGroup();
    if (group == nullptr)
    {
        return 0;
    }
    group->CalculateLayoutInputHorizontal();
    group->CalculateLayoutInputVertical();
    return static_cast<int32_t>(group->PreferredWidth());
}

int32_t GUIList::GetPreferredHeight()
{
    auto* group = LayoutGroup();
    if (group == nullptr)
    {
        return 0;
    }
    group->CalculateLayoutInputHorizontal();
    group->CalculateLayoutInputVertical();
    return static_cast<int32_t>(group->PreferredHeight());
}

void GUIList::OnChangedMember(int32_t key, const SValue& value)
{
    UIElement::OnChangedMember(key, value);
    auto* group = LayoutGroup();
    if (group == nullptr)
    {
        return;
    }
    const Vector2 vector = value.ToVector2();
    RectOffset padding = group->Padding();
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::scrollRect_ChildSpacing:
        // A line has one gap size, so only the component along its axis counts: (4, 9) gives a row
        // gaps of 4 and a column gaps of 9.
        group->SetSpacing(dynamic_cast<HorizontalLayoutGroup*>(group) != nullptr ? vector.x : vector.y);
        break;
    case eUIMember::scrollRect_PaddingHorizontal:
        // The vector carries two sides, not a point: (8, 12) means 8 on the left and 12 on the
        // right, with fractions cut off. The padding was read from the group first, so the top and
        // bottom keep their values when it is written back.
        padding.left = static_cast<int>(vector.x);
        padding.right = static_cast<int>(vector.y);
        group->SetPadding(padding);
        break;
    case eUIMember::crollRect_PaddingVertical:
        padding.top = static_cast<int>(vector.x);
        padding.bottom = static_cast<int>(vector.y);
        group->SetPadding(padding);
        break;
    default:
        break;
    }
}

} // namespace CorvaFramework
