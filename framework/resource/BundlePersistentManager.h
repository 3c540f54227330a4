#pragma once
// Copies bundle bytes into the persistent resource folder at a pace of at most one file per half second,
// each written to a temporary file and renamed into place. Main thread.
// Tasks are moved into the queue and freed once written, so there is no task pool (it only saved the
// allocations of the original's arrays). Empty data is copied as an empty file, as any other bytes are
// (a span cannot be the null array the original fails on).

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/base/CoroutineUtility.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"

namespace CorvaFramework
{

class BundlePersistentManager : public Singleton<BundlePersistentManager>
{
public:
    struct PersistentTask
    {
        std::string Path;
        std::vector<uint8_t> Datas;
    };

    // `relativePath` is cut at the resource folder's name; the rest, confined to the persistent resource
    // folder, is where the copy goes. A refused path is logged and dropped.
    void CheckPersistent(std::span<const uint8_t> data, const std::string& relativePath);
    std::size_t PendingCount() const noexcept { return m_Tasks.size(); }

    ~BundlePersistentManager();

private:
    Platform::Routine Writer();
    void WriteOne();

    std::deque<PersistentTask> m_Tasks;
    // The writer runs on a host that may outlive this instance; it is stopped with it.
    Platform::Engine::ObjectRef<CoroutineUtility> m_Host;
    Platform::RoutineHandle m_Writer;
    float m_IntervalTime = 0.0f;
};

} // namespace CorvaFramework
