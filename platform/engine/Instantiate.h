#pragma once

namespace Platform::Engine
{

class SceneObject;

// A copy of `original` and its subtree as a new root object at the original's world position and
// rotation, with its local scale: names ("(Clone)" added to the copy's own), active flags, layers and
// local transforms. Components are not copied: no component class of the stand-in can be duplicated yet.
// nullptr for none or a destroyed original.
SceneObject* Instantiate(const SceneObject* original);

} // namespace Platform::Engine
