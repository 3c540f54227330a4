/*
 * Parses timed camera poses from text into a path and moves an object along it. FromText accepts
 * keys only in time order, which the binary search in Sample relies on. A player is listed in the
 * rendering state from Awake to OnDestroy; Play applies the first pose at once, and each Advance
 * adds the delta to the time and writes the sampled pose to the object's transform. At the path's
 * length the player takes the last key's pose, stops and then raises Finished.
 */
#include "platform/engine/CameraPath.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/RenderingSystem.h"

namespace Platform::Engine
{

namespace
{

constexpr float MaxCoordinate = 1e6F;

// The whole text must be one finite number within MaxCoordinate either way; trailing characters
// refuse it. On failure `target` is left unchanged.
bool ReadSigned(std::string_view text, float& target)
{
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > MaxCoordinate)
    {
        return false;
    }
    target = value;
    return true;
}

// "x,y,z" into `out`.
bool ReadTriple(std::string_view text, Vector3& out)
{
    float values[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        const std::size_t comma = text.find(',');
        // The first two numbers need a comma after them and the third must have none: "1,2" fails
        // at i = 1 and "1,2,3,4" at i = 2.
        if ((i < 2) == (comma == std::string_view::npos) || !ReadSigned(text.substr(0, comma), values[i]))
        {
            return false;
        }
        text = i < 2 ? text.substr(comma + 1) : std::string_view{};
    }
    out = Vector3{values[0], values[1], values[2]};
    return true;
}

// Splits "time;position;angles": "1.5;0,2,-4;0,90,0" is time 1.5, position (0, 2, -4) and a turn
// of 90 about y. A failure may leave `key` partly written, so the caller must discard it.
bool ReadKey(std::string_view text, CameraPathKey& key)
{
    const std::size_t first = text.find(';');
    const std::size_t second = first == std::string_view::npos ? first : text.find(';', first + 1);
    Vector3 euler;
    if (second == std::string_view::npos ||
        !ReadSettingNumber(text.substr(0, first), MaxCoordinate, key.time) ||
        !ReadTriple(text.substr(first + 1, second - first - 1), key.position) ||
        !ReadTriple(text.substr(second + 1), euler))
    {
        return false;
    }
    key.rotation = Quaternion::Euler(euler);
    return true;
}

Quaternion Slerp(Quaternion a, Quaternion b, float t)
{
    float cosine = Quaternion::Dot(a, b);
    // A quaternion and its negative are the same rotation; flipping one when the cosine is
    // negative takes the shorter way round.
    if (cosine < 0.0F)
    {
        b = Quaternion{-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa = 1.0F - t;
    float wb = t;
    // For nearly equal rotations the sine nears 0 and the division would be unreliable, so the
    // linear weights stay and the normalising below restores unit length. At cosine 0.5 and t 0.5
    // the angle is 60 degrees and both weights are 0.5 / 0.866 = 0.577.
    if (cosine < 0.9995F)
    {
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        wa = std::sin((1.0F - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    Quaternion q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    const float norm = std::sqrt(Quaternion::Dot(q, q));
    return Quaternion{q.x / norm, q.y / norm, q.z / norm, q.w / norm};
}

} // namespace

std::shared_ptr<CameraPath> CameraPath::FromAsset(const BundleAsset& asset)
{
    return FromText(asset.Name(), asset.Text());
}

std::shared_ptr<CameraPath> CameraPath::FromText(std::string name, std::string_view text)
{
    auto path = std::make_shared<CameraPath>();
    path->m_name = std::move(name);
    float length = -1;
    ReadClipSettings("Camera path", path->m_name, length, text,
                     [&path](std::string_view key, std::string_view value)
                     {
                         CameraPathKey parsed;
                         // Equal times are accepted, which lets two keys at one time make a cut;
                         // only a step back in time is refused.
                         if (key != "key" || path->m_keys.size() >= MaxKeys || !ReadKey(value, parsed) ||
                             (!path->m_keys.empty() && parsed.time < path->m_keys.back().time))
                         {
                             return false;
                         }
                         path->m_keys.push_back(parsed);
                         return true;
                     });
    // A path returned from here has at least one key, which the front and back calls in Sample and
    // Advance need.
    if (path->m_keys.empty())
    {
        EngineLog::LogError("Camera path '" + path->m_name + "' has no keyframes");
        return nullptr;
    }
    // A length still at -1 was not set, so the path ends at its last key.
    path->m_length = length >= 0 ? length : path->m_keys.back().time;
    return path;
}

CameraPathKey CameraPath::Sample(float time) const
{
    // Finds the first key later than `time`. With keys at 0, 2, 2 and 5, time 1.9 blends towards
    // the first key at 2, while time 2 starts from the second one.
    const auto after = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                        [](float t, const CameraPathKey& key) { return t < key.time; });
    if (after == m_keys.begin())
    {
        return m_keys.front();
    }
    if (after == m_keys.end())
    {
        return m_keys.back();
    }
    const CameraPathKey& from = *(after - 1);
    const float span = after->time - from.time;
    const float t = span > 0.0F ? (time - from.time) / span : 1.0F;
    return {time, Vector3::Lerp(from.position, after->position, t), Slerp(from.rotation, after->rotation, t)};
}

void CameraPathPlayer::Awake()
{
    detail::Rendering().cameraPathPlayers.push_back(this);
}

void CameraPathPlayer::OnDestroy()
{
    auto& players = detail::Rendering().cameraPathPlayers;
    players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

// Replaces whatever was playing without raising Finished; a null path just ends playback.
void CameraPathPlayer::Play(std::shared_ptr<CameraPath> path)
{
    m_path = std::move(path);
    m_time = 0;
    m_playing = m_path != nullptr;
    if (m_playing)
    {
        Apply(m_path->Sample(0));
    }
}

void CameraPathPlayer::Stop()
{
    m_playing = false;
}

void CameraPathPlayer::Advance(float delta)
{
    // Also refuses a NaN delta, which would otherwise spoil the time for good.
    if (!m_playing || !(delta > 0.0F))
    {
        return;
    }
    m_time += delta;
    if (m_time < m_path->Length())
    {
        Apply(m_path->Sample(m_time));
        return;
    }
    // With the last key at 4 and a length of 6, Sample holds the last pose for two seconds before
    // this point is reached.
    m_time = m_path->Length();
    Apply(m_path->Keys().back());
    // Cleared before the handler runs, so that a Play made inside it stays in effect.
    m_playing = false;
    // The handler may play another path or destroy this player.
    const std::shared_ptr<CameraPath> ended = m_path;
    Finished.Invoke(*ended);
}

void CameraPathPlayer::Apply(const CameraPathKey& pose)
{
    Transform& transform = GetSceneObject().GetTransform();
    transform.SetPosition(pose.position);
    transform.SetRotation(pose.rotation);
}

void CameraPathPlayer::DumpState(ComponentDump& out) const
{
    if (m_path)
    {
        out.Text("path", m_path->Name());
    }
    out.Value("playing", m_playing);
    out.Value("time", m_time);
}

} // namespace Platform::Engine
