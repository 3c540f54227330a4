/*
 * Answers path requests either at once on the calling thread or on a worker thread that
 * TrySearchPathAsyn starts when needed. Both ways take their grid from CurrentGrid, which rebuilds
 * it when the scene's tile snapshot or stand points change. An asynchronous request passes from
 * the request slot to the worker, into the result slot and out through OnUpdate, which runs the
 * callbacks. m_Lock guards both slots and the signal and exit flags; m_Scene and m_Grid are used
 * without it and so belong to the main thread.
 */
#include "game/world/pathing/SearchPath.h"

#include <cstdlib>

#include "framework/app/GameApp.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetModuleSupport.h"
#include "game/world/pathing/AStar.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/GameSceneSlot.h"
#include "game/world/scene/SceneGuildData.h"
#include "game/world/pathing/SearchPathGrid.h"
#include "game/world/pathing/SearchPathQuery.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::Tile;

int32_t SearchPath::SearchPathMethod::GetG(const Tile&, eDirection8 direction)
{
    return Direction8::IsDiagonal(direction) ? 14 : 10;
}

int32_t SearchPath::SearchPathMethod::GetH(const Tile& point, const Tile& target)
{
    return (std::abs(target.x - point.x) + std::abs(target.z - point.z)) * 10;
}

bool SearchPath::SearchPathMethod::CanMove(const Tile&, const Tile& next)
{
    return m_Grid != nullptr && !m_Grid->IsForbid(next);
}

int32_t SearchPath::SearchGuildPathMethod::GetG(const Tile& point, eDirection8 direction)
{
    const SearchPathGrid::GuildPoint* p = m_Grid != nullptr ? m_Grid->GetGuildPoint(point) : nullptr;
    // The direction indexes an array of eight lengths, so it is checked before the lookup. The
    // cost of 0 opens no route, since CanMove refuses a step from a cell without a stand point.
    if (p == nullptr || !Direction8::IsValid(direction))
        return 0;
    // The cast drops the fraction: a link of 12.37 costs 123.
    return static_cast<int32_t>(p->m_LinkDistance[static_cast<size_t>(direction)] * 10);
}

int32_t SearchPath::SearchGuildPathMethod::GetH(const Tile& point, const Tile& target)
{
    const SearchPathGrid::GuildPoint* a = m_Grid != nullptr ? m_Grid->GetGuildPoint(point) : nullptr;
    const SearchPathGrid::GuildPoint* b = m_Grid != nullptr ? m_Grid->GetGuildPoint(target) : nullptr;
    if (a == nullptr || b == nullptr)
        return 0;
    return (std::abs(a->m_Tile.x - b->m_Tile.x) + std::abs(a->m_Tile.z - b->m_Tile.z)) * 10;
}

bool SearchPath::SearchGuildPathMethod::CanMove(const Tile& point, const Tile& next)
{
    if (m_Grid == nullptr)
        return false;
    const SearchPathGrid::GuildPoint* p = m_Grid->GetGuildPoint(point);
    // A link into a cell without a stand point, or off the cells, leads nowhere.
    if (p == nullptr || m_Grid->GetGuildPoint(next) == nullptr)
        return false;
    // The link is picked by the offset between the cells, not between their stand tiles; a length
    // of 0 means there is no link.
    const eDirection8 d = Direction8::GetDirectionByOffset(next - point);
    return p->m_LinkDistance[static_cast<size_t>(d)] != 0;
}

SearchPath::SearchPath()
{
    // Otherwise m_Scene stays null and CurrentGrid returns nothing until SetScene supplies a
    // scene.
    if (CorvaFramework::GameApp::Exists() && CorvaFramework::GameApp::Instance().IsRuning())
        m_Scene = GameSceneSlot::Current();
}

SearchPath::~SearchPath()
{
    // Destroying a std::thread that is still joinable ends the program, so the worker is joined
    // first.
    Exit();
}

std::shared_ptr<const SearchPathGrid> SearchPath::CurrentGrid()
{
    if (m_Scene == nullptr)
    {
        m_Grid.reset();
        return nullptr;
    }
    const SceneData& data = m_Scene->Data();
    std::shared_ptr<const SceneLogicGrid> tiles = data.LogicData().Snapshot();
    // Compared by pointer, not by content. The cached grid keeps its sources alive, so a new
    // snapshot cannot reuse their address and pass for the old one.
    if (m_Grid == nullptr || m_Grid->Source() != tiles || m_Grid->GuildSource() != data.GuildData())
        m_Grid = SearchPathGrid::Build(std::move(tiles), data.GuildData());
    return m_Grid;
}

bool SearchPath::SearchTilePath(const Tile& start, const Tile& end, std::vector<Tile>& path, int32_t maxStep)
{
    m_SearchPathMethod.SetGrid(CurrentGrid());
    return AStar::Instance().Search(start, end, path, &m_SearchPathMethod, maxStep);
}

bool SearchPath::SearchGuildPath(const Tile& start, const Tile& end, std::vector<Tile>& path)
{
    m_SearchGuildPathMethod.SetGrid(CurrentGrid());
    return AStar::Instance().Search(start, end, path, &m_SearchGuildPathMethod, 0);
}

bool SearchPath::TrySearchPath(const Tile& start, const Tile& end, int32_t distance, std::vector<Tile>& path)
{
    // The local pointer keeps the snapshot alive during the search. With a null grid the query
    // clears the path and returns false.
    const std::shared_ptr<const SearchPathGrid> grid = CurrentGrid();
    return SearchPathQuery::TrySearchPath(grid.get(), AStar::ThreadContext(), start, end, distance, path);
}

void SearchPath::TrySearchPathAsyn(const Tile& start, const Tile& end, int32_t distance, OnSearchEnd searchedCall)
{
    std::shared_ptr<const SearchPathGrid> grid = CurrentGrid();
    // Not joinable means that no worker was started yet or that Exit has joined it. Exit leaves
    // its flags set, so they are cleared before the new thread starts; otherwise it would return
    // at its first wait.
    if (!m_SearchThread.joinable())
    {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_ExitSearchThread = false;
            m_Signalled = false;
        }
        m_Cancel = false;
        m_SearchThread = std::thread([this] { OnSearchThread(); });
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    m_SearchTask.start = start;
    m_SearchTask.end = end;
    m_SearchTask.distance = distance;
    m_SearchTask.grid = std::move(grid);
    // The other fields are overwritten but the callback is appended, so two requests made before
    // the worker takes one lead to one search and two calls.
    m_SearchTask.calls.push_back(std::move(searchedCall));
    m_SearchTask.pending = true;
    m_Signalled = true;
    m_ThreadEvent.notify_one();
}

void SearchPath::CallHook(std::unique_lock<std::mutex>& lock, WorkerStep step)
{
    if (!m_WorkerHook)
        return;
    // A copy runs without the lock, so the hook may block or use this object. Slots and flags can
    // change meanwhile, which is why the worker reads the exit flag again afterwards.
    std::function<void(WorkerStep)> hook = m_WorkerHook;
    lock.unlock();
    hook(step);
    lock.lock();
}

void SearchPath::OnSearchThread()
{
    CorvaFramework::SetCurrentThreadName("Astar");
    SearchPathContext& context = AStar::ThreadContext();
    context.cancel = &m_Cancel;
    std::vector<Tile> path;
    std::vector<OnSearchEnd> calls;
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_ThreadEvent.wait(lock, [this] { return m_Signalled || m_ExitSearchThread; });
        if (m_ExitSearchThread)
            return;
        CallHook(lock, WorkerStep::BeforeTake);
        if (m_ExitSearchThread)
            return;
        // An undelivered result (state 1) is not overwritten: the request stays in its slot, where
        // a newer one can still replace it.
        if (m_SearchTask.pending && m_SearchTaskResult.state != 1)
        {
            const Tile start = m_SearchTask.start;
            const Tile end = m_SearchTask.end;
            const int32_t distance = m_SearchTask.distance;
            // What the search needs leaves the slot under the lock, so new requests can fill it
            // while the search runs unlocked.
            std::shared_ptr<const SearchPathGrid> grid = std::move(m_SearchTask.grid);
            calls.clear();
            calls.swap(m_SearchTask.calls);
            m_SearchTask.pending = false;
            CallHook(lock, WorkerStep::AfterTake);
            lock.unlock();
            bool success = false;
            // An exception leaving the thread function would end the program. A std::exception
            // becomes an ordinary failure instead, and the callbacks still get an answer.
            try
            {
                success = SearchPathQuery::TrySearchPath(grid.get(), context, start, end, distance, path);
            }
            catch (const std::exception& e)
            {
                CDebug::LogException(e);
                path.clear();
            }
            ++m_WorkerSearches;
            lock.lock();
            if (m_ExitSearchThread)
                return; // abandoned: its result is dropped
            m_SearchTaskResult.success = success;
            // Copied, not moved, so the worker's vector keeps its storage for the next search.
            m_SearchTaskResult.path = path;
            m_SearchTaskResult.calls.swap(calls);
            m_SearchTaskResult.grid = std::move(grid);
            m_SearchTaskResult.state = 1;
            CallHook(lock, WorkerStep::AfterStore);
            if (m_ExitSearchThread)
                return;
        }
        // A request waiting for the result slot wakes the worker again once OnUpdate has emptied it.
        if (!m_SearchTask.pending || m_SearchTaskResult.state == 1)
            m_Signalled = false;
    }
}

void SearchPath::OnUpdate()
{
    bool success = false;
    std::vector<Tile> path;
    std::vector<OnSearchEnd> calls;
    std::shared_ptr<const SearchPathGrid> grid;
    {
        // The result is taken out under the lock and the callbacks run after its release, so a
        // callback may call TrySearchPathAsyn, which locks the same mutex.
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_SearchTaskResult.state != 1)
            return;
        success = m_SearchTaskResult.success;
        path.swap(m_SearchTaskResult.path);
        calls.swap(m_SearchTaskResult.calls);
        grid = std::move(m_SearchTaskResult.grid);
        m_SearchTaskResult.state = 2;
        // The worker dropped its signal while the result slot was full, so a request left waiting
        // needs a new one.
        if (m_SearchTask.pending)
        {
            m_Signalled = true;
            m_ThreadEvent.notify_one();
        }
    }
    // A path found on tiles the scene no longer has is no path.
    const std::shared_ptr<const SearchPathGrid> current = CurrentGrid();
    // Sources are compared, not grid objects, so a grid rebuilt from the same data still counts as
    // current. A null grid comes from a request made without a scene, which has failed already.
    if (grid != nullptr &&
        (current == nullptr || current->Source() != grid->Source() || current->GuildSource() != grid->GuildSource()))
    {
        success = false;
        path.clear();
    }
    for (const OnSearchEnd& call : calls)
    {
        if (call)
            call(success, path);
    }
}

void SearchPath::Exit()
{
    if (m_SearchThread.joinable())
    {
        {
            // Set under the lock, so the worker cannot test the flag and then fall asleep past the
            // notification.
            std::lock_guard<std::mutex> lock(m_Lock);
            m_ExitSearchThread = true;
            m_Signalled = true;
        }
        m_Cancel = true;
        m_ThreadEvent.notify_all();
        // Joined with the lock released, because the worker must take it again before it can
        // return.
        m_SearchThread.join();
        m_SearchThread = std::thread();
    }
    CDebug::Test("关闭A Start 搜索线程");
}

float SearchPath::CalcPathDistance(const std::vector<Tile>& path)
{
    return SearchPathQuery::CalcPathDistance(path);
}

float SearchPath::CalcGuildPathDistance(const std::vector<Tile>& path)
{
    const std::shared_ptr<const SearchPathGrid> grid = CurrentGrid();
    return grid != nullptr ? SearchPathQuery::CalcGuildPathDistance(*grid, path) : 0.0f;
}

eDirection8 SearchPath::GetAttackDir(int32_t sx, int32_t sy, int32_t ex, int32_t ey)
{
    return static_cast<eDirection8>(SearchPathQuery::GetAttackDir(sx, sy, ex, ey));
}

void SearchPath::SetWorkerHookForTests(std::function<void(WorkerStep)> hook)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_WorkerHook = std::move(hook);
}

} // namespace CorvaGame
