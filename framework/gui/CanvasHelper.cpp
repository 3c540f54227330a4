/*
 * Keeps a process-wide list of live helpers together with the last seen screen state, and fits
 * each helper's safe-area child by its anchors. Awake enters a helper in the list and applies the
 * wanted resolution and camera; the first one also records the baseline. From then on the front
 * helper's Update compares the screen with that record and refits all helpers when the area
 * differs. OnDestroy takes a helper out again, which passes the watch to the next in the list.
 */
#include "framework/gui/CanvasHelper.h"

#include <algorithm>
#include <optional>

#include "framework/base/ClassStatic.h"
#include "framework/device/DeviceUtility.h"
#include "framework/device/SafeArea.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"

namespace CorvaFramework
{

namespace
{

using Platform::Engine::Rect;
using Platform::Engine::Screen;
using Platform::Engine::Vector2;

struct HelperState
{
    // Raw pointers, not owned: they stay valid because OnDestroy removes them. Order matters,
    // since the front helper does the watching.
    std::vector<CanvasHelper*> helpers;
    // Empty means the area must be measured at the next GetSafeArea call.
    std::optional<Rect> safeArea;
    Vector2 wantedReferenceResolution = CanvasHelper::DefaultReferenceResolution;
    Platform::Engine::ObjectRef<Platform::Engine::Camera> wantedCanvasCamera;
    bool recorded = false;
    ScreenOrientation lastOrientation = ScreenOrientation::Unknown;
    Vector2 lastResolution;
    Vector2 lastSafeSize;
    Vector2 lastSafePosition;
};

HelperState& State()
{
    return ClassStatic<HelperState>();
}

Vector2 ScreenSize()
{
    return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

// Taking the current values as the baseline means the first WatchScreen refits nothing unless the
// screen changed in between.
void Record(HelperState& state)
{
    const Rect safe = CanvasHelper::GetSafeArea();
    state.lastOrientation = SafeArea::Orientation();
    state.lastResolution = ScreenSize();
    state.lastSafeSize = safe.size();
    state.lastSafePosition = safe.position();
    state.recorded = true;
}

} // namespace

Vector2 CanvasHelper::GetReferenceResolution()
{
    return State().wantedReferenceResolution;
}

Platform::Engine::Camera* CanvasHelper::WantedCanvasCamera()
{
    return State().wantedCanvasCamera.Get();
}

void CanvasHelper::SetWantedCanvasCamera(Platform::Engine::Camera* camera)
{
    State().wantedCanvasCamera = camera;
}

void CanvasHelper::SetReferenceResolution(Vector2 resolution)
{
    State().wantedReferenceResolution = resolution;
}

const std::vector<CanvasHelper*>& CanvasHelper::Helpers()
{
    return State().helpers;
}

Rect CanvasHelper::GetSafeArea()
{
    HelperState& state = State();
    if (!state.safeArea)
    {
        state.safeArea = SafeArea::SideTrimmed(DeviceUtility::SafeArea(), Screen::Width(), Screen::Height(),
                                               SafeArea::Orientation());
    }
    return *state.safeArea;
}

void CanvasHelper::Awake()
{
    HelperState& state = State();
    // A helper must be listed once only, or it would be refitted twice for each change.
    if (std::find(state.helpers.begin(), state.helpers.end(), this) == state.helpers.end())
    {
        state.helpers.push_back(this);
    }
    Platform::Engine::SceneObject& object = GetSceneObject();
    canvas = object.GetComponent<Platform::Engine::Canvas>();
    rectTransform = object.GetRectTransform();
    scaler = object.GetComponent<Platform::Engine::CanvasScaler>();
    if (scaler != nullptr && scaler->ReferenceResolution() != state.wantedReferenceResolution)
    {
        scaler->SetReferenceResolution(state.wantedReferenceResolution);
    }
    // A camera already set on the canvas is kept; the wanted one only fills a gap.
    if (Platform::Engine::Camera* wanted = state.wantedCanvasCamera.Get();
        canvas != nullptr && canvas->WorldCamera() == nullptr && wanted != nullptr)
    {
        canvas->SetWorldCamera(wanted);
    }
    if (Platform::Engine::SceneObject* child = object.FindChild("SafeArea"))
    {
        safeAreaTransform = child->GetRectTransform();
    }
    // Later helpers must not renew the record, or a change the watcher has not yet handled would
    // go unnoticed.
    if (!state.recorded)
    {
        Record(state);
    }
}

void CanvasHelper::Update()
{
    const HelperState& state = State();
    if (!state.helpers.empty() && state.helpers.front() == this)
    {
        WatchScreen();
    }
}

void CanvasHelper::OnDestroy()
{
    std::vector<CanvasHelper*>& helpers = State().helpers;
    helpers.erase(std::remove(helpers.begin(), helpers.end(), this), helpers.end());
}

void CanvasHelper::ApplySafeArea()
{
    if (safeAreaTransform == nullptr)
    {
        return;
    }
    const Rect area = GetSafeArea();
    // A window canvas covers the screen, so its pixel size is the screen's.
    const Vector2 pixels = ScreenSize();
    // Anchors are fractions of the screen. On a 2000 x 1000 screen an area at x 100, y 0, sized
    // 1800 x 1000, gives a minimum of (0.05, 0) and a maximum of (0.95, 1).
    safeAreaTransform->SetAnchorMin({area.x / pixels.x, area.y / pixels.y});
    safeAreaTransform->SetAnchorMax({(area.x + area.width) / pixels.x, (area.y + area.height) / pixels.y});
    // With a zero size delta the child is exactly as large as its anchor rectangle.
    safeAreaTransform->SetSizeDelta({0.0f, 0.0f});
}

void CanvasHelper::WatchScreen()
{
    HelperState& state = State();
    const ScreenOrientation orientation = SafeArea::Orientation();
    if (orientation != state.lastOrientation)
    {
        state.lastOrientation = orientation;
        // Storing the new size here keeps the resolution test at the end from calling
        // UpdateLandscape again for the same turn.
        state.lastResolution = ScreenSize();
        SafeArea::UpdateLandscape();
        SafeArea::NotifyOrientation(orientation);
        // Only an orientation change empties the cache, so the GetSafeArea call below measures
        // anew then and otherwise returns the kept area.
        state.safeArea.reset();
    }
    const Rect safe = GetSafeArea();
    if (safe.size() != state.lastSafeSize || safe.position() != state.lastSafePosition)
    {
        state.lastSafeSize = safe.size();
        state.lastSafePosition = safe.position();
        // Applying may not add or remove helpers, but stay safe against it.
        const std::vector<CanvasHelper*> helpers = state.helpers;
        for (CanvasHelper* helper : helpers)
        {
            helper->ApplySafeArea();
        }
    }
    // Covers a size change without a turn, such as a window going from 1280 x 720 to 1600 x 900.
    if (ScreenSize() != state.lastResolution)
    {
        state.lastResolution = ScreenSize();
        SafeArea::UpdateLandscape();
    }
}

} // namespace CorvaFramework
