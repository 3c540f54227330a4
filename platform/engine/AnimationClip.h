#pragma once
// Animation clips. A clip made from a bundle entry (AssetKind::Clip) reads its properties from the
// entry's text, one "key=value" a line: name, length (seconds), frameRate, legacy (0/1), wrapMode
// (the WrapMode number). Unknown keys and unreadable values are logged and left at their defaults.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/HideFlags.h"
#include "platform/engine/math/Vector3.h"

namespace Platform::Engine
{

class BundleAsset;

// The engine's wrap modes; the numbers are the engine's own.
enum class WrapMode : int
{
    Default = 0,
    Once = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

struct Bounds
{
    Vector3 center;
    Vector3 extents;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

struct AnimationEvent
{
    float time = 0;
    std::string functionName;
    friend bool operator==(const AnimationEvent&, const AnimationEvent&) = default;
};

// Shared between the objects that hold it; destroyed explicitly (Destroy), after which IsAlive is false.
// Main thread.
class AnimationClip
{
public:
    AnimationClip();
    static std::shared_ptr<AnimationClip> FromAsset(const BundleAsset& asset);
    static std::shared_ptr<AnimationClip> FromText(std::string name, std::string_view text);

    int GetInstanceID() const noexcept { return m_instanceId; }
    bool IsAlive() const noexcept { return m_alive; }
    void Destroy() noexcept { m_alive = false; }
    HideFlags GetHideFlags() const noexcept { return m_hideFlags; }
    void SetHideFlags(HideFlags flags) noexcept { m_hideFlags = flags; }

    std::string name;
    float length = 0;
    float frameRate = 60;
    bool legacy = true;
    Bounds localBounds;
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationEvent> events;

private:
    int m_instanceId;
    bool m_alive = true;
    HideFlags m_hideFlags = HideFlags::None;
};

// Instance ids of engine objects that are not scene objects (clips); drawn from the current engine.
int NextInstanceId();

// "key=value" lines: calls `field(key, value)` for each; lines without "=" are skipped.
template <class F> void ForEachSetting(std::string_view text, F&& field)
{
    while (!text.empty())
    {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        const auto eq = line.find('=');
        if (eq != std::string_view::npos)
        {
            field(line.substr(0, eq), line.substr(eq + 1));
        }
    }
}

// A finite number in [0, max] from text, or none.
bool ParseSettingNumber(std::string_view text, float max, float& out);

} // namespace Platform::Engine
