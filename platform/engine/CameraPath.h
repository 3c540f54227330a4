#pragma once
// Camera paths: keyframed positions and rotations from a bundle entry (AssetKind::CameraPath), played on
// an object by a CameraPathPlayer. The entry's text holds one "key=value" a line: name, length (seconds;
// default: the last keyframe's time) and any number of keyframes up to MaxKeys,
// "key=<time>;<x>,<y>,<z>;<euler x>,<euler y>,<euler z>" (world position, rotation in degrees), in
// increasing time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"
#include "platform/runtime/Event.h"

namespace Platform::Engine
{

class BundleAsset;

struct CameraPathKey
{
    float time = 0;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
};

class CameraPath
{
public:
    static constexpr std::size_t MaxKeys = 256;

    // Null (one log line) for a path without keyframes; an unreadable line, a key out of time order or
    // one beyond MaxKeys is logged and left out.
    static std::shared_ptr<CameraPath> FromAsset(const BundleAsset& asset);
    static std::shared_ptr<CameraPath> FromText(std::string name, std::string_view text);

    const std::string& Name() const noexcept { return m_name; }
    float Length() const noexcept { return m_length; }
    const std::vector<CameraPathKey>& Keys() const noexcept { return m_keys; }
    // The pose at `time`, held at the first and last keyframes: positions linear between keyframes,
    // rotations spherical.
    CameraPathKey Sample(float time) const;

private:
    std::string m_name;
    float m_length = 0;
    std::vector<CameraPathKey> m_keys;
};

// Plays a camera path on its object's transform at stage Animation, by the scaled frame delta; at the
// path's end the object takes the last pose, the player stops and Finished runs.
class CameraPathPlayer final : public Behaviour
{
public:
    // Starts at time 0 (the first pose is taken at once); a null path stops.
    void Play(std::shared_ptr<CameraPath> path);
    void Stop();
    bool IsPlaying() const noexcept { return m_playing; }
    float Time() const noexcept { return m_time; }
    const std::shared_ptr<CameraPath>& Path() const noexcept { return m_path; }

    // The path that ended.
    Runtime::Event<const CameraPath&> Finished;

    // One frame's advance; the engine calls it at stage Animation.
    void Advance(float delta);

    void DumpState(ComponentDump& out) const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Apply(const CameraPathKey& pose);

    std::shared_ptr<CameraPath> m_path;
    float m_time = 0;
    bool m_playing = false;
};

} // namespace Platform::Engine
