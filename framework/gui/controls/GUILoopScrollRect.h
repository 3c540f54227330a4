#pragma once
// The recycling grid list of the windows: a script registers a template function that builds one cell
// element and fill functions per cell; the recycling component takes cell objects from the pool as items
// scroll into view and gives them back as they leave. The list owns every cell the template produced and
// destroys them with itself. GetNormalizedPosition is the scroll rect's own, not overridden: the recycling
// component is a scroll view, so the scroll rect's lookup finds it and it answers for the shown items.

#include "framework/gui/controls/GUILoopScrollRectChild.h"
#include "framework/gui/controls/GUIScrollRect.h"
#include "framework/gui/controls/LoopScrollDataSource.h"
#include "framework/gui/controls/LoopScrollRect.h"
#include "framework/resource/GameObjectStaticPool.h"
#include "platform/engine/ObjectRef.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CorvaFramework
{

class InitOnStart;

class GUILoopScrollRect : public GUIScrollRect
{
public:
    GUILoopScrollRect();
    ~GUILoopScrollRect() override;

    static std::shared_ptr<GUILoopScrollRect>
    CreateLoopScrollRect(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h, int32_t Max,
                         bool ishorizontal, Vector2 childSize, const ElementPtr& parent,
                         UIAroundPivot childPivot, UIAnchor childAnchor, int32_t constraintCount,
                         bool autoDepth);

    int32_t TotalCount() const;
    void TotalCount(int32_t value);
    // The recycling component on the main object; null without one.
    LoopScrollRect* ScrollRect() const;
    InitOnStart* Init() const;
    // Pushes the item count to the recycling component and refills from item 0.
    void LoopScrollRectInit();
    void LoopScrollRectRefreshCells();
    int32_t GridLayoutPosY() const;

    virtual void RegisterInstantiateTemplate(const std::string& scriptName, const std::string& methodName);
    // Calls the template function; a result that is no cell of this list is destroyed (null answer).
    virtual Platform::Engine::SceneObject* createInstantiate();
    void RegisterProvideDataEvent(const std::string& scriptName, const std::string& methodName,
                                  const ElementPtr& child);
    ElementPtr GetChildInPool(const std::string& key) const;
    int32_t GetChildInPoolCount() const { return static_cast<int32_t>(UIElementInPool.size()); }
    void RecoveryInstantiate(Platform::Engine::SceneObject* obj);

    void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void OnDestroy() override;
    // Cells are placed by the pool and the recycling component, never listed as children.
    void AddChild(const ElementPtr& child) override;

protected:
    // Creation shared with the line list: steps that differ are the layout of the content.
    template <class T>
    static std::shared_ptr<T> CreateLoop(const std::string& key, int32_t x, int32_t y, int32_t w, int32_t h,
                                         int32_t Max, bool ishorizontal, Vector2 childSize,
                                         const ElementPtr& parent, UIAroundPivot childPivot,
                                         UIAnchor childAnchor, int32_t constraintCount, bool autoDepth);
    virtual bool UsesGrid() const { return true; }
    virtual bool IsCell(const UIElement& element) const;
    virtual void LayoutContent(bool ishorizontal, int32_t constraintCount);
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;
    // The recycling part of the member changes (axes and item count); false for any other key.
    bool ChangeLoopMember(int32_t key, const SValue& value);

    std::unique_ptr<GameObjectStaticPool> m_pool;
    std::unique_ptr<DataSource> ds;
    ScriptFunction instantiateTemplate;
    // Every produced cell with its main object, in production order.
    std::vector<std::pair<ElementPtr, Platform::Engine::ObjectRef<Platform::Engine::SceneObject>>>
        UIElementInPool;
};

} // namespace CorvaFramework
