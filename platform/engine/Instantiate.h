#pragma once

namespace Platform::Engine
{

class SceneObject;

// A copy of `original` and its subtree as a new root object at the original's world position and
// rotation, with its local scale: names ("(Clone)" added to the copy's own), active flags, layers, local
// transforms, rect transforms, and the components whose classes are whitelisted for cloning
// (ComponentCloning) with their registered fields and enabled flags; other components are left out
// (logged). The copies' components wake (Awake, OnEnable) once the whole copy exists, in tree order.
// nullptr for none or a destroyed original.
SceneObject* Instantiate(const SceneObject* original);

} // namespace Platform::Engine
