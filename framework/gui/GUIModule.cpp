/*
 * Builds and runs the frame of the user interface. OnStart calls CreateRoot, which makes the UI
 * camera and one canvas per layer, and then loads the sprite data and switches input on. On each
 * pass OnUpdate fits the camera to the screen, updates the listed windows, queues those found
 * released, and destroys them through OnRemoveWnds. Window indexes and layer maps are shared with
 * the registry methods, so windows can be added only after CreateRoot has filled the layer maps.
 * OnRelease gives back effects and sprite data, then destroys the elements that are not windows.
 */
#include "framework/gui/GUIModule.h"

#include <set>
#include <stdexcept>
#include <string_view>

#include "framework/gui/ChannelDefTextureLoad.h"
#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIPanelGroup.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/kernel/LayerModule.h"
#include "framework/kernel/Modules.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/Touch.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Mathf.h"

#include <cmath>

namespace CorvaFramework
{

namespace
{

// Supplies the end of a canvas name, such as "_Group_Main" for Main. A value outside the
// enumeration gives an empty name.
std::string_view LayerName(eCanvasGroup group)
{
    switch (group)
    {
    case eCanvasGroup::Lowest:
        return "Lowest";
    case eCanvasGroup::FrontOfTheScene:
        return "FrontOfTheScene";
    case eCanvasGroup::FrontOfTheScene_Extend:
        return "FrontOfTheScene_Extend";
    case eCanvasGroup::Main:
        return "Main";
    case eCanvasGroup::Main_Extend:
        return "Main_Extend";
    case eCanvasGroup::Normal:
        return "Normal";
    case eCanvasGroup::Normal_Extend:
        return "Normal_Extend";
    case eCanvasGroup::Movie:
        return "Movie";
    case eCanvasGroup::Top:
        return "Top";
    case eCanvasGroup::Tooltip:
        return "Tooltip";
    case eCanvasGroup::Cursor:
        return "Cursor";
    case eCanvasGroup::TopMost:
        return "TopMost";
    case eCanvasGroup::Max:
        return "Max";
    }
    return "";
}

} // namespace

GUIModule* Modules::GUI()
{
    return CallCondition<GUIModule>(ModuleType::GUIModule);
}

GUIModule::GUIModule() = default;
GUIModule::~GUIModule() = default;

bool GUIModule::OnInitialization()
{
    GUISpriteManager::Instance().ClearDatas();
    return true;
}

// The order counts: the layers must exist before anything is added to them, and input, switched
// off in CreateRoot, comes back only after ReLoadDataPool has run. The wait at the end makes this
// a coroutine that finishes a frame later.
Platform::Routine GUIModule::OnStart()
{
    CreateRoot();
    ReLoadDataPool();
    // The UI takes no input before this point.
    EnableEvent(true);
    LoadCustomRes();
    co_await Platform::NextFrame{};
}

void GUIModule::CreateRoot()
{
    using Platform::Engine::Camera;
    m_CameraObject = CGameObject::Create("UI Camera");
    m_CameraObject->DontDestroyOnLoad();
    Camera* camera = m_CameraObject->AddComponent<Camera>();
    m_CameraObject->Layer(static_cast<int32_t>(eLayer::UI));
    // Drawn over the scene camera, the UI layer only.
    camera->SetClearFlags(Platform::Engine::CameraClearFlags::Depth);
    camera->SetBackgroundColor(Platform::Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    camera->SetCullingMask(LayerModule::UI_MASK);
    camera->nearClipPlane = 0.03f;
    // Canvases lie CanvasPlaneDistance ahead of the camera, so with the default of 100 they fall
    // inside this far plane.
    camera->SetFarClipPlane(110.0f);
    // FitCameraToScreen works through the field of view, which has an effect only with a
    // perspective camera.
    camera->orthographic = false;
    camera->SetUseOcclusionCulling(false);
    camera->SetAllowHDR(false);
    camera->SetAllowMSAA(true);
    camera->SetDepth(50.0f);

    // The engine's event system is built in; its object only marks it in the scene.
    m_EventObject = CGameObject::Create("UI EventSystem");
    m_EventObject->DontDestroyOnLoad();
    EventSys().SetEnabled(false);

    // Runs from Lowest to TopMost inclusive, so Max gets no canvas and no window list.
    for (int32_t value = static_cast<int32_t>(eCanvasGroup::Lowest);
         value <= static_cast<int32_t>(eCanvasGroup::TopMost); ++value)
    {
        const auto group = static_cast<eCanvasGroup>(value);
        auto canvas = UIElement::Create<GUIPanelGroup>("_Group_" + std::string(LayerName(group)), nullptr, 0,
                                                       0, 0, 0, false);
        canvas->PanelGroup(group);
        canvas->Min_Depth(CanvasGroupDefine::GetMinDepth(group));
        canvas->Max_Depth(CanvasGroupDefine::GetMaxDepth(group));
        if (group == eCanvasGroup::Movie)
        {
            canvas->Layer(eLayer::Movie);
        }
        m_Groups[group] = std::move(canvas);
        // An empty list is stored on purpose: WndAdd refuses a window whose layer has no entry
        // here.
        m_Wnds[group] = {};
    }
    // Comes after the loop because the fit also places the canvases. Done earlier, it would record
    // the screen size and the next frames would return before placing them.
    FitCameraToScreen();
}

void GUIModule::FitCameraToScreen()
{
    // The screen first: the camera lookup is a component search, and most frames change nothing.
    const Platform::Engine::Vector2 screen{static_cast<float>(Platform::Engine::Screen::Width()),
                                           static_cast<float>(Platform::Engine::Screen::Height())};
    if (screen == m_FittedScreen)
    {
        return;
    }
    Platform::Engine::Camera* camera = Camera();
    if (camera == nullptr)
    {
        return;
    }
    // Recorded only once a camera is found, so a fit without one is tried again on the next frame.
    m_FittedScreen = screen;
    const float distance = static_cast<float>(CanvasPlaneDistance);
    m_CameraObject->Position({screen.x * 0.5f, screen.y * 0.5f, -distance});
    // Half the height over the distance is the tangent of half the angle. With a height of 200 and
    // a distance of 100 that is atan(1), 45 degrees, so the field of view is 90.
    camera->fieldOfView = 2.0f * std::atan(screen.y * 0.5f / distance) * Platform::Engine::Mathf::Rad2Deg;
    // The layer canvases bring their windows back to the world's origin, in the camera's plane.
    for (const auto& [group, canvas] : m_Groups)
    {
        const std::shared_ptr<CGameObject> go = canvas->PanelGroupObject();
        if (Platform::Engine::RectTransform* rect =
                go && go->Go() != nullptr ? go->Go()->GetRectTransform() : nullptr)
        {
            // Cancels the camera's own offset. On an 800 by 200 screen at distance 100 the camera
            // sits at (400, 100, -100) and the canvas at (-400, -100, 100) below it, which adds up
            // to the origin.
            rect->SetAnchoredPosition3D({-screen.x * 0.5f, -screen.y * 0.5f, distance});
        }
    }
}

Platform::Engine::Camera* GUIModule::Camera() const
{
    return m_CameraObject && m_CameraObject->Go() != nullptr
               ? m_CameraObject->Go()->GetComponent<Platform::Engine::Camera>()
               : nullptr;
}

Platform::Engine::EventSystem& GUIModule::EventSys() const
{
    return Platform::Engine::EventSystem::Current();
}

const std::shared_ptr<GUIPanelGroup>& GUIModule::GetRootGroup(eCanvasGroup group) const
{
    return m_Groups.at(group);
}

void GUIModule::SetCameraLayer(int32_t layer)
{
    if (Platform::Engine::Camera* camera = Camera())
    {
        // The mask to 31 keeps the shift in range: layer 5 gives 32, and layer 33 wraps to bit 1
        // and gives 2.
        camera->SetCullingMask(static_cast<int32_t>(1u << (static_cast<uint32_t>(layer) & 31u)));
    }
}

void GUIModule::EnableEvent(bool enable)
{
    Platform::Engine::EventSystem& events = EventSys();
    if (events.Enabled() != enable)
    {
        events.SetEnabled(enable);
    }
}

bool GUIModule::IsPointerOverUI() const
{
    if (EventSys().IsPointerOverUI())
    {
        return true;
    }
    const Platform::Engine::Vector3 mouse = Platform::Engine::Input::MousePosition();
    return IsPointerOverUI(Platform::Engine::Vector2{mouse.x, mouse.y});
}

bool GUIModule::IsPointerOverUI(const Platform::Engine::Touch& touch) const
{
    return EventSys().IsPointerOverUI(touch.fingerId) || IsPointerOverUI(touch.position);
}

bool GUIModule::IsPointerOverUI(Platform::Engine::Vector2 screenPosition) const
{
    // Overwrites the shared result buffer even though the method is const, so the results are good
    // only until the next pointer test.
    EventSys().RaycastAll(screenPosition, m_raycastResults);
    return !m_raycastResults.empty();
}

void GUIModule::OnUpdate()
{
    FitCameraToScreen();
    if (!m_Wnds.empty())
    {
        // Windows may open and close windows while updating: the count is read again before each step.
        for (std::size_t index = 0; index < m_WndLists.size(); ++index)
        {
            // A copy, not a reference: an update that opens a window can reallocate the list, and
            // one that ends this window would otherwise drop the last owner.
            const PanelPtr wnd = m_WndLists[index].first;
            // A hidden window still updates while it waits to close.
            if (wnd->Visible() || wnd->WaitCloseOfFrame())
            {
                wnd->Update();
            }
            if (wnd->IsDestroy())
            {
                m_WillDeleteds.push_back(wnd);
            }
        }
    }
    // Runs after the loop, so that queued windows are destroyed while no iteration over the list
    // is under way.
    OnRemoveWnds();
    UIElement::DestroyReleasedWithoutParent();
}

void GUIModule::OnRelease()
{
    ReleaseSpriteTables();
    // Windows live until the application ends; what scripts made under no window goes with the GUI.
    std::set<const UIElement*> windows;
    for (const WndPair& pair : m_WndLists)
    {
        // Plain pointers are enough here because m_WndLists keeps the windows alive during the
        // call.
        windows.insert(pair.first.get());
    }
    UIElement::DestroyLoose([&windows](const UIElement& element) { return windows.contains(&element); });
}

void GUIModule::ReLoadDataPool()
{
    GUISpriteManager::Instance().ReLoadDataPool();
}

void GUIModule::LoadCustomRes()
{
    GUISpriteManager::Instance().LoadCustomRes();
}

void GUIModule::ReleaseSpriteTables()
{
    // Effects go first, before the sprite tables are released below.
    ClearPlayClickEffect();
    // The channel's own pictures (the loading mask's icon among them) stay registered for the whole run;
    // they are given back here, so that only textures someone forgot are reported as leaks.
    ChannelDefTextureLoad::Instance().ClearResAndData();
    GUISpriteManager::Instance().ReleaseTables();
}

} // namespace CorvaFramework
