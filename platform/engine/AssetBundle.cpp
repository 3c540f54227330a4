/*
 * Parses, checks and writes the binary bundle container, and hands out the objects inside a parsed
 * bundle. Read turns bytes into entries and Write does the reverse; both pass each entry through
 * CheckEntry, which sends template payloads on to IsValidTemplate. An AssetBundle takes the parsed
 * entries into slots, and a slot builds its BundleAsset on the first load and returns that same
 * object afterwards. Unloading drops the slots, so later loads find nothing. The count of live
 * bundles and the two test settings are process-wide atomics, not kept per engine.
 */
#include "platform/engine/AssetBundle.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Shader.h"
#include "platform/engine/TemplateComponents.h"
#include "platform/engine/Time.h"
#include "platform/engine/detail/EngineState.h"

namespace Platform::Engine
{

namespace
{

constexpr std::array<std::uint8_t, 4> Magic{'C', 'V', 'A', 'B'};
constexpr std::size_t HeaderSize = 4 + 2 + 4 + 4;
// Name length, kind, payload length: the least an entry takes besides its name and payload.
constexpr std::size_t EntryFixedSize = 2 + 1 + 4;

// Components a template may name; anything else is refused rather than guessed at.
constexpr std::array<std::string_view, 16> TemplateComponents{
    "Transform",           "RectTransform", "Canvas",        "Camera",         "Animation",
    "ParticleSystem",      "AudioSource",   "MeshRenderer",  "SpriteRenderer", "MeshFilter",
    "SkinnedMeshRenderer", "Light",         "TrailRenderer", "BoxCollider",    "MeshCollider",
    "SpriteMeshComponent"};

std::atomic<int> g_loaded{0};
// This delay and the failure count below act on LoadFromMemoryAsync; a direct LoadFromMemory
// ignores both.
std::atomic<int> g_delayFrames{0};
std::atomic<int> g_forcedFailures{0};

// A forward cursor over bytes it does not own, so the buffer must outlive it and the spans it
// hands out. m_at never passes the end, and a read that fails leaves it where it was.
class ByteReader
{
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    std::size_t Remaining() const noexcept { return m_bytes.size() - m_at; }
    bool Take(std::size_t count, std::span<const std::uint8_t>& out)
    {
        // Comparing with what remains, rather than adding count to m_at, cannot overflow however
        // large a length the data claims.
        if (count > Remaining())
        {
            return false;
        }
        out = m_bytes.subspan(m_at, count);
        m_at += count;
        return true;
    }
    // Assembles the value byte by byte, lowest first, so the result does not depend on the host's
    // byte order or alignment: the bytes 01 02 read as a u16 give 0x0201, which is 513. On failure
    // `value` keeps what it held.
    template <class T> bool Number(T& value)
    {
        std::span<const std::uint8_t> raw;
        if (!Take(sizeof(T), raw))
        {
            return false;
        }
        std::uint64_t result = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
        {
            result |= static_cast<std::uint64_t>(raw[i]) << (8 * i);
        }
        value = static_cast<T>(result);
        return true;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

// The counterpart of ByteReader::Number. The argument's type decides how many bytes are written,
// so callers must pass exactly the width the layout asks for.
template <class T> void PutNumber(std::vector<std::uint8_t>& out, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
    {
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
    }
}

// Returns false so that a check can report and leave in one statement; a null `why` means the
// caller does not want the reason.
bool Fail(std::string* why, std::string reason)
{
    if (why)
    {
        *why = std::move(reason);
    }
    return false;
}

// Name and kind together form the key: a Texture and a Sprite may both be called "icon", two
// Textures may not.
bool IsRepeated(const std::vector<AssetBundleEntry>& entries, const AssetBundleEntry& entry)
{
    return std::any_of(entries.begin(), entries.end(), [&](const AssetBundleEntry& other) {
        return other.kind == entry.kind && other.name == entry.name;
    });
}

// The checks Read and Write share for one entry.
bool CheckEntry(const std::vector<AssetBundleEntry>& before, const AssetBundleEntry& entry, std::string* why)
{
    if (entry.name.empty())
    {
        return Fail(why, "an entry without a name");
    }
    // Any is a wildcard for loads, so no stored entry may carry it. The upper bound catches raw
    // bytes that Read cast to the enum without checking.
    if (entry.kind == AssetKind::Any || static_cast<std::uint8_t>(entry.kind) > AssetKindLast)
    {
        return Fail(why, "entry " + entry.name + " has an unknown kind");
    }
    if (IsRepeated(before, entry))
    {
        return Fail(why, "entry " + entry.name + " is repeated");
    }
    if (entry.kind == AssetKind::Template)
    {
        std::string reason;
        const std::string_view text(reinterpret_cast<const char*>(entry.payload.data()), entry.payload.size());
        if (!AssetBundleFormat::IsValidTemplate(text, &reason))
        {
            return Fail(why, "template " + entry.name + ": " + reason);
        }
    }
    return true;
}

// Checks one segment of an object path. The caller has already split at "/", which is why that
// character is not tested here.
bool IsPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." &&
           std::all_of(name.begin(), name.end(), [](char c) {
               // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed
               // and would be refused as control characters.
               return static_cast<unsigned char>(c) >= 0x20 && c != '|' && c != ',' && c != '\\';
           });
}

} // namespace

int BundleAsset::NextInstanceId() noexcept
{
    // Negative, like the engine's ids of loaded assets, so they never meet a scene object's.
    static std::atomic<int> last{0};
    // Ids run -1, -2, -3 and so on. The atomic decrement returns the new value, so concurrent
    // callers get different ids.
    return --last;
}

const char* ToString(AssetKind kind) noexcept
{
    switch (kind)
    {
    case AssetKind::Any: return "Any";
    case AssetKind::Template: return "Template";
    case AssetKind::Texture: return "Texture";
    case AssetKind::Sprite: return "Sprite";
    case AssetKind::Audio: return "Audio";
    case AssetKind::Material: return "Material";
    case AssetKind::Shader: return "Shader";
    case AssetKind::Text: return "Text";
    case AssetKind::Clip: return "Clip";
    case AssetKind::Data: return "Data";
    case AssetKind::Font: return "Font";
    case AssetKind::CameraPath: return "CameraPath";
    }
    return "Unknown";
}

std::optional<AssetKind> AssetKindFromName(std::string_view name) noexcept
{
    // The position in this list is the enum value: "sprite" stands at index 3, which is
    // AssetKind::Sprite. A new kind needs its name at its own index.
    static constexpr std::array<std::string_view, AssetKindLast + 1> Names{
        "any",    "template", "texture", "sprite", "audio", "material",
        "shader", "text",     "clip",    "data",   "font",  "camerapath"};
    // Starting at 1 leaves out "any", which is not a kind an asset can have.
    for (std::size_t i = 1; i < Names.size(); ++i)
    {
        if (Names[i] == name)
        {
            return static_cast<AssetKind>(i);
        }
    }
    return std::nullopt;
}

bool AssetBundleFormat::IsValidTemplate(std::string_view text, std::string* why)
{
    if (text.empty())
    {
        return Fail(why, "empty");
    }
    std::size_t lineStart = 0;
    while (lineStart < text.size())
    {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos)
        {
            lineEnd = text.size();
        }
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // For a last line without a newline, lineEnd is the text's size, so this steps past the
        // end and stops the loop.
        lineStart = lineEnd + 1;
        // Accepts CRLF text. A carriage return left in place would fail the path check or become
        // part of the last component's name.
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        if (line.empty())
        {
            continue;
        }
        const std::size_t bar = line.find('|');
        const std::string_view path = line.substr(0, bar);
        // The bound is inclusive so that an empty last segment is examined too. For "Root/" the
        // slash is at 4, `at` becomes 5, equal to the size, and the empty segment is refused. For
        // "Root" `at` also becomes 5, but the size is 4 and the loop ends. An empty path, as in
        // "|Camera", is refused in the same way.
        for (std::size_t at = 0; at <= path.size();)
        {
            std::size_t slash = path.find('/', at);
            if (slash == std::string_view::npos)
            {
                slash = path.size();
            }
            if (!IsPlainName(path.substr(at, slash - at)))
            {
                return Fail(why, "bad object path");
            }
            at = slash + 1;
        }
        // A line without a bar describes an object with no listed components, so its path was all
        // there was to check.
        if (bar == std::string_view::npos)
        {
            continue;
        }
        std::string_view components = line.substr(bar + 1);
        // Inclusive as in the path loop, so an empty component after a trailing comma is checked
        // rather than skipped. The split at commas comes before parentheses are looked at, so
        // settings inside parentheses cannot contain a comma.
        for (std::size_t at = 0; at <= components.size();)
        {
            std::size_t comma = components.find(',', at);
            if (comma == std::string_view::npos)
            {
                comma = components.size();
            }
            std::string_view component = components.substr(at, comma - at);
            // A behaviour that the client registered, with its settings checked by its own rule.
            bool accepted = false;
            std::string behaviourWhy;
            // Asked before the fixed list, so a registered behaviour needs no entry there.
            // `accepted` counts only when the call returns true; otherwise the component goes on
            // to the checks below.
            if (IsTemplateBehaviour(component, accepted, &behaviourWhy))
            {
                if (!accepted)
                {
                    return Fail(why, behaviourWhy);
                }
                at = comma + 1;
                continue;
            }
            // An animation may list its clips: "Animation(<name>=<length>;...)".
            if (component.starts_with("Animation(") && component.ends_with(")"))
            {
                std::string reason;
                // Cuts out what stands between the parentheses: 10 characters for "Animation(" and
                // one for ")". "Animation(Run=1.5)" has 18 characters, so 7 are taken from
                // position 10, giving "Run=1.5". The two tests above guarantee at least 11
                // characters, so the subtraction cannot wrap.
                if (!ReadTemplateClips(component.substr(10, component.size() - 11), nullptr, &reason))
                {
                    return Fail(why, reason);
                }
                // With the clip list checked, the bare name is what the list of allowed components
                // has to match.
                component = "Animation";
            }
            if (std::find(TemplateComponents.begin(), TemplateComponents.end(), component) ==
                TemplateComponents.end())
            {
                // The text is cut to 64 characters so that a huge component cannot fill the
                // message.
                return Fail(why, "component not allowed: " + std::string(component.substr(0, 64)));
            }
            at = comma + 1;
        }
    }
    return true;
}

// All or nothing: the first problem discards the entries read so far, and the caller gets either a
// complete checked bundle or none.
std::optional<AssetBundleContents> AssetBundleFormat::Read(std::span<const std::uint8_t> bytes, std::string* why)
{
    ByteReader reader(bytes);
    std::span<const std::uint8_t> magic;
    if (!reader.Take(Magic.size(), magic) || !std::equal(magic.begin(), magic.end(), Magic.begin()))
    {
        Fail(why, "not an asset bundle");
        return std::nullopt;
    }
    std::uint16_t version = 0;
    AssetBundleContents contents;
    std::uint32_t count = 0;
    if (!reader.Number(version) || !reader.Number(contents.bundleId) || !reader.Number(count))
    {
        Fail(why, "truncated header");
        return std::nullopt;
    }
    if (version != Version)
    {
        Fail(why, "unsupported version " + std::to_string(version));
        return std::nullopt;
    }
    // Each entry needs at least 7 bytes, so 20 remaining bytes can hold 2 entries at most and a
    // count of 3 is refused. This keeps the reserve below in proportion to the input, whatever the
    // count field says.
    if (count > reader.Remaining() / EntryFixedSize)
    {
        Fail(why, "entry count beyond the data");
        return std::nullopt;
    }
    contents.entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::uint16_t nameLength = 0;
        std::span<const std::uint8_t> name;
        std::uint8_t kind = 0;
        std::uint32_t payloadLength = 0;
        std::span<const std::uint8_t> payload;
        // The short-circuit order is the layout order: each length has to be read before the bytes
        // it measures, and nothing is read after a failure.
        if (!reader.Number(nameLength) || !reader.Take(nameLength, name) || !reader.Number(kind) ||
            !reader.Number(payloadLength) || !reader.Take(payloadLength, payload))
        {
            Fail(why, "truncated entry " + std::to_string(i));
            return std::nullopt;
        }
        // Name and payload are copied out of the input, so the contents stay valid once the
        // caller's buffer is gone.
        AssetBundleEntry entry{std::string(name.begin(), name.end()), static_cast<AssetKind>(kind),
                               std::vector<std::uint8_t>(payload.begin(), payload.end())};
        // Compares with the entries accepted so far, so the second of two equal entries is the one
        // reported.
        if (!CheckEntry(contents.entries, entry, why))
        {
            return std::nullopt;
        }
        contents.entries.push_back(std::move(entry));
    }
    if (reader.Remaining() != 0)
    {
        Fail(why, "bytes after the last entry");
        return std::nullopt;
    }
    return contents;
}

std::vector<std::uint8_t> AssetBundleFormat::Write(const AssetBundleContents& contents)
{
    std::vector<std::uint8_t> out(Magic.begin(), Magic.end());
    PutNumber(out, Version);
    PutNumber(out, contents.bundleId);
    // The cast sets the field to four bytes; a bare size_t would be written with its own width and
    // shift everything after it.
    PutNumber(out, static_cast<std::uint32_t>(contents.entries.size()));
    // Holds names and kinds without payloads, which is all the repeat check looks at, so large
    // payloads are not copied again.
    std::vector<AssetBundleEntry> before;
    for (const auto& entry : contents.entries)
    {
        std::string why;
        // Tested before the casts below, which would silently drop high bits: a name of 65,536
        // bytes would be written with length 0 and Read would lose its place.
        if (entry.name.size() > UINT16_MAX || entry.payload.size() > UINT32_MAX)
        {
            throw std::invalid_argument("asset bundle entry too large: " + entry.name.substr(0, 64));
        }
        if (!CheckEntry(before, entry, &why))
        {
            throw std::invalid_argument("asset bundle: " + why);
        }
        before.push_back({entry.name, entry.kind, {}});
        PutNumber(out, static_cast<std::uint16_t>(entry.name.size()));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.push_back(static_cast<std::uint8_t>(entry.kind));
        PutNumber(out, static_cast<std::uint32_t>(entry.payload.size()));
        out.insert(out.end(), entry.payload.begin(), entry.payload.end());
    }
    return out;
}

AssetBundle::AssetBundle(AssetBundleContents contents) : m_id(contents.bundleId)
{
    m_slots.reserve(contents.entries.size());
    for (auto& entry : contents.entries)
    {
        m_slots.push_back({std::move(entry), nullptr});
    }
    // Counted last, because a constructor that throws gets no destructor call to take the count
    // back.
    g_loaded.fetch_add(1);
}

AssetBundle::~AssetBundle()
{
    // Unload has already given up this bundle's count, so it must not be subtracted twice. Assets
    // still held elsewhere live on and are not marked unloaded here.
    if (!m_unloaded)
    {
        g_loaded.fetch_sub(1);
    }
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::span<const std::uint8_t> bytes)
{
    std::string why;
    auto contents = AssetBundleFormat::Read(bytes, &why);
    if (!contents)
    {
        // Logged only while an engine exists, so without one malformed data just yields null.
        if (EngineInstance::Current())
        {
            EngineLog::LogError("AssetBundle: malformed bundle data (" + why + ")");
        }
        return nullptr;
    }
    return std::make_shared<AssetBundle>(std::move(*contents));
}

// The bytes are parsed during this call; only the completion is put off. The request hides its
// bundle until it is done, so the caller sees the result no earlier than the chosen frame.
std::shared_ptr<AssetBundle::CreateRequest> AssetBundle::LoadFromMemoryAsync(std::vector<std::uint8_t> bytes)
{
    auto request = std::make_shared<CreateRequest>();
    int failures = g_forcedFailures.load();
    // Claims one forced failure. A failed exchange reloads `failures`, and the loop ends either at
    // 0 or with one successful decrement, so `failures` is above 0 afterwards exactly when this
    // call has claimed one. With a count of 2, the next two calls fail and the third loads.
    while (failures > 0 && !g_forcedFailures.compare_exchange_weak(failures, failures - 1))
    {
    }
    if (failures > 0)
    {
        EngineLog::LogError("AssetBundle: creation failed");
    }
    else
    {
        request->m_bundle = LoadFromMemory(bytes);
    }
    // A failed creation is queued as well, so waiters are released and then find a null bundle.
    // The delay is read now; changing the setting later does not move this request.
    detail::State().delayedOperations.push_back({Time::FrameCount() + g_delayFrames.load(), request});
    return request;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const
{
    std::vector<std::string> names;
    names.reserve(m_slots.size());
    for (const auto& slot : m_slots)
    {
        names.push_back(slot.entry.name);
    }
    return names;
}

std::shared_ptr<BundleAsset> AssetBundle::Loaded(Slot& slot)
{
    if (!slot.loaded)
    {
        // The payload moves into the asset, leaving the slot's entry with the name and kind that
        // later lookups compare. The null check above makes sure this happens once per slot.
        slot.loaded = std::make_shared<BundleAsset>(
            slot.entry.name, slot.entry.kind,
            std::make_shared<const std::vector<std::uint8_t>>(std::move(slot.entry.payload)));
        if (slot.entry.kind == AssetKind::Shader)
        {
            // Shader.Find knows a shader once its entry has been loaded.
            Shader::FromAsset(*slot.loaded);
        }
    }
    return slot.loaded;
}

// With Any, the first entry of that name in bundle order wins, even if another kind shares the
// name.
std::shared_ptr<BundleAsset> AssetBundle::LoadAsset(std::string_view name, AssetKind kind)
{
    if (m_unloaded)
    {
        return nullptr;
    }
    for (auto& slot : m_slots)
    {
        if (slot.entry.name == name && (kind == AssetKind::Any || slot.entry.kind == kind))
        {
            return Loaded(slot);
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<BundleAsset>> AssetBundle::LoadAllAssets(AssetKind kind)
{
    std::vector<std::shared_ptr<BundleAsset>> assets;
    if (m_unloaded)
    {
        return assets;
    }
    for (auto& slot : m_slots)
    {
        if (kind == AssetKind::Any || slot.entry.kind == kind)
        {
            assets.push_back(Loaded(slot));
        }
    }
    return assets;
}

// Objects already handed out stay usable in memory, since each shares ownership of its payload.
// Copies made with Clone are not in a slot, so they are not marked here.
void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    if (m_unloaded)
    {
        return;
    }
    m_unloaded = true;
    g_loaded.fetch_sub(1);
    for (auto& slot : m_slots)
    {
        if (unloadAllLoadedObjects && slot.loaded)
        {
            slot.loaded->MarkUnloaded();
        }
        slot.loaded.reset();
    }
    m_slots.clear();
}

int AssetBundle::LoadedCount() noexcept
{
    return g_loaded.load();
}

void AssetBundle::SetCreateDelayFrames(int frames) noexcept
{
    // A negative delay would give a completion frame in the past, so it counts as 0.
    g_delayFrames.store(std::max(frames, 0));
}

void AssetBundle::ForceCreateFailures(int count) noexcept
{
    g_forcedFailures.store(std::max(count, 0));
}

// Leaves g_loaded alone, since it counts real bundles rather than a setting.
void AssetBundle::ResetTestSettings() noexcept
{
    g_delayFrames.store(0);
    g_forcedFailures.store(0);
}

} // namespace Platform::Engine
