#pragma once
// Whole-file downloads started and collected by a frame routine, each result reported on the main
// thread. Requests for the same address share one download; every callback is told, in the order
// registered. WWWQueue collects the results of a list of addresses and reports them together.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/SingletonBehaviour.h"
#include "framework/download/WWWRequest.h"
#include "platform/engine/Routine.h"

namespace CorvaFramework
{

// (url, bytes, error): bytes is none and error the engine's text on failure.
using OnLoadDataCall =
    std::function<void(const std::string& url, const std::vector<uint8_t>* bytes, const std::string& error)>;

class WWWUtility : public SingletonBehaviour<WWWUtility>
{
public:
    class WWWTask
    {
    public:
        enum class OPType
        {
            NOR = 0,
            VC = 1,
            HC = 2,
        };

        void Check();
        void Initialization() { Reset(); }
        void Reset();
        void Release();
        void Dispose() { Request.reset(); }

        std::string Url;
        std::unique_ptr<WWWRequest> Request;
        std::vector<OnLoadDataCall> CallBack;
        OPType Type = OPType::NOR;
        std::array<uint32_t, 4> Hash{};
        int Version = 0;
        uint32_t CRC = 0;
        // Its result is being reported: a new request for the address opens a new task.
        bool Finished = false;
    };

    static constexpr float IntervalTime = 0.3f;
    static constexpr size_t PoolLimit = 100;

    void AddRequest(const std::string& url, OnLoadDataCall call);
    void AddRequest(const std::string& url, int version, OnLoadDataCall call, uint32_t crc);
    void AddRequest(const std::string& url, const std::array<uint32_t, 4>& hash, OnLoadDataCall call, uint32_t crc);

    // Open tasks, and those whose download has started (tests).
    size_t TaskCount() const { return m_Tasks.size(); }
    size_t StartedCount() const;
    // Blocks until every started download is done (tests); true when they are.
    bool WaitForStarted(std::chrono::milliseconds timeout);

    void OnAwake() override;
    void OnReset() { m_LastUpdateTime = 0; }
    void OnRelease() { m_LastUpdateTime = 0; }

private:
    WWWTask* Find(const std::string& url);
    WWWTask& Open(const std::string& url, OnLoadDataCall call);
    // The new task, or none when an open one took the callback.
    WWWTask* Add(const std::string& url, OnLoadDataCall call);
    Platform::Routine OnProcess();
    void HandlingPass();

    std::vector<std::string> m_TaskKeys;
    std::vector<std::unique_ptr<WWWTask>> m_Tasks;
    std::vector<std::unique_ptr<WWWTask>> m_TaskPool;
    std::vector<size_t> m_TempKeyIterators;
    float m_LastUpdateTime = 0;
};

class WWWQueue
{
public:
    void Add(const std::string& url) { m_Queue.push_back(url); }
    void Begin(std::function<void(WWWQueue&)> _endCall);
    void OnLoadDataCall(const std::string& url, const std::vector<uint8_t>* bytes, const std::string& error);
    // The stored bytes of the address, or none.
    const std::vector<uint8_t>* Get(const std::string& url) const;
    void Clear();

private:
    std::function<void(WWWQueue&)> m_EndCall;
    std::map<std::string, std::optional<std::vector<uint8_t>>> m_Results;
    std::vector<std::string> m_Queue;
    // Results received; a repeated address answers once per time it is queued.
    size_t m_Answered = 0;
};

} // namespace CorvaFramework
