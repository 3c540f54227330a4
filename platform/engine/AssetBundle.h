#pragma once
// The engine's asset bundles: our own small container. Layout, little-endian:
//   "CVAB" u16 version(1) u32 bundle id u32 entry count
//   per entry: u16 name length, name (UTF-8), u8 kind, u32 payload length, payload
// Every length is checked against the bytes that remain before anything is allocated; trailing bytes,
// an unknown kind, an empty or repeated (name, kind) and a template that is not a plain description of
// scene objects with whitelisted components make the whole bundle malformed.
//
// A template payload is text, one scene object a line: "<path>[|<Component>,<Component>...]", the path
// made of "/"-separated names (the first line is the root). It is a description, never code.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncOperation.h"

namespace Platform::Engine
{

// What a bundle entry holds; a load names the kind it wants and gets only entries of that kind
// (Any: every entry).
enum class AssetKind : std::uint8_t
{
    Any = 0,
    Template = 1,
    Texture = 2,
    Sprite = 3,
    Audio = 4,
    Material = 5,
    Shader = 6,
    Text = 7,
    Clip = 8,
    Data = 9,
    Font = 10,
    CameraPath = 11,
};
inline constexpr std::uint8_t AssetKindLast = 11;
const char* ToString(AssetKind kind) noexcept;
// The lower-case name ("template", "texture", ...), none for another text or "any".
std::optional<AssetKind> AssetKindFromName(std::string_view name) noexcept;

// Source file extensions of the engine's own object-template and scene files.
inline constexpr std::string_view TemplateFileExtension = ".template";
inline constexpr std::string_view SceneFileExtension = ".scene";

// One object loaded out of a bundle. Unloading its bundle with its objects marks it unloaded.
class BundleAsset
{
public:
    BundleAsset(std::string name, AssetKind kind, std::shared_ptr<const std::vector<std::uint8_t>> payload)
        : m_name(std::move(name)), m_kind(kind), m_payload(std::move(payload)), m_instanceId(NextInstanceId())
    {
    }
    // Unique among the assets and copies of a process; the resource layer's books are keyed by it.
    int GetInstanceID() const noexcept { return m_instanceId; }
    // An engine copy: same name, kind and payload, its own instance id.
    std::shared_ptr<BundleAsset> Clone() const
    {
        auto copy = std::make_shared<BundleAsset>(m_name, m_kind, m_payload);
        copy->m_copy = true;
        return copy;
    }
    // Made by Clone rather than loaded out of a bundle.
    bool IsCopy() const noexcept { return m_copy; }
    const std::string& Name() const noexcept { return m_name; }
    AssetKind Kind() const noexcept { return m_kind; }
    std::span<const std::uint8_t> Payload() const noexcept { return *m_payload; }
    std::string_view Text() const noexcept
    {
        return {reinterpret_cast<const char*>(m_payload->data()), m_payload->size()};
    }
    bool IsUnloaded() const noexcept { return m_unloaded; }
    void MarkUnloaded() noexcept { m_unloaded = true; }

private:
    std::string m_name;
    AssetKind m_kind;
    std::shared_ptr<const std::vector<std::uint8_t>> m_payload;
    int m_instanceId;
    bool m_unloaded = false;
    bool m_copy = false;

    static int NextInstanceId() noexcept;
};

struct AssetBundleEntry
{
    std::string name;
    AssetKind kind = AssetKind::Data;
    std::vector<std::uint8_t> payload;
};

struct AssetBundleContents
{
    std::uint32_t bundleId = 0;
    std::vector<AssetBundleEntry> entries;
};

// Reads and writes the container; pure functions, any thread.
class AssetBundleFormat
{
public:
    static constexpr std::uint16_t Version = 1;
    // The contents, or none with the reason in `why`.
    static std::optional<AssetBundleContents> Read(std::span<const std::uint8_t> bytes, std::string* why = nullptr);
    // Throws std::invalid_argument for what Read would refuse.
    static std::vector<std::uint8_t> Write(const AssetBundleContents& contents);
    // Whether a template payload is a plain scene-object description; the reason in `why` when not.
    static bool IsValidTemplate(std::string_view text, std::string* why = nullptr);
};

// A loaded bundle. Main thread.
class AssetBundle
{
public:
    explicit AssetBundle(AssetBundleContents contents);
    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // Null for malformed bytes (an error in the engine log).
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::span<const std::uint8_t> bytes);
    // Completes at the end of the frame that number SetCreateDelayFrames gives after the current frame
    // number (0: the end of the current frame, or of the next one when called between frames).
    class CreateRequest;
    static std::shared_ptr<CreateRequest> LoadFromMemoryAsync(std::vector<std::uint8_t> bytes);

    std::uint32_t BundleId() const noexcept { return m_id; }
    bool IsUnloaded() const noexcept { return m_unloaded; }
    std::vector<std::string> GetAllAssetNames() const;
    // The asset of the name whose kind matches, or null; one object per entry, shared by every load.
    std::shared_ptr<BundleAsset> LoadAsset(std::string_view name, AssetKind kind);
    std::vector<std::shared_ptr<BundleAsset>> LoadAllAssets(AssetKind kind);
    // With `unloadAllLoadedObjects` the objects loaded from it are marked unloaded too. Repeats are no-ops.
    void Unload(bool unloadAllLoadedObjects);

    // Bundles created and not unloaded, across engines.
    static int LoadedCount() noexcept;

    // Test settings, reset by ResetTestSettings: frames until an async creation completes (0: the end of
    // the current frame) and a number of async creations that complete without a bundle.
    static void SetCreateDelayFrames(int frames) noexcept;
    static void ForceCreateFailures(int count) noexcept;
    static void ResetTestSettings() noexcept;

private:
    struct Slot
    {
        AssetBundleEntry entry;
        std::shared_ptr<BundleAsset> loaded;
    };
    std::shared_ptr<BundleAsset> Loaded(Slot& slot);

    std::uint32_t m_id;
    std::vector<Slot> m_slots;
    bool m_unloaded = false;
};

class AssetBundle::CreateRequest : public AsyncOperation
{
public:
    // The bundle once done; null before, and after a failed creation.
    std::shared_ptr<AssetBundle> assetBundle() const { return IsDone() ? m_bundle : nullptr; }

private:
    friend class AssetBundle;
    std::shared_ptr<AssetBundle> m_bundle;
};

} // namespace Platform::Engine
