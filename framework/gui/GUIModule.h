#pragma once
// The framework module that owns the user interface: the UI camera, the event system, one layer canvas
// per eCanvasGroup and the registry of windows. Windows are released at once (hidden from lookups) and
// destroyed by the next per-frame pass, which updates the visible and closing windows from the front
// layer and highest depth down. Main thread only.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/gui/eCanvasGroup.h"
#include "framework/kernel/Module.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/message/MessageIds.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/math/Vector2.h"
#include "platform/runtime/Boxed.h"

namespace Platform::Engine
{
class Camera;
class EventSystem;
struct BaseEventData;
struct Touch;
} // namespace Platform::Engine

namespace CorvaFramework
{

class CGameObject;
class GUIPanel;
class ParticleCGameObject;
class GUIPanelGroup;
class UIElement;

// The drawing-order rule of two windows (the rule of GUIModule::CompareWndUIElement): negative when `a`
// comes first (higher layer, then higher effective depth), 0 for equal layer and depth.
struct WndComparer
{
    static int Compare(const GUIPanel& a, const GUIPanel& b);
};

class GUIModule : public Module
{
public:
    static constexpr ModuleAttribute Attribute{ModuleType::GUIModule};
    using PanelPtr = std::shared_ptr<GUIPanel>;
    using WndPair = std::pair<PanelPtr, uint64_t>;

    GUIModule();
    ~GUIModule() override;

    ModuleType Type() const override { return ModuleType::GUIModule; }

    // Distance in front of the UI camera at which click effects are placed.
    int CanvasPlaneDistance = 100;
    // When true, each UI event an element receives is logged with the element's path.
    bool isListenUIEvt = false;

    // ---- root and layers -------------------------------------------------------------------------
    // "UI Camera": every layer canvas and window hangs below it; none before start.
    const std::shared_ptr<CGameObject>& RootObject() const { return m_CameraObject; }
    Platform::Engine::Camera* Camera() const;
    Platform::Engine::EventSystem& EventSys() const;
    // The layer canvas of a layer; std::out_of_range for a value without one (outside -5..6, or before
    // start).
    const std::shared_ptr<GUIPanelGroup>& GetRootGroup(eCanvasGroup group) const;
    const std::map<eCanvasGroup, std::shared_ptr<GUIPanelGroup>>& Groups() const { return m_Groups; }
    // The UI camera draws that one scene layer only; eLayer::UI restores the normal mask.
    void SetCameraLayer(int32_t layer);
    // Switches all UI input on or off.
    void EnableEvent(bool enable);
    // Keeps the UI camera's view on the window canvases, which use screen pixels as world units: the
    // camera sits CanvasPlaneDistance in front of them and its view at that distance spans the screen.
    // Follows the screen's size; cheap when it has not changed.
    void FitCameraToScreen();
    // Whether the pointer (the mouse, or the given touch) is over a UI object: the event system's own
    // answer from its last input first, else a ray cast at the pointer's position now.
    bool IsPointerOverUI() const;
    bool IsPointerOverUI(const Platform::Engine::Touch& touch) const;
    // Whether a UI object takes ray casts at that screen point.
    bool IsPointerOverUI(Platform::Engine::Vector2 screenPosition) const;

    // ---- click effects ----------------------------------------------------------------------------
    // Shows the effect of the resource key where the pointer was pressed, made on first use and restarted
    // on every later one; drawn above every layer below the cursor's.
    void PlayClickEffect(int32_t resKey, const Platform::Engine::BaseEventData* eventData);
    // Destroys every click effect (at module release).
    void ClearPlayClickEffect();
    const std::map<int32_t, std::shared_ptr<ParticleCGameObject>>& ClickObjs() const { return m_ClickObj; }

    // ---- window registry -------------------------------------------------------------------------
    // Registers a new window. Its key, script name and guid are checked against every index first; a
    // taken one throws std::invalid_argument and nothing is registered.
    void WndAdd(const PanelPtr& wnd);
    // Unregisters a window (its destruction calls it); missing entries are ignored.
    void WndRemove(const GUIPanel& wnd);
    std::map<eCanvasGroup, std::vector<PanelPtr>>& Wnds() { return m_Wnds; }
    // Front-most first.
    const std::vector<WndPair>& WndLists() const { return m_WndLists; }

    // The live window of the key, or none (also for a released one).
    PanelPtr GetWnd(const std::string& key) const;
    // The registered window even when released; isDestroy is true for a released one and for none.
    PanelPtr GetWndReal(const std::string& key, bool& isDestroy) const;
    PanelPtr GetWnd(uint64_t guid) const;
    std::shared_ptr<UIElement> GetUI(uint64_t guid) const;
    // "<window key>/<child path>"; a bare key gives none.
    std::shared_ptr<UIElement> Get(const std::string& path) const;
    // A bare key destroys that window (DestroyWnd); a path releases the child it names.
    void Destroy(const std::string& path);
    // Calls "<script>.OnDestroy" (a missing function is not reported), then releases the window. A call
    // for the same window from inside its OnDestroy only releases it.
    void DestroyWnd(const std::string& key);

    std::string FindScriptKeyByWndName(const std::string& key) const;
    bool WndScriptHas(const std::string& scriptName) const;
    std::string FindWndKeyByScriptName(const std::string& scriptName) const;
    uint64_t FindWndGUIDByScriptName(const std::string& scriptName) const;
    // Drops every script message registration of the script (the script module unregisters them all).
    void UnRegisterScriptAllEvent(const std::string& scriptName);

    // Ends a released window now: out of the drawing order and the deletion queue, destroyed and
    // unregistered. Used when a window of the same name is created again before the next pass. False
    // (and nothing done) for a window that is not in the drawing order.
    bool FinishRemoval(const PanelPtr& wnd);

    // The drawing order: higher layer first, then higher depth; equal ones compare equal.
    static int CompareWndUIElement(const WndPair& a, const WndPair& b);

    // ---- window scripts --------------------------------------------------------------------------
    // Each load or call keeps its own parameter and function name until its completion, so a request
    // made while an earlier one waits for its file never changes what the earlier one calls.
    using Boxed = Platform::Runtime::Boxed;
    using ScriptArgs = std::vector<Boxed>;

    // Loads "<name>.lua" as a window script (not again when held, unless reload), then OnLoadScript.
    void LoadScript(const std::string& scriptName, const Boxed& parameter, bool reload);
    // The same with another completion; none completes with OnLoadScript.
    void LoadScript(const std::string& scriptName, const Boxed& parameter, bool reload,
                    OnScriptLoadCall completion);
    // Runs the loaded script, calls its Main with the parameter, and tells a visible window so.
    void OnLoadScript(const std::string& scriptName, const std::string& error, const Boxed& parameter);
    // Calls "<script>.Destroy" and drops the script's file.
    void UnLoadScript(const std::string& scriptName);
    // Calls "<script>.<function>" with the parameter (none when null); a script that is not held is
    // loaded first only with checkHas. Failures are logged, never passed on.
    void CallFunction(const std::string& scriptName, const std::string& functionName, const Boxed& parameter,
                      bool checkHas);
    void OnCallFunction(const std::string& scriptName, const std::string& error,
                        const std::string& functionName, const Boxed& parameter);
    // Calls "<script>.<function>" with the arguments (none for null); a script that is not held is
    // loaded and run first only with checkHas. A missing script name throws std::invalid_argument.
    void CallFunctionEx(const std::optional<std::string>& scriptName, const std::string& functionName,
                        bool checkHas, const ScriptArgs* arguments);

    // UI messages between window scripts, through the script module's message registry. Only a script
    // that owns a window registers.
    void RegisterUIMessage(UM kind, const std::string& script, const std::string& method);
    void UnRegisterUIMessage(UM kind, const std::string& script, const std::string& method);
    void SendUIMessage(UM kind, const ScriptArgs* arguments);
    void SendUIMessageToScript(UM kind, const std::string& script, const ScriptArgs* arguments);
    void SendUIMessageToMethod(UM kind, const std::string& script, const std::string& method,
                               const ScriptArgs* arguments);

protected:
    bool OnInitialization() override;
    Platform::Routine OnStart() override;
    void OnUpdate() override;
    void OnReset() override {}
    void OnRelease() override;

private:
    void CreateRoot();
    void SortWndLists();
    void OnRemoveWnds();

    // Call points of the sprite layer: the atlas and sprite tables, the launcher images turned into
    // sprites at start, and the texture checks at release.
    void ReLoadDataPool();
    void LoadCustomRes();
    void ReleaseSpriteTables();

    std::shared_ptr<CGameObject> m_CameraObject;
    std::map<int32_t, std::shared_ptr<ParticleCGameObject>> m_ClickObj;
    std::shared_ptr<CGameObject> m_EventObject;
    std::map<eCanvasGroup, std::shared_ptr<GUIPanelGroup>> m_Groups;
    std::map<eCanvasGroup, std::vector<PanelPtr>> m_Wnds;
    std::vector<WndPair> m_WndLists;
    std::map<std::string, PanelPtr> m_WndNames;
    std::deque<PanelPtr> m_WillDeleteds;
    std::unordered_map<std::string, std::string> m_WndScriptFindKey;
    std::unordered_map<std::string, uint64_t> m_WndScriptFindGUID;
    // Reused by every pointer test, so that a test allocates nothing. The engine's event system casts
    // by screen position, so no pointer event record is kept beside it.
    mutable std::vector<Platform::Engine::RaycastResult> m_raycastResults;
    // The screen size the camera was last fitted to.
    Platform::Engine::Vector2 m_FittedScreen;
    // Windows whose script's OnDestroy is running.
    std::vector<const GUIPanel*> m_InOnDestroy;
};

} // namespace CorvaFramework
