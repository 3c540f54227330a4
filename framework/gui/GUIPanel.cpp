/*
 * Opens windows that each own a canvas, and turns changes of stored members into canvas state.
 * CreateWnd looks up or builds a window and registers it with the GUI module; OnCreate supplies
 * the scene object, canvas, scaler and ray caster that the later steps look up through MainGo().
 * OnChangedMember then carries depth, layer and placement over to that canvas. Showing takes
 * effect at once, while hiding normally runs in two steps: OnVisible raises the WaitCloseOfFrame
 * flag and OnUpdate finishes the job.
 */
#include "framework/gui/GUIPanel.h"

#include <cmath>
#include <exception>

#include "framework/gui/CanvasHelper.h"
#include "framework/gui/GUIModule.h"
#include "framework/gui/GUIPanelGroup.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/model/CGameObject.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasRaycaster.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"

namespace CorvaFramework
{

namespace
{

int32_t Member(eUIMember key)
{
    return static_cast<int32_t>(key);
}

// Ends a released window still holding the name, so that a new one can take it: handing the released
// one back would let the reopening script fill a window that the next pass destroys, so it never shows.
void EndReleased(GUIModule& gui, const std::string& key)
{
    // Only a window that is found and reported as released is ended here; a live one under the
    // same name is left alone.
    bool isDestroy = true;
    const GUIModule::PanelPtr found = gui.GetWndReal(key, isDestroy);
    if (found && isDestroy)
    {
        gui.FinishRemoval(found);
    }
}

} // namespace

std::shared_ptr<GUIPanel> GUIPanel::CreateWnd(const std::string& key, const std::string& scriptName,
                                              int32_t x, int32_t y, eCanvasGroup group, bool autoDepth,
                                              int32_t width, int32_t height)
{
    GUIModule* gui = Modules::GUI();
    if (gui == nullptr)
    {
        CDebug::LogError("CreateWnd {0}: no GUI module", key);
        return nullptr;
    }
    bool isDestroy = true;
    // A live window comes back exactly as it is: the key, position, layer and size passed in are
    // ignored.
    if (std::shared_ptr<GUIPanel> open = gui->GetWndReal(scriptName, isDestroy); open && !isDestroy)
    {
        return open;
    }
    // A released window can stand in the way under the script name, under the key registered for
    // that script name, or under the requested key, so all three are cleared before building.
    EndReleased(*gui, scriptName);
    EndReleased(*gui, gui->FindWndKeyByScriptName(scriptName));
    EndReleased(*gui, key);

    std::shared_ptr<GUIPanel> wnd;
    try
    {
        // Made here rather than by Create, so that a failure part-way still leaves a window to destroy.
        wnd = std::make_shared<GUIPanel>();
        wnd->Initialize(key, nullptr, x, y, width, height, autoDepth);
        wnd->Identity();
        wnd->PanelGroup(group);
        wnd->ScriptName(scriptName);
        gui->WndAdd(wnd);
        // Screen pixels divided by the canvas scale give canvas units, rounded up so that no strip
        // stays uncovered: 2560 pixels at scale 1.5 are 1706.67, so the width becomes 1707. Both
        // sizes must be 0 for this; a single 0 is kept as given.
        if (width == 0 && height == 0)
        {
            const Platform::Engine::Canvas* canvas = wnd->PanelUI();
            const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
            wnd->Width(static_cast<int32_t>(
                std::ceil(static_cast<float>(Platform::Engine::Screen::Width()) / scale)));
            wnd->Height(static_cast<int32_t>(
                std::ceil(static_cast<float>(Platform::Engine::Screen::Height()) / scale)));
        }
        wnd->KeepCanvasOnScreen();
        return wnd;
    }
    catch (const std::exception& error)
    {
        // An exception carries no stack trace here; the place and key stand in for it.
        CDebug::LogError("{0}  : {1}", std::string(error.what()), "GUIPanel.CreateWnd " + key);
    }
    // Reached only after an exception. The pointer is still empty if the allocation itself failed,
    // and then there is nothing to undo.
    if (wnd)
    {
        // A refused window is never handed out: unregistered, no pass would ever destroy it and its canvas.
        // A registered window leaves the drawing order too; one that never registered is only destroyed.
        wnd->Release();
        if (!gui->FinishRemoval(wnd))
        {
            wnd->Destroy();
        }
    }
    return nullptr;
}

// The placement arguments go unused because the canvas covers the screen by itself. MainGo is set
// before anything else, since PanelUI(), Scaler() and Raycaster() find their components through
// it.
void GUIPanel::OnCreate(int32_t, int32_t, int32_t, int32_t)
{
    std::shared_ptr<CGameObject> go = CGameObject::Create(Key(), nullptr, true);
    MainGo(go);
    // A root canvas drawn by its sorting order, in the UI camera's view (GUIModule::FitCameraToScreen).
    auto* canvas = go->AddComponent<Platform::Engine::Canvas>();
    auto* scaler = go->AddComponent<Platform::Engine::CanvasScaler>();
    go->AddComponent<Platform::Engine::CanvasRaycaster>();
    if (GUIModule* gui = Modules::GUI(); gui != nullptr && gui->RootObject())
    {
        go->SetParent(gui->RootObject());
        canvas->SetRenderMode(Platform::Engine::Canvas::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(gui->Camera());
    }
    using Platform::Engine::CanvasScaler;
    scaler->SetScaleFactor(1.0f);
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(ReferenceResolution);
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // The ratios are reference over screen, so the larger one marks the tighter axis, and matching
    // that axis (0 is width, 1 is height) keeps the whole reference area visible. On 1920x1200
    // they are 0.67 and 0.6, so width is matched; on 2560x1080 they are 0.5 and 0.67, so height
    // is.
    const float widthRatio = ReferenceResolution.x / static_cast<float>(Platform::Engine::Screen::Width());
    const float heightRatio = ReferenceResolution.y / static_cast<float>(Platform::Engine::Screen::Height());
    scaler->SetMatchWidthOrHeight(widthRatio > heightRatio ? 0.0f : 1.0f);
    // The final scale before any content is laid out.
    scaler->Handle();
}

void GUIPanel::OnChangedMember(int32_t key, const SValue& value)
{
    // Either key sends its new value straight to the canvas without consulting IsTempDepth, so the
    // latest write decides the drawing order. ApplyVisible relies on this when it drops a
    // temporary depth.
    if (key == Member(eUIMember::depth) || key == Member(eUIMember::tempDepth))
    {
        if (Platform::Engine::Canvas* canvas = PanelUI())
        {
            canvas->SetSortingOrder(value.ToInt32());
        }
        OnDepthChanged();
        return;
    }
    if (key == Member(eUIMember::canvasGroup))
    {
        GUIModule* gui = Modules::GUI();
        // The group is read back from the member, not converted from the value, so the member must
        // already hold the new group. Passing shared_from_this() requires the window to be owned
        // by a shared_ptr, as CreateWnd arranges.
        const eCanvasGroup group = PanelGroup();
        if (gui != nullptr)
        {
            // std::out_of_range for a value without a layer canvas reaches the writer.
            gui->GetRootGroup(group)->AddChild(shared_from_this());
        }
        if (group == eCanvasGroup::Movie)
        {
            Layer(eLayer::Movie);
        }
        return;
    }
    UIElement::OnChangedMember(key, value);
    // This has to follow the base call, which handles the placement change first; the canvas then
    // reclaims the screen.
    switch (static_cast<eUIMember>(key))
    {
    case eUIMember::x:
    case eUIMember::y:
    case eUIMember::width:
    case eUIMember::height:
    case eUIMember::pivot:
    case eUIMember::anchor:
        KeepCanvasOnScreen();
        break;
    default:
        break;
    }
}

// Works by running the scaler again. Without a main object there is no scaler, and the call does
// nothing.
void GUIPanel::KeepCanvasOnScreen()
{
    if (Platform::Engine::CanvasScaler* scaler = Scaler())
    {
        scaler->Handle();
    }
}

int32_t GUIPanel::Depth() const
{
    return IsTempDepth() ? TempDepth() : UIElement::Depth();
}

void GUIPanel::Depth(int32_t value)
{
    UIElement::Depth(value);
}

bool GUIPanel::IgnoreChild_OnVisible() const
{
    return GetMember(eUIMember::ignoreChild_OnVisible).ToBoolean();
}

void GUIPanel::IgnoreChild_OnVisible(bool value)
{
    SetMember(eUIMember::ignoreChild_OnVisible, SValue(value));
}

bool GUIPanel::Wnd_Auto_Depth_ByVisable() const
{
    return GetMember(eUIMember::wnd_auto_depth_byVisable).ToBoolean();
}

void GUIPanel::Wnd_Auto_Depth_ByVisable(bool value)
{
    SetMember(eUIMember::wnd_auto_depth_byVisable, SValue(value));
}

bool GUIPanel::IsTempDepth() const
{
    return GetMember(eUIMember::isTempDepth).ToBoolean();
}

void GUIPanel::IsTempDepth(bool value)
{
    SetMember(eUIMember::isTempDepth, SValue(value));
}

int32_t GUIPanel::TempDepth() const
{
    return GetMember(eUIMember::tempDepth).ToInt32();
}

void GUIPanel::TempDepth(int32_t value)
{
    SetMember(eUIMember::tempDepth, SValue(value));
}

// Kept in the go_1 member; null until CreateSafeArea or the setter fills it.
std::shared_ptr<CGameObject> GUIPanel::Safe() const
{
    return GetMemberObject<CGameObject>(eUIMember::go_1);
}

void GUIPanel::Safe(const std::shared_ptr<CGameObject>& value)
{
    SetMemberObject(eUIMember::go_1, AsObject(value));
}

// Looked up afresh on each call, not cached. Callers must expect null, which is the answer when
// there is no main object or it has no engine object.
Platform::Engine::Canvas* GUIPanel::PanelUI() const
{
    const std::shared_ptr<CGameObject> go = MainGo();
    return go && go->Go() != nullptr ? go->Go()->GetComponent<Platform::Engine::Canvas>() : nullptr;
}

Platform::Engine::CanvasScaler* GUIPanel::Scaler() const
{
    const std::shared_ptr<CGameObject> go = MainGo();
    return go && go->Go() != nullptr ? go->Go()->GetComponent<Platform::Engine::CanvasScaler>() : nullptr;
}

Platform::Engine::CanvasRaycaster* GUIPanel::Raycaster() const
{
    const std::shared_ptr<CGameObject> go = MainGo();
    return go && go->Go() != nullptr ? go->Go()->GetComponent<Platform::Engine::CanvasRaycaster>() : nullptr;
}

// A second call changes nothing, and neither does a call before the main object exists. The new
// child is stored and parented before the helper on the main object applies the safe area.
// Children added earlier are not moved into it.
void GUIPanel::CreateSafeArea()
{
    if (Safe())
    {
        return;
    }
    const std::shared_ptr<CGameObject> main = MainGo();
    if (!main || main->Go() == nullptr)
    {
        return;
    }
    std::shared_ptr<CGameObject> safe = CGameObject::Create("SafeArea", nullptr, true);
    Safe(safe);
    safe->SetParent(main);
    main->Go()->AddComponent<CanvasHelper>()->ApplySafeArea();
}

// The fallback to the main object applies only when no safe-area child is stored. A stored child
// without a rectangle yields a default Vector2, not the window's size.
UIElement::Vector2 GUIPanel::GetSafeArea() const
{
    std::shared_ptr<CGameObject> object = Safe();
    if (!object)
    {
        object = MainGo();
    }
    const Platform::Engine::RectTransform* rect =
        object && object->Go() != nullptr ? object->Go()->GetRectTransform() : nullptr;
    return rect != nullptr ? rect->GetRect().size() : Vector2{};
}

// The base class adds the child first, then its scene object is moved below the safe area; in the
// reverse order the base call could override that parent. A null child is skipped here.
void GUIPanel::AddChild(const ElementPtr& child)
{
    UIElement::AddChild(child);
    const std::shared_ptr<CGameObject> safe = Safe();
    if (safe && child)
    {
        if (const std::shared_ptr<CGameObject> go = child->MainGo())
        {
            go->SetParent(safe);
        }
    }
}

// The first hide only raises the flag. Another hide while the flag is still up is applied at once,
// so hide, show, hide within one frame ends hidden without waiting for the update.
void GUIPanel::OnVisible(bool value)
{
    if (!value && !WaitCloseOfFrame())
    {
        // The window stays up until its next update.
        WaitCloseOfFrame(true);
        return;
    }
    ApplyVisible(value);
}

void GUIPanel::ApplyVisible(bool value)
{
    // The main object and its canvas first, so children shown see their canvas on.
    if (const std::shared_ptr<CGameObject> go = MainGo())
    {
        go->Active(value);
    }
    if (Platform::Engine::Canvas* canvas = PanelUI())
    {
        canvas->SetEnabled(value);
    }
    if (!IgnoreChild_OnVisible())
    {
        // The main object again (already so), then the visibility passes to the children.
        UIElement::OnVisible(value);
    }
    GUIModule* gui = Modules::GUI();
    if (value && IsInitialize() && gui != nullptr)
    {
        // This window still counts as hidden: the element records its visibility afterwards.
        int32_t visible = 0;
        const auto layer = gui->Wnds().find(PanelGroup());
        if (layer != gui->Wnds().end())
        {
            for (const GUIModule::PanelPtr& wnd : layer->second)
            {
                if (wnd.get() != this && wnd->Visible())
                {
                    ++visible;
                }
            }
        }
        // The depth is the number of other visible windows in the layer plus Min_Depth(). With two
        // others visible and a minimum of 100 this window gets 102; the first one shown gets 100.
        if (Wnd_Auto_Depth_ByVisable())
        {
            Depth(visible + Min_Depth());
        }
    }
    // The flag must be cleared first, because Depth() answers the temporary depth while it is set.
    // With an own depth of 5 and a temporary one of 900, Depth() now gives 5, and writing that as
    // TempDepth puts the canvas back to sorting order 5.
    if (!value && IsTempDepth())
    {
        IsTempDepth(false);
        TempDepth(Depth());
    }
}

// Visible() is asked again here because the window may have been shown since the hide; in that
// case only the flag is cleared and the canvas stays on.
void GUIPanel::OnUpdate()
{
    if (WaitCloseOfFrame())
    {
        if (!Visible())
        {
            ApplyVisible(false);
        }
        WaitCloseOfFrame(false);
    }
}

// The layer is searched with find, so a layer that does not exist is skipped, where GetRootGroup
// could throw.
void GUIPanel::OnDestroy()
{
    GUIModule* gui = Modules::GUI();
    if (gui == nullptr)
    {
        return;
    }
    const auto group = gui->Groups().find(PanelGroup());
    if (group != gui->Groups().end())
    {
        group->second->RemoveWnd(*this);
    }
}

void GUIPanel::OnUnregisterWindow()
{
    if (GUIModule* gui = Modules::GUI())
    {
        gui->WndRemove(*this);
    }
}

} // namespace CorvaFramework
