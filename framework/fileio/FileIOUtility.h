#pragma once
// Whole-file reads and writes off the caller's path. Reads and writes each pass through a FIFO queue that
// an IO thread ("file_io_read", "file_io_write") or a per-frame routine on the main thread works off;
// by default reads run in the routine and writes on the write thread. What a thread finishes waits until
// the hand-back routine delivers it on the main thread, one read and one write per frame (this
// utility's rule holds over the bundle loader's wish for a whole batch per frame). Callbacks
// always run on the main thread. Writes go only below the persistent data folder, through a temporary
// file and a rename. Requests come from the main thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/fileio/FileIOUtilityNative.h"
#include "framework/kernel/AppServices.h"
#include "platform/engine/Behaviour.h"

namespace CorvaFramework
{

using LoadedFileBytes = std::optional<std::vector<uint8_t>>;
// (path as requested, bytes or none, error text: "" on success).
using OnLoadDataCall =
    std::function<void(const std::string& path, const LoadedFileBytes& datas, const std::string& error)>;
// (path as requested, buffer now owned by the receiver or null, its size, error text).
using OnLoadDataCallUnSafe =
    std::function<void(const std::string& url, NativeBytes bytes, int32_t size, const std::string& error)>;
using OnWriteDataCall = std::function<void(const std::string& path)>;

class FileIOUtility : public Platform::Engine::Behaviour
{
public:
    static constexpr const char* ReadError = "Failed to read file.";
    static constexpr const char* NotFoundError = "File not found";

    // Which side runs on a thread; read when the instance is created.
    static bool IsReadThread();
    static void SetIsReadThread(bool value);
    static bool IsWriteThread();
    static void SetIsWriteThread(bool value);

    // The key and IV a read uses when it is given none: deployment settings (secret), with the shipped
    // values as defaults. Never log them. They default to the table-file pair, not to the updater's
    // file-list key and the archive key text: every enciphered read passes its own pair (the bundle
    // loader the bundle key, as the bundle module's rule has it; the script manager the script pair),
    // and the table files are the one other enciphered form this layer reads, so tying the default to
    // two higher layers' secrets would decipher nothing more.
    static constexpr std::string_view KeySetting = "file.io.key";
    static constexpr std::string_view IvSetting = "file.io.iv";
    static std::string DefaultKey();
    static std::string DefaultIV();

    // Creates the hidden persistent host "FileIOUtility" once, while the application is playing.
    static void Initialize();
    // The live instance, or none.
    static FileIOUtility* Current();

    // Queues a whole-file read; a missing file (or empty path) is answered inside this call. Without
    // key and IV the settings' file key and IV are used (DefaultKey, DefaultIV).
    static void Read(const std::string& path, OnLoadDataCall action, bool isdecrypt = false,
                     std::optional<std::string> key = std::nullopt,
                     std::optional<std::string> iv = std::nullopt,
                     OnLoadDataCallUnSafe actionUnSafe = nullptr);
    // Queues a whole-file write. An empty path or no bytes is ignored; a path outside the persistent data
    // folder is refused with an error line. The folder must exist.
    static void Write(const std::string& path, LoadedFileBytes bytes, OnWriteDataCall action);

    // The full path a write to `path` goes to: relative paths are taken below the persistent data folder;
    // none when the resolved path leaves it (".." steps, another absolute path, a NUL).
    static std::optional<std::string> PersistentWritePath(std::string_view path);

    // Stops the IO threads (joined before it returns) and the read and write routines.
    void CloseThread();

    ~FileIOUtility() override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    struct ReadItem
    {
        OnLoadDataCall action;
        OnLoadDataCallUnSafe actionUnSafe;
        std::string path;
        LoadedFileBytes datas;
        bool isdecrypt = false;
        std::string key;
        std::string iv;
        NativeBuffer buffer;
    };
    struct WriteItem
    {
        OnWriteDataCall action;
        std::string path; // confined below the persistent data folder
        LoadedFileBytes datas;
        std::string requested; // the caller's own text, handed to the callback
    };
    // One request queue with the thread that may serve it.
    template <class Item> struct Side
    {
        std::mutex lock;
        std::condition_variable wake;
        std::deque<Item> requests;
        bool exit = true;
        std::thread thread;
        Platform::RoutineHandle routine;
    };

    void Enqueue(ReadItem item);
    void Enqueue(WriteItem item);
    static void PerformRead(ReadItem& item);
    static void Deliver(ReadItem& item);
    // Writes the item and queues its callback for the hand-back.
    void Written(WriteItem& item);

    void OnRead();
    void OnWrite();
    template <class Item, class Work> void ServeOnThread(Side<Item>& side, Work work);
    template <class Item, class Work> Platform::Routine ServeEachFrame(Side<Item>& side, Work work);
    template <class Item> void StopSide(Side<Item>& side);
    Platform::Routine ReadRoutine();
    Platform::Routine WriteRoutine();
    Platform::Routine OnUpdate();

    Side<ReadItem> m_Read;
    Side<WriteItem> m_Write;
    Platform::RoutineHandle _OnUpdate;
    std::mutex m_ReadResultLock;
    std::deque<ReadItem> m_ReadResult;
    std::mutex m_WriteResultLock;
    std::deque<WriteItem> m_WriteResult;
};

// The IFileIO service of the start-up: closes the threads of the current utility.
class FileIOService final : public IFileIO
{
public:
    void CloseCurrentThread() override;
};

} // namespace CorvaFramework
