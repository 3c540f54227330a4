/*
 * Runs path searches either directly on the calling thread or through a queue served by one
 * worker, whose results a per-frame routine passes to the callbacks. Both ways meet in SearchWith,
 * which uses the grid query when a grid is at hand and otherwise lets the general engine question
 * the method. m_Lock guards the two queues and the two flags, but is not held during a search or a
 * callback. m_SearchThread has no such guard, so SearchAsyn and Exit belong on the same thread.
 */
#include "game/world/pathing/AStar.h"

#include <stdexcept>
#include <unordered_map>

#include "framework/base/CoroutineUtility.h"
#include "framework/log/CDebug.h"
#include "game/world/pathing/AStarEngine.h"
#include "game/world/pathing/AStarMethod.h"
#include "game/world/pathing/SearchPath.h"
#include "game/world/pathing/SearchPathQuery.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::Tile;

namespace
{

// Any method: cells named by their key, every question asked of the method.
struct MethodSpace
{
    AStarMethod& method;
    Tile target;
    std::unordered_map<int32_t, int32_t> nodes;

    bool Locate(Tile t, int32_t& cell) const
    {
        // Every tile gets a key, so locating never fails here; (12, 34) becomes 120034. Whether a
        // cell may be entered is left to CanMove.
        cell = AStar::GetKey(t.x, t.z);
        return true;
    }
    int32_t Neighbour(int32_t, Tile next, int) const { return AStar::GetKey(next.x, next.z); }
    bool CanMove(int32_t, Tile point, int, int32_t, Tile next) { return method.CanMove(point, next); }
    int32_t GetG(int32_t, Tile point, int d) { return method.GetG(point, static_cast<eDirection8>(d)); }
    int32_t GetH(int32_t, Tile p) { return method.GetH(p, target); }
    int32_t Turn() { return method.GetGOnTurn(); }
    int32_t Find(int32_t cell) const
    {
        auto found = nodes.find(cell);
        // -1 tells the engine that the cell has no node yet.
        return found == nodes.end() ? -1 : found->second;
    }
    void Bind(int32_t cell, int32_t node) { nodes[cell] = node; }
    // Lookups go through the map above, so the scratch's flat array needs no cells for this space.
    size_t CellCount() const { return 0; }
};

bool SearchWith(AStarMethod& method, const SearchPathGrid* grid, bool guild, const Tile& start, const Tile& end,
                std::vector<Tile>& path, int32_t maxStep)
{
    SearchPathContext& context = AStar::ThreadContext();
    if (grid != nullptr)
    {
        return guild ? SearchPathQuery::SearchGuildPath(*grid, context, start, end, path, maxStep)
                     : SearchPathQuery::SearchTilePath(*grid, context, start, end, path, maxStep);
    }
    // Built anew for each search, so no node indices carry over from an earlier one.
    MethodSpace space{method, end, {}};
    AStarDetail::SearchCounts counts;
    return AStarDetail::Run(context.scratch, space, start, end, maxStep, context.cancel, path, counts);
}

// The grid a method of the path search service reads, none for other methods.
const SearchPathGrid* GridOf(AStarMethod& method, bool& guild)
{
    guild = false;
    // A service method whose grid is null also yields null here, and SearchWith then falls back to
    // questioning the method itself.
    if (auto* tiles = dynamic_cast<SearchPath::SearchPathMethod*>(&method))
        return tiles->Grid().get();
    if (auto* cells = dynamic_cast<SearchPath::SearchGuildPathMethod*>(&method))
    {
        guild = true;
        return cells->Grid().get();
    }
    return nullptr;
}

} // namespace

AStar::AStar() = default;

AStar::~AStar()
{
    // Destroying a std::thread that is still joinable terminates the program, so the worker is
    // joined first.
    Exit();
}

SearchPathContext& AStar::ThreadContext()
{
    // Built on a thread's first call and gone when that thread ends, so the reference must not be
    // handed to another thread.
    thread_local SearchPathContext context;
    return context;
}

bool AStar::Search(const Tile& start, const Tile& end, std::vector<Tile>& path, AStarMethod* method,
                   int32_t maxStep)
{
    if (method == nullptr)
        throw std::invalid_argument("[Atar.Search]method can't be null!");
    bool guild = false;
    const SearchPathGrid* grid = GridOf(*method, guild);
    return SearchWith(*method, grid, guild, start, end, path, maxStep);
}

void AStar::SearchAsyn(const Tile& start, const Tile& end, AStarMethod* method, OnAStarSearchEnd searchedCall,
                       int32_t maxStep)
{
    if (method == nullptr)
        throw std::invalid_argument("[Atar.Search]method can't be null!");
    // True for the first request and again after Exit, so a stopped searcher restarts on demand.
    if (!m_SearchThread.joinable())
    {
        if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
            m_HandBack.Start(host, [this] { return OnUpdate(); });
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            // Reset before the thread starts, or the flag left by an earlier Exit would end the
            // new worker at once. Requests left in the queue are served once the push below raises
            // the signal.
            m_ExitSearchThread = false;
            m_Signalled = false;
        }
        m_SearchThread = std::thread([this] { OnSearchThread(); });
    }
    Request request;
    request.start = start;
    request.end = end;
    request.method = method;
    request.maxStep = maxStep;
    request.call = std::move(searchedCall);
    if (auto* tiles = dynamic_cast<SearchPath::SearchPathMethod*>(method))
    {
        // The shared pointer keeps the grid alive while the request waits and runs.
        request.grid = tiles->Grid();
    }
    else if (auto* cells = dynamic_cast<SearchPath::SearchGuildPathMethod*>(method))
    {
        request.grid = cells->Grid();
        request.guild = true;
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    m_SearchQueue.push_back(std::move(request));
    m_Signalled = true;
    m_ThreadEvent.notify_one();
}

void AStar::OnSearchThread()
{
    CorvaFramework::SetCurrentThreadName("Astar");
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_ThreadEvent.wait(lock, [this] { return m_Signalled || m_ExitSearchThread; });
        // Tested before the queue, so requests still waiting at exit stay there unserved.
        if (m_ExitSearchThread)
            return;
        if (m_SearchQueue.empty())
        {
            // Only an empty queue puts the worker back to sleep, so no request waits while it sleeps.
            m_Signalled = false;
            continue;
        }
        Request request = std::move(m_SearchQueue.front());
        m_SearchQueue.pop_front();
        // The search runs unlocked, so new requests and result delivery do not wait for it.
        lock.unlock();
        Result result;
        try
        {
            result.found = ThreadSearch(request, result.path);
        }
        catch (const std::exception& e)
        {
            CDebug::LogException(e);
            // Drops any partial path; the callback still runs, with false and an empty path.
            result = {};
        }
        // Moved only after the catch block, whose reset would otherwise wipe the callback.
        result.call = std::move(request.call);
        lock.lock();
        // A search under way when Exit comes ends first; its result waits with the undelivered ones.
        m_SearchResultQueue.push_back(std::move(result));
        m_ResultStored.notify_all();
    }
}

bool AStar::ThreadSearch(const Request& request, std::vector<Tile>& path)
{
    return SearchWith(*request.method, request.grid.get(), request.guild, request.start, request.end, path,
                      request.maxStep);
}

bool AStar::ExitRequestedForTests()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_ExitSearchThread;
}

bool AStar::WaitForResultsForTests(size_t count, std::chrono::milliseconds deadline)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_ResultStored.wait_for(lock, deadline, [&] { return m_SearchResultQueue.size() >= count; });
}

Platform::Routine AStar::OnUpdate()
{
    for (;;)
    {
        Result result;
        bool ready = false;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            if (!m_SearchResultQueue.empty())
            {
                result = std::move(m_SearchResultQueue.front());
                m_SearchResultQueue.pop_front();
                ready = true;
            }
        }
        // Called outside the lock, since a callback may queue another search and m_Lock cannot be
        // taken twice by one thread. Three waiting results take three frames.
        if (ready && result.call)
            result.call(result.found, result.path);
        co_await Platform::NextFrame{};
    }
}

void AStar::Exit()
{
    if (!m_SearchThread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        m_ExitSearchThread = true;
        m_Signalled = true;
    }
    m_ThreadEvent.notify_all();
    // Joined with the lock released, because the worker needs it to store its last result and to
    // see the flag.
    m_SearchThread.join();
    m_SearchThread = std::thread();
    CDebug::Test("关闭A Start线程");
}

} // namespace CorvaGame
