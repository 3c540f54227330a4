#pragma once
// A* between two cells of an integer grid, every question about the grid put to the caller's method.
// `Search` runs on the calling thread; `SearchAsyn` queues the search for the worker thread "Astar" and
// hands the result back on the main thread, one a frame. Each thread searches in scratch of its own, so
// searches on different threads never wait for each other; with nothing shared between them, each gives
// the result it would give run after the other.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/net/NetModuleSupport.h"
#include "framework/utility/Tile.h"
#include "platform/engine/Routine.h"

namespace CorvaGame
{

class AStarMethod;
class SearchPathContext;
class SearchPathGrid;

// The result of an asynchronous search: whether the goal was reached, and the path (empty for none).
using OnAStarSearchEnd = std::function<void(bool result, const std::vector<CorvaFramework::Tile>& titles)>;

class AStar : public CorvaFramework::Singleton<AStar>
{
public:
    AStar();
    ~AStar();

    // True when `end` was reached. Otherwise `path` leads to the reached cell nearest the goal by the
    // method's estimate, or is empty when that is the start; a start equal to the end gives true and no
    // path. maxStep >= 1 bounds the number of nodes. std::invalid_argument without method.
    bool Search(const CorvaFramework::Tile& start, const CorvaFramework::Tile& end,
                std::vector<CorvaFramework::Tile>& path, AStarMethod* method, int32_t maxStep);
    // The same search on the worker; `searchedCall` gets the result on the main thread. The method must
    // outlive the search; the path search service's methods are held with the grid they read.
    void SearchAsyn(const CorvaFramework::Tile& start, const CorvaFramework::Tile& end, AStarMethod* method,
                    OnAStarSearchEnd searchedCall, int32_t maxStep);
    // Stops the worker once the search under way has ended; that result joins the undelivered ones,
    // which stay, as do queued requests.
    void Exit();

    // x * 10000 + z: unique while 0 <= z < 10000, which the grid's size cap keeps.
    static int32_t GetKey(int32_t x, int32_t z) { return x * 10000 + z; }
    // The calling thread's search scratch.
    static SearchPathContext& ThreadContext();

    // Whether Exit has asked the worker to stop.
    bool ExitRequestedForTests();
    // Waits until `count` results wait for delivery; false when the deadline passes first.
    bool WaitForResultsForTests(size_t count, std::chrono::milliseconds deadline);

private:
    struct Request
    {
        CorvaFramework::Tile start;
        CorvaFramework::Tile end;
        AStarMethod* method = nullptr;
        std::shared_ptr<const SearchPathGrid> grid; // held for the service's methods
        bool guild = false;
        int32_t maxStep = 0;
        OnAStarSearchEnd call;
    };
    struct Result
    {
        bool found = false;
        std::vector<CorvaFramework::Tile> path;
        OnAStarSearchEnd call;
    };

    void OnSearchThread();
    bool ThreadSearch(const Request& request, std::vector<CorvaFramework::Tile>& path);
    Platform::Routine OnUpdate();

    std::mutex m_Lock;
    std::condition_variable m_ThreadEvent;
    std::condition_variable m_ResultStored;
    bool m_Signalled = false;
    bool m_ExitSearchThread = false;
    std::thread m_SearchThread;
    std::deque<Request> m_SearchQueue;
    std::deque<Result> m_SearchResultQueue;
    CorvaFramework::NetRoutine m_HandBack;
};

} // namespace CorvaGame
