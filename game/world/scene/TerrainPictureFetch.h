#pragma once
// On-demand terrain and shelter pictures for the streaming actions: the request through the download
// module, the downloads in flight (looked up by the download threads, so locked), the check of the
// received bytes against the digest their row lists, the kept copy, the unpack, and the hand-over to the
// main thread. What arrives after Close reaches nothing: the handlers hold the open state weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace CorvaGame
{

class TerrainPictureFetch
{
public:
    // Main thread, for the picture of `key` requested with Request.
    struct Handlers
    {
        // Passed the digest, kept and unpacked.
        std::function<void(const std::string& key, std::span<const uint8_t> picture)> Arrived;
        // Not fetched, or refused by the digest check.
        std::function<void(const std::string& key, const std::string& fileName)> Failed;
        // Fetched but it does not unpack; `path` is its kept copy.
        std::function<void(const std::string& key, const std::string& path)> Damaged;
    };

    static constexpr std::string_view SliceMaxSetting = "scene.slice.max";
    static constexpr int32_t DefaultSliceMax = 256;

    TerrainPictureFetch();
    ~TerrainPictureFetch();
    TerrainPictureFetch(const TerrainPictureFetch&) = delete;
    TerrainPictureFetch& operator=(const TerrainPictureFetch&) = delete;

    // Starts taking deliveries; a fresh token, so deliveries of an earlier opening stay dropped.
    void Open(Handlers handlers);
    // Drops the token and forgets the downloads in flight.
    void Close();

    // Asks for `fileName` (a picture key with its extension) of path type Terrain, kept at `path` (made
    // from the terrain source folder when empty); with `withEvents` the download module's failure
    // callback reaches Failed, else only what the data hook sees does. Returns the task id used.
    int64_t Request(const std::string& key, const std::string& fileName, std::string path,
                    bool withEvents = true);

    // The next task id (1 for a fresh fetch) and the entry of a task in flight.
    int64_t NextTaskId() const { return m_DownloadTaskId; }
    std::optional<std::pair<std::string, std::string>> InFlight(int64_t taskId) const;
    std::size_t InFlightCount() const;

    // A picture key from a table names one file of the terrain folder: no separator, no step, no root.
    static bool IsPlainName(const std::string& name);
    // Deletes the file when it lies under the persistent data folder; true when it did.
    static bool DeleteWhenPersistent(const std::string& path);
    // The slices one streaming action holds at most (`scene.slice.max`, default 256, at least 1).
    static int32_t SliceMax();

private:
    struct Shared;
    class EventHandler;

    static void Deliver(const std::weak_ptr<Shared>& shared, int64_t taskId, std::vector<uint8_t> bytes);
    static void Fail(const std::weak_ptr<Shared>& shared, int64_t taskId, const std::string& why);

    std::shared_ptr<Shared> m_Shared;
    int64_t m_DownloadTaskId = 1;
};

} // namespace CorvaGame
