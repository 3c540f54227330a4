#pragma once
// What a recycling list asks when it puts item idx on a cell object. DataSource, the one the loop lists
// use, finds the cell element of the object, marks it with the item and calls the window-script
// functions registered for the cell with (cell guid, idx).

#include "framework/gui/UIElement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform::Engine
{
class Transform;
}
namespace Platform::Runtime
{
class BoxedList;
}

namespace CorvaFramework
{

class LoopScrollDataSource
{
public:
    virtual ~LoopScrollDataSource() = default;
    virtual void ProvideData(Platform::Engine::Transform& transform, int32_t idx) = 0;
};

class DataSource final : public LoopScrollDataSource
{
public:
    using ElementPtr = std::shared_ptr<UIElement>;
    using ScriptFunction = std::pair<std::string, std::string>;

    // Appends the function to the cell's list and records the cell under its main object (replacing an
    // earlier cell of that object). A cell without a main object is not recorded.
    void Register(const ElementPtr& cell, const std::string& scriptName, const std::string& methodName);
    // Forgets the cell (when its list destroys it).
    void Forget(const UIElement& cell);

    // Unknown objects and cells without functions are skipped silently; a loop cell is shown and given
    // the index first. A script error is logged by the GUI module and the remaining functions still run.
    void ProvideData(Platform::Engine::Transform& transform, int32_t idx) override;

    std::size_t CellCount() const noexcept { return m_ui.size(); }
    // The one (guid, idx) array every call gets, overwritten before each call.
    const std::shared_ptr<Platform::Runtime::BoxedList>& Parameter() const noexcept { return parameter; }

private:
    // Keyed by the engine object's instance id and the element's guid, so that nothing dangles when a
    // cell object goes away first.
    std::unordered_map<int, ElementPtr> m_ui;
    std::unordered_map<uint64_t, std::vector<ScriptFunction>> m_ScriptProvideData;
    std::shared_ptr<Platform::Runtime::BoxedList> parameter = NewParameter();

    static std::shared_ptr<Platform::Runtime::BoxedList> NewParameter();
};

} // namespace CorvaFramework
