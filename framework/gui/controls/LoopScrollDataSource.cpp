/*
 * Leads from an engine object to the scripts that fill it with an item. Register fills two maps,
 * object id to cell and cell guid to script functions; ProvideData walks them in that order, and
 * Forget clears a cell from both.
 */
#include "framework/gui/controls/LoopScrollDataSource.h"

#include "framework/gui/GUIModule.h"
#include "framework/gui/controls/GUILoopScrollRectChild.h"
#include "framework/kernel/Modules.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/TypeRegistry.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;

void DataSource::Register(const ElementPtr& cell, const std::string& scriptName,
                          const std::string& methodName)
{
    if (!cell)
    {
        return;
    }
    // Functions run in the order they were registered, and a pair registered twice runs twice.
    m_ScriptProvideData[cell->Guid()].emplace_back(scriptName, methodName);
    const auto go = cell->MainGo();
    if (go && go->Go() != nullptr)
    {
        m_ui[go->Go()->GetInstanceID()] = cell;
    }
}

void DataSource::Forget(const UIElement& cell)
{
    m_ScriptProvideData.erase(cell.Guid());
    // Searches by element address and not by object id, so it works even when the cell's main
    // object is already gone.
    std::erase_if(m_ui, [&cell](const auto& entry) { return entry.second.get() == &cell; });
}

void DataSource::ProvideData(Platform::Engine::Transform& transform, int32_t idx)
{
    const auto found = m_ui.find(transform.GetSceneObject().GetInstanceID());
    if (found == m_ui.end())
    {
        return;
    }
    // An owning copy, so the cell outlives a script call that makes the list forget it.
    const ElementPtr cell = found->second;
    if (auto* loopCell = dynamic_cast<GUILoopScrollRectChild*>(cell.get()))
    {
        // Done before the functions are looked up, so a loop cell without any is still shown and
        // indexed.
        cell->Visible(true);
        loopCell->Index(idx);
    }
    const auto functions = m_ScriptProvideData.find(cell->Guid());
    if (functions == m_ScriptProvideData.end())
    {
        return;
    }
    GUIModule* gui = Modules::GUI();
    if (gui == nullptr)
    {
        return;
    }
    // A copy: a called function may register more functions for the cell.
    const std::vector<ScriptFunction> pairs = functions->second;
    for (const auto& [script, function] : pairs)
    {
        // For item 7 on a cell with guid 42, each function gets (42, 7).
        parameter->Set(0, Boxed(cell->Guid()));
        parameter->Set(1, Boxed(idx));
        gui->CallFunction(script, function, Boxed::List(parameter), false);
    }
}

// Two slots of object type, so that one array can hold both the 64-bit guid and the 32-bit index.
std::shared_ptr<Platform::Runtime::BoxedList> DataSource::NewParameter()
{
    auto& types = Platform::Runtime::TypeRegistry::Instance();
    return std::make_shared<Platform::Runtime::BoxedList>(
        types.ArrayOf(types.Builtin(Platform::Runtime::TypeKind::Object)), std::vector<Boxed>(2));
}

} // namespace CorvaFramework
