#pragma once

#include "platform/engine/AsyncOperation.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Engine
{

class SceneObject;

// The current engine's scene. Main thread.
class SceneManager
{
public:
    // At the end of the current frame (of the next one between frames): destroys every root object not
    // marked to survive scene loads (with its children), makes `name` the active scene, restarts the
    // time since level load, calls the scene-loaded handlers and completes the operation. buildIndex is
    // what the handlers get (-1: a scene outside the build list).
    static std::shared_ptr<AsyncOperation> LoadScene(std::string name, int buildIndex = -1);
    // Called for every scene load, after the old objects are gone and before the operation completes,
    // with the scene's name and build index; an exception is logged and the others still run. Answers
    // the subscription's id (> 0).
    using SceneLoadedHandler = std::function<void(const std::string& sceneName, int buildIndex)>;
    static int AddSceneLoaded(SceneLoadedHandler handler);
    // An unknown or removed id does nothing.
    static void RemoveSceneLoaded(int id);
    static std::string ActiveSceneName();
    // Root objects in sibling order: creation order unless moved (Transform::SetSiblingIndex); an object
    // that becomes a root again takes its place by creation order.
    static std::vector<SceneObject*> RootObjects();
    // The scene tree as text, one object a line: name, active state, layer, hide flags, survival mark,
    // rect (of a rect transform) and components (class names, disabled behaviours marked, and what each
    // shows of itself in braces, passwords masked). For test failures and debug output.
    static std::string Dump();

    SceneManager() = delete;
};

} // namespace Platform::Engine
