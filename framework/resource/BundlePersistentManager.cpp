/*
 * Queues copies of bundle bytes and lets a routine write them out over later frames.
 * CheckPersistent turns the path into a confined target, queues the task and starts Writer if it
 * is not running. Writer then keeps a timer and calls WriteOne, which takes the oldest task.
 */
#include "framework/resource/BundlePersistentManager.h"

#include <algorithm>
#include <filesystem>

#include "framework/base/CoroutineUtility.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/log/CDebug.h"
#include "framework/utility/FileUtility.h"
#include "framework/utility/PathConfinement.h"
#include "platform/engine/Time.h"

namespace CorvaFramework
{

BundlePersistentManager::~BundlePersistentManager()
{
    if (CoroutineUtility* host = m_Host.Get())
    {
        // The routine works through this instance's members, so it must not run on after they are
        // gone.
        host->StopRoutine(m_Writer);
    }
}

void BundlePersistentManager::CheckPersistent(std::span<const uint8_t> data, const std::string& relativePath)
{
    std::string folder = FrameworkConfig::Instance().GetSrcPath(PathType::Resource);
    std::erase(folder, '.');
    for (std::size_t at = folder.find("//"); at != std::string::npos; at = folder.find("//", at))
    {
        folder.erase(at, 1);
    }
    std::string path = relativePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::size_t at = folder.empty() ? std::string::npos : path.find(folder);
    if (at != std::string::npos)
    {
        path = path.substr(at + folder.size());
    }
    std::string why;
    const auto target = PathConfinement::Confine(FrameworkConfig::Instance().GetPersistentPath(PathType::Resource), path, &why);
    if (!target)
    {
        CDebug::LogError("refused bundle save path {0}: {1}", relativePath.substr(0, 200), why);
        return;
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(*target).parent_path(), ignored);
    // Copied because the span only borrows the bytes and the write comes on a later frame.
    m_Tasks.push_back({*target, std::vector<uint8_t>(data.begin(), data.end())});
    if (!m_Writer.IsRunning())
    {
        if (CoroutineUtility* host = CoroutineUtility::Instance())
        {
            m_Host = host;
            m_Writer = host->StartRoutine([this] { return Writer(); });
        }
    }
}

void BundlePersistentManager::WriteOne()
{
    if (m_Tasks.empty())
    {
        return;
    }
    // Taken off the queue before writing, so a file that fails is logged once and not retried.
    PersistentTask task = std::move(m_Tasks.front());
    m_Tasks.pop_front();
    try
    {
        FileUtility::ReplaceFile(task.Path, task.Datas);
    }
    catch (const std::exception& error)
    {
        CDebug::LogException(error);
    }
}

Platform::Routine BundlePersistentManager::Writer()
{
    while (true)
    {
        co_await Platform::NextFrame{};
        m_IntervalTime += Platform::Engine::Time::DeltaTime();
        // At 0.2 s a frame the third frame writes, at 0.6; the reset drops the excess, so a long
        // frame still writes one file.
        if (m_IntervalTime > 0.5f)
        {
            m_IntervalTime = 0.0f;
            WriteOne();
        }
    }
}

} // namespace CorvaFramework
