#pragma once
// Animation clips. A clip made from a bundle entry (AssetKind::Clip) reads its properties from the
// entry's text, one "key=value" a line: name, length (seconds), frameRate, legacy (0/1), wrapMode
// (the WrapMode number). Unknown keys and unreadable values are logged and left at their defaults.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/HideFlags.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/WrapMode.h"

namespace Platform::Engine
{

class BundleAsset;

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

// Reads a clip's "key=value" lines: "name" into `name`, "length" into `length`, the others through
// `field`, which answers whether it read the line. Lines not read are logged as
// "<kind> '<name>': unreadable setting '<key>'" and change nothing; lines without "=" are skipped.
void ReadClipSettings(std::string_view kind, std::string& name, float& length, std::string_view text,
                      const std::function<bool(std::string_view key, std::string_view value)>& field);
// A finite number in [0, max] from text into `target`; false (and `target` unchanged) otherwise.
bool ReadSettingNumber(std::string_view text, float max, float& target);

} // namespace Platform::Engine
