#include "framework/fileio/FileIOUtility.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <pthread.h>

#include "framework/base/ClassStatic.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/utility/PathConfinement.h"
#include "platform/engine/Application.h"
#include "platform/engine/HideFlags.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

namespace
{

// Hidden, never saved, kept when unused assets are unloaded.
constexpr auto kFileIOHideFlags = static_cast<Platform::Engine::HideFlags>(53);

struct FileIOState
{
    bool isReadThread = false;
    bool isWriteThread = true;
    bool initialized = false;
    Platform::Engine::ObjectRef<FileIOUtility> current;
};

FileIOState& State()
{
    return ClassStatic<FileIOState>();
}

template <class F> void RunLogged(F&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& e)
    {
        CDebug::LogError(e.what());
    }
}

} // namespace

bool FileIOUtility::IsReadThread()
{
    return State().isReadThread;
}
void FileIOUtility::SetIsReadThread(bool value)
{
    State().isReadThread = value;
}
bool FileIOUtility::IsWriteThread()
{
    return State().isWriteThread;
}
void FileIOUtility::SetIsWriteThread(bool value)
{
    State().isWriteThread = value;
}

std::string FileIOUtility::DefaultKey()
{
    return DeploymentSettings::GetSecret(KeySetting, "wm3kbnxc#2fs&v8pj+4t!ghd");
}

std::string FileIOUtility::DefaultIV()
{
    return DeploymentSettings::GetSecret(IvSetting, "Tn8cWq2Lm+Hs5Ve0Xa3KpB==");
}

void FileIOUtility::Initialize()
{
    FileIOState& state = State();
    if (state.initialized || !Platform::Engine::Application::IsPlaying())
    {
        return;
    }
    state.initialized = true;
    auto* object = Platform::Engine::SceneObject::Create("FileIOUtility");
    object->SetHideFlags(kFileIOHideFlags);
    Platform::Engine::Object::DontDestroyOnLoad(object);
    object->AddComponent<FileIOUtility>();
}

FileIOUtility* FileIOUtility::Current()
{
    return State().current.Get();
}

FileIOUtility::~FileIOUtility()
{
    // Threads never outlive the queues they serve.
    StopSide(m_Read);
    StopSide(m_Write);
}

void FileIOUtility::Awake()
{
    State().current = this;
    CloseThread();
    if (State().isReadThread)
    {
        m_Read.exit = false;
        m_Read.thread = std::thread([this] { OnRead(); });
    }
    else
    {
        m_Read.routine = StartRoutine(ReadRoutine());
    }
    if (State().isWriteThread)
    {
        m_Write.exit = false;
        m_Write.thread = std::thread([this] { OnWrite(); });
    }
    else
    {
        m_Write.routine = StartRoutine(WriteRoutine());
    }
    State().initialized = true;
    _OnUpdate = StartRoutine(OnUpdate());
}

void FileIOUtility::OnDisable()
{
    if (State().current.Get() == this)
    {
        CloseThread();
        State().current.Reset();
    }
}

void FileIOUtility::OnApplicationQuit()
{
    StopRoutine(_OnUpdate);
    State().initialized = false;
    CloseThread();
    State().current.Reset();
}

void FileIOUtility::OnDestroy()
{
    StopSide(m_Read);
    StopSide(m_Write);
}

template <class Item> void FileIOUtility::StopSide(Side<Item>& side)
{
    {
        std::lock_guard guard(side.lock);
        side.exit = true;
    }
    side.wake.notify_all();
    if (side.thread.joinable())
    {
        side.thread.join();
    }
}

void FileIOUtility::CloseThread()
{
    if (Current() == nullptr)
    {
        return;
    }
    StopSide(m_Read);
    StopRoutine(m_Read.routine);
    m_Read.routine.Reset();
    StopSide(m_Write);
    StopRoutine(m_Write.routine);
    m_Write.routine.Reset();
    CDebug::Test("关闭文件读写线程");
}

void FileIOUtility::Read(const std::string& path, OnLoadDataCall action, bool isdecrypt,
                         std::optional<std::string> key, std::optional<std::string> iv,
                         OnLoadDataCallUnSafe actionUnSafe)
{
    if (path.empty() || !FileIOUtilityNative::Current()->Exists(path))
    {
        CDebug::LogError("Read {0} file not found", path);
        if (action)
        {
            action(path, std::nullopt, NotFoundError);
        }
        else if (actionUnSafe)
        {
            actionUnSafe(path, nullptr, 0, NotFoundError);
        }
        return;
    }
    Initialize();
    ReadItem item;
    item.action = std::move(action);
    item.actionUnSafe = std::move(actionUnSafe);
    item.path = path;
    item.isdecrypt = isdecrypt;
    item.key = key ? std::move(*key) : DefaultKey();
    item.iv = iv ? std::move(*iv) : DefaultIV();
    FileIOUtility* current = Current();
    if (current == nullptr)
    {
        // Nothing can serve the read outside a running application.
        Deliver(item);
        return;
    }
    current->Enqueue(std::move(item));
}

void FileIOUtility::Write(const std::string& path, LoadedFileBytes bytes, OnWriteDataCall action)
{
    if (path.empty() || !bytes)
    {
        return;
    }
    const std::optional<std::string> target = PersistentWritePath(path);
    if (!target)
    {
        CDebug::LogError("Write {0} refused: outside the persistent data folder", path);
        return;
    }
    Initialize();
    FileIOUtility* current = Current();
    if (current == nullptr)
    {
        CDebug::LogError("Write {0} refused: no file IO utility", path);
        return;
    }
    current->Enqueue(WriteItem{std::move(action), *target, std::move(bytes), path});
}

std::optional<std::string> FileIOUtility::PersistentWritePath(std::string_view path)
{
    namespace fs = std::filesystem;
    const std::string root = Platform::Engine::Application::PersistentDataPath();
    if (root.empty() || path.empty() || path.find('\0') != std::string_view::npos)
    {
        return std::nullopt;
    }
    // Callers may give the full path below the folder; it is confined as the part below the folder.
    std::string relative(path);
    if (fs::path(relative).is_absolute())
    {
        std::error_code error;
        const fs::path base = fs::absolute(fs::path(root), error).lexically_normal();
        if (error)
        {
            return std::nullopt;
        }
        relative = fs::path(relative).lexically_normal().lexically_relative(base).generic_string();
    }
    return PathConfinement::Confine(root, relative);
}

void FileIOUtility::Enqueue(ReadItem item)
{
    {
        std::lock_guard guard(m_Read.lock);
        m_Read.requests.push_back(std::move(item));
    }
    m_Read.wake.notify_one();
}

void FileIOUtility::Enqueue(WriteItem item)
{
    {
        std::lock_guard guard(m_Write.lock);
        m_Write.requests.push_back(std::move(item));
    }
    m_Write.wake.notify_one();
}

void FileIOUtility::PerformRead(ReadItem& item)
{
    const std::shared_ptr<FileIOUtilityNative> native = FileIOUtilityNative::Current();
    if (item.actionUnSafe && !item.action)
    {
        item.buffer = item.isdecrypt ? native->ReadDecryptAssetUnSafe(item.path, item.key, item.iv)
                                     : native->ReadAssetUnSafe(item.path);
    }
    else
    {
        item.datas = item.isdecrypt ? native->ReadDecryptAsset(item.path, item.key, item.iv)
                                    : native->ReadAsset(item.path);
    }
}

void FileIOUtility::Deliver(ReadItem& item)
{
    if (item.action)
    {
        item.action(item.path, item.datas, item.datas ? "" : ReadError);
    }
    else if (item.actionUnSafe)
    {
        const bool failed = !item.buffer;
        const int32_t size = item.buffer.size;
        item.actionUnSafe(item.path, std::move(item.buffer.bytes), failed ? 0 : size,
                          failed ? ReadError : "");
    }
}

void FileIOUtility::Written(WriteItem& item)
{
    // Written beside the target and renamed over it, so a failure keeps the old file.
    ObjectBytes::ReplaceFile(item.path, *item.datas);
    if (item.action)
    {
        {
            std::lock_guard guard(m_WriteResultLock);
            m_WriteResult.push_back(WriteItem{std::move(item.action), item.path, std::nullopt, item.requested});
        }
        MainThreadHandOver::Notify();
    }
}

template <class Item, class Work> void FileIOUtility::ServeOnThread(Side<Item>& side, Work work)
{
    for (;;)
    {
        Item item;
        {
            std::unique_lock guard(side.lock);
            side.wake.wait(guard, [&] { return side.exit || !side.requests.empty(); });
            if (side.exit)
            {
                return;
            }
            item = std::move(side.requests.front());
            side.requests.pop_front();
        }
        RunLogged([&] { work(item); });
        // The pause leaves the device to the game; a stop request cuts it short.
        std::unique_lock guard(side.lock);
        side.wake.wait_for(guard, std::chrono::milliseconds(ProfilerModule::FileIOInterval()),
                           [&] { return side.exit; });
    }
}

void FileIOUtility::OnRead()
{
    pthread_setname_np(pthread_self(), "file_io_read");
    ServeOnThread(m_Read,
                  [this](ReadItem& item)
                  {
                      PerformRead(item);
                      if (item.action || item.actionUnSafe)
                      {
                          {
                              std::lock_guard guard(m_ReadResultLock);
                              m_ReadResult.push_back(std::move(item));
                          }
                          MainThreadHandOver::Notify();
                      }
                  });
}

void FileIOUtility::OnWrite()
{
    pthread_setname_np(pthread_self(), "file_io_write");
    ServeOnThread(m_Write, [this](WriteItem& item) { Written(item); });
}

template <class Item, class Work> Platform::Routine FileIOUtility::ServeEachFrame(Side<Item>& side, Work work)
{
    for (;;)
    {
        size_t count = 0;
        {
            std::lock_guard guard(side.lock);
            count = std::min<size_t>(
                side.requests.size(),
                static_cast<size_t>(std::max(0, ProfilerModule::Instance().BundleBCRefValue())));
        }
        // A failure ends this frame's batch; the rest waits for the next frame. Requests made by the
        // batch's callbacks are served in a later frame.
        RunLogged(
            [&]
            {
                for (size_t i = 0; i < count; ++i)
                {
                    Item item;
                    {
                        std::lock_guard guard(side.lock);
                        if (side.requests.empty())
                        {
                            return;
                        }
                        item = std::move(side.requests.front());
                        side.requests.pop_front();
                    }
                    work(item);
                }
            });
        co_await Platform::NextFrame{};
    }
}

Platform::Routine FileIOUtility::ReadRoutine()
{
    return ServeEachFrame(m_Read,
                          [](ReadItem& item)
                          {
                              PerformRead(item);
                              Deliver(item);
                          });
}

Platform::Routine FileIOUtility::WriteRoutine()
{
    return ServeEachFrame(m_Write, [this](WriteItem& item) { Written(item); });
}

Platform::Routine FileIOUtility::OnUpdate()
{
    for (;;)
    {
        std::optional<ReadItem> read;
        {
            std::lock_guard guard(m_ReadResultLock);
            if (!m_ReadResult.empty())
            {
                read = std::move(m_ReadResult.front());
                m_ReadResult.pop_front();
            }
        }
        // A callback's failure is logged; it must not end the hand-back of later results.
        if (read)
        {
            RunLogged([&] { Deliver(*read); });
        }
        std::optional<WriteItem> written;
        {
            std::lock_guard guard(m_WriteResultLock);
            if (!m_WriteResult.empty())
            {
                written = std::move(m_WriteResult.front());
                m_WriteResult.pop_front();
            }
        }
        if (written)
        {
            RunLogged([&] { written->action(written->requested); });
        }
        co_await Platform::NextFrame{};
    }
}

void FileIOService::CloseCurrentThread()
{
    if (FileIOUtility* current = FileIOUtility::Current())
    {
        current->CloseThread();
    }
}

} // namespace CorvaFramework
