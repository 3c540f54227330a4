#pragma once
// What the loading tasks ask of the subsystems above the kernel (bundle table, resource layer, model and
// clip pools, config files, GUI, scene tools, downloads, the game client and the network manager). Each
// of those layers replaces its entries at start-up (the start-up check names one left at its default);
// the defaults serve unit tests and answer at once as the layer does when it cannot serve (no asset, no
// window, no bytes).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/message/MessageParams.h"
#include "platform/engine/AsyncOperation.h"

namespace CorvaFramework
{

class IDataPool;

// A loaded asset or instance of the resource layer; empty is the none asset.
using AssetRef = std::shared_ptr<void>;
// Bytes read or downloaded; none when there are none.
using LoadedBytes = std::optional<std::vector<uint8_t>>;
using AssetCall = std::function<void(int32_t key, const AssetRef& asset)>;

// The resource layer's values the tasks use.
namespace LoadingValues
{
constexpr int32_t CacheTypeNormal = 1;
constexpr int32_t AssetTypePrefab = 3;
constexpr int32_t AssetTypeModel = 10;
constexpr int32_t AssetTypeAnimationController = 11;
constexpr int32_t AssetTypeAnimationClip = 12;
constexpr int PathTypeAdditionScript = 21;
} // namespace LoadingValues

struct LoadingServices
{
    LoadingServices();

    // The bundle table: the asset type of a key, none for a key it does not know.
    std::function<std::optional<int32_t>(int32_t key)> BundleAssetType;
    // The resource layer's load (no extra data, immediate); answers on the main thread, also for a key
    // it cannot load (with the none asset).
    std::function<void(int32_t key, int32_t cacheType, AssetCall done)> LoadResource;
    // The same load without priority (the grouped queue), for the launcher's preload; unset, it is
    // LoadResource.
    std::function<void(int32_t key, int32_t cacheType, AssetCall done)> LoadResourceQueued;
    // Clears the bundle caches and starts the engine's unloading of unused assets.
    std::function<void()> CleanupCachedBundle;
    // The engine's unloading of unused assets, started now.
    std::function<std::shared_ptr<Platform::Engine::AsyncOperation>()> UnloadUnusedAssets;
    // The model pool (active, first pool size 3, cache Normal, immediate, destroy delay 60 s) and the
    // clip pool (first pool size 3, cache Normal, immediate): an instance of the key through `done`.
    std::function<void(int32_t key, AssetCall done)> CreateModel;
    std::function<void(int32_t key, const AssetRef& instance)> DestroyModel;
    std::function<void(int32_t key, AssetCall done)> CreateClip;
    std::function<void(int32_t key, const AssetRef& clip)> DestroyClip;
    // The config file manager: reads the pool (not packed) and calls `end` once, on any thread, also after
    // a failed read.
    std::function<void(IDataPool* pool, std::function<void()> end)> LoadConfigAsyn;
    std::function<bool(IDataPool* pool)> LoadConfig;
    // The GUI: a live window of the name; open it (parameter, on top); load its script without showing
    // it; hide it when it exists.
    std::function<bool(const std::string& name)> HasWindow;
    std::function<void(const std::string& name, const Boxed& parameter, bool isTop)> OpenWnd;
    std::function<void(const std::string& name, const Boxed& parameter)> LoadWndScript;
    std::function<void(const std::string& name)> HideWnd;
    // The scene tools: a terrain picture file read and unpacked, none when it cannot be.
    std::function<LoadedBytes(const std::string& path)> LoadTerrainPic;
    // The download utility: answers on the main thread with the bytes and an empty error, or with none and
    // the error text.
    std::function<void(
        const std::string& url,
        std::function<void(const std::string& url, const LoadedBytes& bytes, const std::string& error)> done)>
        RequestBytes;
    // The game client's in-game state and the network manager's keep-alive.
    std::function<bool()> IsInGame;
    std::function<void()> SendKeepAliveManual;

    // The services in use; reset to the defaults with the class-wide state.
    static LoadingServices& Current();
};

} // namespace CorvaFramework
