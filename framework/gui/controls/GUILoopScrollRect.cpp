/*
 * Drives a scrolling list that shows many items with few cells, by joining a platform loop scroll
 * component to scripts. CreateLoop wires up the component, the data source and the cell pool;
 * scripts then register a template function that makes cells and a function that fills them. When
 * the pool needs a cell it calls createInstantiate, and when a cell is given back
 * RecoveryInstantiate hides it for reuse. UIElementInPool links the script elements to their scene
 * objects throughout. The scroll component holds plain pointers to the data source and pool owned
 * here, so OnDestroy detaches them before freeing either.
 */
#include "framework/gui/controls/GUILoopScrollRect.h"

#include "framework/kernel/InitOnStart.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaModule.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"

#include <cmath>

namespace CorvaFramework
{

using Platform::Engine::ContentSizeFitter;
using Platform::Engine::GridLayoutGroup;
using Platform::Engine::SceneObject;
using FitMode = Platform::Engine::ContentSizeFitter::FitMode;

namespace
{
constexpr int32_t Id(eUIMember member)
{
    return static_cast<int32_t>(member);
}
} // namespace

GUILoopScrollRect::GUILoopScrollRect() : ds(std::make_unique<DataSource>()) {}

GUILoopScrollRect::~GUILoopScrollRect() = default;

// Shared by the list kinds: T supplies the differences through the virtual UsesGrid, IsCell and
// LayoutContent. The pool and the content objects come from OnCreate, so they must exist by the
// time Create returns. Without a main object the list is returned unconfigured.
template <class T>
std::shared_ptr<T> GUILoopScrollRect::CreateLoop(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h,
                                                 int32_t Max, bool ishorizontal, Vector2 childSize,
                                                 const ElementPtr& parent, UIAroundPivot childPivot,
                                                 UIAnchor childAnchor, int32_t constraintCount, bool autoDepth)
{
    auto list = UIElement::Create<T>(key, parent, x, y, w, h, autoDepth);
    SceneObject* main = list->MainGo() ? list->MainGo()->Go() : nullptr;
    if (main == nullptr)
    {
        return list;
    }
    // Inactive while the components are set up, so that they start fully configured.
    main->SetActive(false);
    LoopScrollRect* loop = nullptr;
    if (ishorizontal)
    {
        loop = main->AddComponent<LoopHorizontalScrollRect>();
    }
    else
    {
        loop = main->AddComponent<LoopVerticalScrollRect>();
    }
    // A borrowed pointer: the list keeps ownership and clears this field in OnDestroy.
    loop->dataSource = list->ds.get();
    main->AddComponent<InitOnStart>()->totalCount = Max;
    list->TotalCount(Max);
    // Exactly one axis is switched on. The flags are needed beyond scrolling, since OnSetMember
    // picks the x or y of a position by them.
    list->Horizontal(ishorizontal);
    list->Vertical(!ishorizontal);
    list->ChildSize(childSize);
    list->LayoutContent(ishorizontal, constraintCount);
    list->ChildAnchor(childAnchor);
    list->ChildPivot(childPivot);
    // The grid object, already given its layout by LayoutContent, is what moves; the viewport is
    // the window it moves behind.
    loop->SetContent(list->GridObject()->GetRectTransform());
    loop->SetViewport(list->Slot(Enum_Viewport)->GetRectTransform());
    loop->InitGameObjPool(list->m_pool.get());
    main->SetActive(true);
    return list;
}

std::shared_ptr<GUILoopScrollRect> GUILoopScrollRect::CreateLoopScrollRect(
    const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h, int32_t Max, bool ishorizontal,
    Vector2 childSize, const ElementPtr& parent, UIAroundPivot childPivot, UIAnchor childAnchor,
    int32_t constraintCount, bool autoDepth)
{
    return CreateLoop<GUILoopScrollRect>(key, x, y, w, h, Max, ishorizontal, childSize, parent, childPivot,
                                         childAnchor, constraintCount, autoDepth);
}

// For a horizontal list with a count of 3 there are three fixed rows: items 0, 1 and 2 fill the
// first column and item 3 starts the second. A vertical list with the same count has three fixed
// columns, and items 0 to 2 fill its first row.
void GUILoopScrollRect::LayoutContent(bool ishorizontal, int32_t constraintCount)
{
    if (auto* grid = GridLayoutGroup())
    {
        grid->SetConstraint(ishorizontal ? GridLayoutGroup::Constraint::FixedRowCount
                                         : GridLayoutGroup::Constraint::FixedColumnCount);
        grid->SetConstraintCount(constraintCount);
        // Items follow one another down the columns of a horizontal list, so whole columns recycle.
        grid->SetStartAxis(ishorizontal ? GridLayoutGroup::Axis::Vertical : GridLayoutGroup::Axis::Horizontal);
    }
    FitContentAlongAxis(ishorizontal);
}

// --- members and parts ---

int32_t GUILoopScrollRect::TotalCount() const
{
    return GetMember(eUIMember::loopScrollRect_TotalCount).ToInt32();
}
void GUILoopScrollRect::TotalCount(int32_t value)
{
    SetMember(eUIMember::loopScrollRect_TotalCount, SValue(value));
}
LoopScrollRect* GUILoopScrollRect::ScrollRect() const
{
    SceneObject* main = MainGo() ? MainGo()->Go() : nullptr;
    return main != nullptr ? main->GetComponent<LoopScrollRect>() : nullptr;
}
InitOnStart* GUILoopScrollRect::Init() const
{
    SceneObject* main = MainGo() ? MainGo()->Go() : nullptr;
    return main != nullptr ? main->GetComponent<InitOnStart>() : nullptr;
}
void GUILoopScrollRect::LoopScrollRectInit()
{
    if (InitOnStart* init = Init())
    {
        init->Init(true);
    }
}
void GUILoopScrollRect::LoopScrollRectRefreshCells()
{
    if (LoopScrollRect* loop = ScrollRect())
    {
        loop->RefreshCells();
    }
}
// Rounds up, not to the nearest: 12.1 gives 13 and -12.9 gives -12.
int32_t GUILoopScrollRect::GridLayoutPosY() const
{
    SceneObject* grid = GridObject();
    return grid != nullptr ? static_cast<int32_t>(std::ceil(grid->GetTransform().Position().y)) : 0;
}

// --- cells ---

bool GUILoopScrollRect::IsCell(const UIElement& element) const
{
    return dynamic_cast<const GUILoopScrollRectChild*>(&element) != nullptr;
}

// The pool callback reads the stored names at the time it runs, so registering again changes how
// later cells are made, while cells already in the pool stay as they are.
void GUILoopScrollRect::RegisterInstantiateTemplate(const std::string& scriptName, const std::string& methodName)
{
    instantiateTemplate = {scriptName, methodName};
    if (m_pool)
    {
        m_pool->createInstantiate = [this] { return createInstantiate(); };
    }
}

// Calls the script function by its joined name, such as "Bag.NewCell" for the pair "Bag" and
// "NewCell". Null tells the pool that no cell was made: there is no script module, the function
// returned nothing, or the result was unusable.
SceneObject* GUILoopScrollRect::createInstantiate()
{
    LuaModule* script = Modules::Script();
    if (script == nullptr)
    {
        return nullptr;
    }
    const std::string function = instantiateTemplate.first + "." + instantiateTemplate.second;
    const auto element = script->CallFunctionAndReturn<std::shared_ptr<UIElement>>(function, nullptr);
    if (!element)
    {
        return nullptr;
    }
    const auto go = element->MainGo();
    // An element of the wrong kind, or one without a scene object, is destroyed here because
    // nothing else would keep track of it.
    if (!IsCell(*element) || !go || go->Go() == nullptr)
    {
        element->Destroy();
        return nullptr;
    }
    // The pair serves two lookups: GetChildInPool goes by the element's key, RecoveryInstantiate
    // by the scene object, which is all the pool knows.
    UIElementInPool.emplace_back(element, Platform::Engine::ObjectRef<SceneObject>(go->Go()));
    return go->Go();
}

void GUILoopScrollRect::RegisterProvideDataEvent(const std::string& scriptName, const std::string& methodName,
                                                 const ElementPtr& child)
{
    if (ds)
    {
        ds->Register(child, scriptName, methodName);
    }
}

// Searches all cells made so far, including those hidden and waiting for reuse, so a match need
// not be on screen. With duplicate keys the oldest cell wins.
UIElement::ElementPtr GUILoopScrollRect::GetChildInPool(const std::string& key) const
{
    for (const auto& [cell, go] : UIElementInPool)
    {
        if (cell->Key() == key)
        {
            return cell;
        }
    }
    return nullptr;
}

// Runs when the pool takes a cell back. The element is kept for reuse, and index -1 marks it as
// showing no item, so a script must not use the index of a hidden cell to look up data.
void GUILoopScrollRect::RecoveryInstantiate(SceneObject* obj)
{
    for (const auto& [cell, go] : UIElementInPool)
    {
        if (go.Get() == obj)
        {
            cell->Visible(false);
            if (auto* loopCell = dynamic_cast<GUILoopScrollRectChild*>(cell.get()))
            {
                loopCell->Index(-1);
            }
        }
    }
}

// Only checks the child: null is ignored, one without a scene object is logged and destroyed, and
// a sound one is left untouched. Cells enter the list through the pool instead.
void GUILoopScrollRect::AddChild(const ElementPtr& child)
{
    if (!child)
    {
        return;
    }
    const auto go = child->MainGo();
    if (!go || go->Go() == nullptr)
    {
        CDebug::LogError("child 没有实例化");
        child->Destroy();
    }
}

// --- lifecycle ---

void GUILoopScrollRect::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    BuildScrollObjects(UsesGrid());
    // The pool starts with no ready-made objects, so the first cells come from the registered
    // template. It must exist before RegisterInstantiateTemplate is called, which otherwise stores
    // the names without connecting the callback.
    m_pool = std::make_unique<GameObjectStaticPool>(std::span<SceneObject* const>{}, &MainGo()->Go()->GetTransform());
    m_pool->recovery = [this](SceneObject* obj) { RecoveryInstantiate(obj); };
}

void GUILoopScrollRect::OnDestroy()
{
    // Detached first, so that the scroll component cannot reach the data source or the pool while
    // cells are going away or after both are freed.
    if (LoopScrollRect* loop = ScrollRect())
    {
        loop->dataSource = nullptr;
        loop->InitGameObjPool(nullptr);
    }
    // Moved out first: a cell's destruction must not see the list half cleared.
    const auto cells = std::move(UIElementInPool);
    // A moved-from container is not guaranteed to be empty, so it is cleared explicitly.
    UIElementInPool.clear();
    for (const auto& [cell, go] : cells)
    {
        cell->Release();
        cell->Destroy();
    }
    m_pool.reset();
    ds.reset();
    GUIScrollRect::OnDestroy();
}

// --- member hooks ---

bool GUILoopScrollRect::OnSetMember(int32_t key, SValue& value)
{
    // A normalized position becomes a refill from an item index and is not passed to the base
    // class. With 50 items, a share of 0.5 along the scroll axis gives index 25.
    if (key != Enum_NormalizedPosition)
    {
        return GUIScrollRect::OnSetMember(key, value);
    }
    LoopScrollRect* loop = ScrollRect();
    if (loop == nullptr)
    {
        return true;
    }
    const Vector2 position = value.ToVector2();
    const float share = Horizontal() ? position.x : position.y;
    const auto idx = static_cast<int32_t>(std::floor(share * static_cast<float>(TotalCount())));
    if (UsesGrid())
    {
        // From the start of the row or column that holds idx.
        const auto* grid = GridLayoutGroup();
        // Integer division steps back to the first item of the line: with 3 columns, index 25
        // becomes 3 * (25 / 3) = 24. Starting at 25 would shift every item by one column. Without
        // a grid component c is 1 and the index stays as it is.
        const int32_t c = grid != nullptr ? grid->ConstraintCount() : 1;
        loop->RefillCells(c * (idx / c));
    }
    else
    {
        loop->RefillCells(idx);
    }
    return true;
}

// Returns true when the key was an axis flag, even if there is no scroll component to receive it,
// so OnChangedMember does not hand these two members to the base class.
bool GUILoopScrollRect::ChangeLoopMember(int32_t key, const SValue& value)
{
    LoopScrollRect* loop = ScrollRect();
    if (key == Id(eUIMember::scrollRect_Vertical) || key == Id(eUIMember::scrollRect_Horizontal))
    {
        if (loop != nullptr)
        {
            key == Id(eUIMember::scrollRect_Vertical) ? loop->SetVertical(value.ToBoolean())
                                                       : loop->SetHorizontal(value.ToBoolean());
        }
        return true;
    }
    return false;
}

void GUILoopScrollRect::OnChangedMember(int32_t key, const SValue& value)
{
    if (ChangeLoopMember(key, value))
    {
        return;
    }
    GUIScrollRect::OnChangedMember(key, value);
    // A new total count must reach InitOnStart before Init runs, or the list would be set up again
    // with the old number of items. Nothing happens while the scroll component has not been added.
    if (key == Id(eUIMember::loopScrollRect_TotalCount) && ScrollRect() != nullptr)
    {
        if (InitOnStart* init = Init())
        {
            init->totalCount = value.ToInt32();
            init->Init(true);
        }
    }
}

} // namespace CorvaFramework
