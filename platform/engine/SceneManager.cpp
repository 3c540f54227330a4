/*
 * Queues scene loads, keeps the scene-loaded subscriptions and prints the object tree as text. The
 * methods hold no data of their own: the load queue, handler list, active scene name and object
 * registry sit in the engine state reached through detail::State(). LoadScene and AddSceneLoaded
 * only record their request there, while Dump reads the same state and walks it from the roots
 * down.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/TypeName.h"

#include <cstdint>
#include <string>

namespace Platform::Engine
{

namespace
{

// Depth first: the object's own line, then each child one level deeper. Depth 1 gives two spaces,
// so roots stand indented under the header line.
void DumpObject(const SceneObject& object, int depth, std::string& out)
{
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out.append(object.Name()).append(" [");
    // The object's own flag is tested first, so "inactive in hierarchy" means that the object
    // itself is on and an ancestor is off.
    out.append(!object.ActiveSelf()         ? "inactive"
               : object.ActiveInHierarchy() ? "active"
                                            : "inactive in hierarchy");
    if (object.Layer() != 0)
    {
        out.append(", layer ").append(std::to_string(object.Layer()));
    }
    if (object.GetHideFlags() != HideFlags::None)
    {
        out.append(", hide flags ").append(std::to_string(static_cast<std::uint32_t>(object.GetHideFlags())));
    }
    if (object.SurvivesSceneLoad())
    {
        out.append(", survives scene loads");
    }
    if (!object.HasTag("Untagged"))
    {
        out.append(", tag ").append(object.Tag());
    }
    if (const RectTransform* rect = object.GetRectTransform())
    {
        out.append(", rect ").append(rect->GetRect().ToString());
    }
    out.append("]");
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
    {
        const Component* component = object.ComponentAt(i);
        out.append(i == 0 ? " " : ", ").append(detail::TypeNameOf(*component));
        // Only behaviours have an enabled flag; other components fail the cast and are never
        // marked.
        const auto* behaviour = dynamic_cast<const Behaviour*>(component);
        if (behaviour != nullptr && !behaviour->Enabled())
        {
            out.append(" (disabled)");
        }
        ComponentDump dump;
        component->DumpState(dump);
        if (!dump.Empty())
        {
            out.append(" {").append(dump.Str()).append("}");
        }
    }
    out.append("\n");
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        DumpObject(*object.Child(i), depth + 1, out);
    }
}

} // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string name, int buildIndex)
{
    auto operation = std::make_shared<AsyncOperation>();
    // The queue entry shares the operation with the caller, who may drop the returned pointer
    // without cancelling the load.
    detail::State().sceneLoads.push_back({std::move(name), buildIndex, operation});
    return operation;
}

int SceneManager::AddSceneLoaded(SceneLoadedHandler handler)
{
    auto& state = detail::State();
    // Taken from a counter rather than the list's size, so removing a handler cannot make a new id
    // collide with a live one.
    const int id = state.nextSceneLoadedId++;
    state.sceneLoadedHandlers.emplace_back(id, std::move(handler));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id)
{
    std::erase_if(detail::State().sceneLoadedHandlers, [id](const auto& entry) { return entry.first == id; });
}

std::string SceneManager::ActiveSceneName()
{
    return detail::State().activeSceneName;
}

std::vector<SceneObject*> SceneManager::RootObjects()
{
    return detail::State().objects.Roots();
}

std::string SceneManager::Dump()
{
    const auto& state = detail::State();
    std::string out =
        "scene '" + state.activeSceneName + "' at frame " + std::to_string(state.time.frameCount) + "\n";
    for (const SceneObject* root : state.objects.Roots())
    {
        DumpObject(*root, 1, out);
    }
    return out;
}

} // namespace Platform::Engine
