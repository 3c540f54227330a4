#pragma once
// How the model pools turn a loaded template asset into a scene object and give it back: the object is
// built from a booked copy of the asset, and releasing it destroys the object and takes the copy out of
// the resource module's books. Main thread.

#include "framework/resource/BundleObject.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

class Asset;

namespace ModelTemplate
{

// The scene object the asset's template describes, with `source` the booked copy it was built from.
// None, with nothing left booked, for an invalid asset, one that is no template, or an empty template.
Platform::Engine::SceneObject* Instantiate(const Asset& asset, EngineAsset& source);
// Destroys the object (when it still exists) and hands the copy back; `source` is cleared.
void Release(Platform::Engine::SceneObject* go, EngineAsset& source);

} // namespace ModelTemplate
} // namespace CorvaFramework
