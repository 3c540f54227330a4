#pragma once
// What the terrain and shelter load actions share: finding the map's nodes, the scene's usability, the
// game messages they send, the map size in pixels, whether a picture still waits for its download, the
// slices the scene manager traces, and stopping a routine they started. Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/message/GameMessageIds.h"
#include "platform/engine/Routine.h"

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"

namespace CorvaGame
{

class GameSceneManager;
class SliceGO;
struct TerrainLoadRuleData;

namespace TerrainLoadSupport
{

// The first root object of that name, none when there is none.
Platform::Engine::SceneObject* FindRoot(std::string_view name);
// The first direct child of that name.
Platform::Engine::SceneObject* FindChild(Platform::Engine::SceneObject& node, const std::string& name);
// A scene manager with a scene that is not empty (a map change was not given up).
bool SceneUsable(const GameSceneManager* scene);
// Sends the game message without arguments, when the bus exists.
void SendGameMessage(GM id);
// A map side in pixels as a whole number, within what the picture counts can hold (a scene file's tile
// size is any positive number).
int32_t PixelsOf(float pixels);
// Still listed for download, so not to be read from the device yet; `zipConfigCounts` lets the zip-check
// setting ask the on-demand list too (the first-view variant asks it only under the ignore setting).
bool WaitsForDownload(const std::string& fileKey, bool zipConfigCounts = true);
// The slice the scene manager traces under that instance id, none when it was given back.
SliceGO* TracedSlice(int64_t id);
// The zone a slice name ("MapSlice" and the zone) stands for; -1 for another name.
int32_t ZoneOfSliceName(const std::string& name);
// Makes room for one more slice under the slice cap: slices of zones not `wanted` go back to the scene
// manager first. False, with one line per action (`capLogged`), when the wanted ones alone fill the cap.
bool MakeRoomForSlice(std::map<std::string, int64_t>& slices, const std::function<bool(int32_t zone)>& wanted,
                      bool& capLogged, std::string_view owner);
// Gives back the slices of those zones that `slices` holds and forgets them.
void ReleaseSlices(std::map<std::string, int64_t>& slices, const std::vector<int32_t>& zones);
// Destroys at once every component of that type on the node and adds a fresh one.
template <class T> T* ReplaceComponent(Platform::Engine::SceneObject& node)
{
    while (auto* old = node.GetComponent<T>())
    {
        Platform::Engine::Object::DestroyImmediate(old);
    }
    return node.AddComponent<T>();
}
// The place (x, y) of a file's cell-th slice in its picture: the atlas grid when the file holds a full
// atlas, the second half when it holds two, else the origin.
void PictureCellOf(const TerrainLoadRuleData& grid, int32_t cell, int32_t& x, int32_t& y);
// Shows the cells of picture file `group` that are among `zones` as terrain slices under `node`: a slice of
// that name is made active again, else one is taken from the scene manager and placed, sized and
// textured. `counted` runs after each such cell; true from it stops the walk.
void ShowPictureCells(GameSceneManager& scene, const TerrainLoadRuleData& grid, int32_t group,
                      std::span<const int32_t> zones, Platform::Engine::SceneObject& node,
                      const std::shared_ptr<Platform::Engine::Shader>& shader, std::span<const uint8_t> bytes,
                      const std::function<bool()>& counted);
// Stops the routine when it runs and clears the handle.
void StopRoutine(Platform::RoutineHandle& handle);

} // namespace TerrainLoadSupport

} // namespace CorvaGame
