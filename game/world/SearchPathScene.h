#pragma once
// What the path search reads of a scene: its published tile snapshot and its stand points. The scene
// manager's current scene is a settable slot here until the map change fills it.

#include <memory>

namespace CorvaGame
{

class SceneGuildData;
class SceneLogicGrid;

class SearchPathScene
{
public:
    virtual ~SearchPathScene() = default;
    // None while the scene has no data.
    virtual std::shared_ptr<const SceneLogicGrid> LogicSnapshot() const = 0;
    // Loaded with the tiles and replaced only with them; none: no detour.
    virtual const SceneGuildData* GuildData() const = 0;

    // The scene manager's current scene; none before there is one. Main thread.
    static SearchPathScene* Current();
    static void SetCurrent(SearchPathScene* scene);
};

} // namespace CorvaGame
