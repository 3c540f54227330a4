#pragma once
// The scene manager's current scene, as the path search reads it: a settable slot until the map change
// fills it. Main thread.

namespace CorvaGame
{

class GameScene;

class GameSceneSlot
{
public:
    // None before there is a scene.
    static GameScene* Current();
    static void SetCurrent(GameScene* scene);

    GameSceneSlot() = delete;
};

} // namespace CorvaGame
