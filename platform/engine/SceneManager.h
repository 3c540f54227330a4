#pragma once

#include "platform/engine/AsyncOperation.h"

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
    // time since level load and completes the operation.
    static std::shared_ptr<AsyncOperation> LoadScene(std::string name);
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
