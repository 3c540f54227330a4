#pragma once
// The game's path finder on the logic grid of the current scene: a bounded tile search, a detour over the
// guild stand points when it fails, a cut once the path comes within a distance of the goal, and the
// rewrite of the tile path into the turn points a role walks in straight lines. Synchronous on the main
// thread, or on the worker "Astar" with one request slot and one result slot, delivered once a frame.
//
// Every search reads one immutable grid snapshot; a search on the worker holds the snapshot it started
// with, and a result computed on a snapshot that is no longer the scene's is delivered as a failure.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/utility/Tile.h"
#include "game/world/pathing/AStarMethod.h"
#include "game/world/scene/Direction8.h"

namespace CorvaGame
{

class GameScene;
class SearchPathGrid;

class SearchPath : public CorvaFramework::Singleton<SearchPath>
{
public:
    using Tile = CorvaFramework::Tile;
    // The result of an asynchronous search: the flag and the turn points (empty for none).
    using OnSearchEnd = std::function<void(bool result, const std::vector<Tile>& titles)>;

    // Tiles: 10 a straight step, 14 a diagonal one, 50 a turn, ten times the Manhattan distance as the
    // estimate; a step may enter any walkable tile, so corners are cut.
    class SearchPathMethod final : public AStarMethod
    {
    public:
        int32_t GetG(const Tile& point, eDirection8 direction) override;
        int32_t GetH(const Tile& point, const Tile& target) override;
        int32_t GetGOnTurn() override { return 50; }
        bool CanMove(const Tile& point, const Tile& next) override;

        // The snapshot it reads; none: every tile is forbidden.
        const std::shared_ptr<const SearchPathGrid>& Grid() const { return m_Grid; }
        void SetGrid(std::shared_ptr<const SearchPathGrid> grid) { m_Grid = std::move(grid); }

    private:
        std::shared_ptr<const SearchPathGrid> m_Grid;
    };

    // Guild cells: a step follows a link of non-zero length into a cell with a stand point and costs ten
    // times its length; the estimate is ten times the Manhattan distance of the stand tiles; no turn cost.
    class SearchGuildPathMethod final : public AStarMethod
    {
    public:
        int32_t GetG(const Tile& point, eDirection8 direction) override;
        int32_t GetH(const Tile& point, const Tile& target) override;
        int32_t GetGOnTurn() override { return 0; }
        bool CanMove(const Tile& point, const Tile& next) override;

        const std::shared_ptr<const SearchPathGrid>& Grid() const { return m_Grid; }
        void SetGrid(std::shared_ptr<const SearchPathGrid> grid) { m_Grid = std::move(grid); }

    private:
        std::shared_ptr<const SearchPathGrid> m_Grid;
    };

    SearchPath();
    ~SearchPath();

    // The scene whose grid is searched: the scene manager's current one when the instance is made while
    // the game runs; settable. Main thread.
    GameScene* Scene() const { return m_Scene; }
    void SetScene(GameScene* scene) { m_Scene = scene; }

    bool SearchTilePath(const Tile& start, const Tile& end, std::vector<Tile>& path, int32_t maxStep);
    // Over guild cells, without bound.
    bool SearchGuildPath(const Tile& start, const Tile& end, std::vector<Tile>& path);
    // The whole search on the main thread; true when `path` holds more than one turn point. It always
    // starts with the start tile when it is not empty. Reuses `path`'s storage.
    bool TrySearchPath(const Tile& start, const Tile& end, int32_t distance, std::vector<Tile>& path);
    // The same search on the worker. A request not yet taken up is replaced by a later one; the callbacks
    // of both get the later one's result, in the order they were given.
    void TrySearchPathAsyn(const Tile& start, const Tile& end, int32_t distance, OnSearchEnd searchedCall);
    // Delivers a ready result; once a frame, main thread.
    void OnUpdate();
    // Stops the worker: a search under way ends at its next step, its result dropped. A pending request
    // and an undelivered result stay.
    void Exit();

    static float CalcPathDistance(const std::vector<Tile>& path);
    float CalcGuildPathDistance(const std::vector<Tile>& path);
    // The direction from a start cell to an end cell in a frame whose second coordinate grows downward.
    static eDirection8 GetAttackDir(int32_t sx, int32_t sy, int32_t ex, int32_t ey);

    // The snapshot searches read now, made again when the scene publishes new tiles or stand points; none
    // without a scene. Main thread.
    std::shared_ptr<const SearchPathGrid> CurrentGrid();

    // Tests stop the worker at these points to see its steps in a known order.
    enum class WorkerStep
    {
        BeforeTake, // woken, before it looks at the request slot
        AfterTake,  // holding a request, before the search
        AfterStore, // the result stored in its slot
    };
    void SetWorkerHookForTests(std::function<void(WorkerStep)> hook);
    int32_t WorkerSearchesForTests() const { return m_WorkerSearches.load(); }

private:
    struct Task
    {
        Tile start;
        Tile end;
        int32_t distance = 0;
        std::vector<OnSearchEnd> calls;
        bool pending = false;
        std::shared_ptr<const SearchPathGrid> grid;
    };
    struct TaskResult
    {
        bool success = false;
        std::vector<Tile> path;
        std::vector<OnSearchEnd> calls;
        int32_t state = 0; // 0 empty, 1 ready, 2 delivered
        std::shared_ptr<const SearchPathGrid> grid;
    };

    void OnSearchThread();
    void CallHook(std::unique_lock<std::mutex>& lock, WorkerStep step);

    GameScene* m_Scene = nullptr;
    SearchPathMethod m_SearchPathMethod;
    SearchGuildPathMethod m_SearchGuildPathMethod;
    std::shared_ptr<const SearchPathGrid> m_Grid;

    std::mutex m_Lock;
    std::condition_variable m_ThreadEvent;
    bool m_Signalled = false;
    bool m_ExitSearchThread = false;
    std::atomic<bool> m_Cancel{false};
    std::thread m_SearchThread;
    Task m_SearchTask;
    TaskResult m_SearchTaskResult;
    std::function<void(WorkerStep)> m_WorkerHook;
    std::atomic<int32_t> m_WorkerSearches{0};
};

} // namespace CorvaGame
