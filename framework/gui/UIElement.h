#pragma once

#include "framework/gui/BaseElementObject.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/gui/UIEventTrigger.h"
#include "framework/gui/UIEventType.h"
#include "framework/gui/UIUtility.h"
#include "framework/gui/eCanvasGroup.h"
#include "framework/gui/eUIMember.h"
#include "framework/kernel/LayerModule.h"
#include "framework/utility/SortedArray.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/OrderedDictionary.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Platform::Engine
{
class Camera;
class Object;
class SceneObject;
class Sprite;
class Texture2D;
struct BaseEventData;
} // namespace Platform::Engine

namespace CorvaFramework
{

class CGameObject;
class GUIGroupAlphaTween;
class GUIPostionTween;
class GUIRotationTween;
class GUIScaleTween;

// The base of every window and control: a property bag whose member writes reach the element's main
// scene object, a guid in the class-wide element table, and a tree of children ordered by depth. An
// element is released at once (hidden from lookups, events and updates) and destroyed later by its
// parent's per-frame pass (windows: by the GUI module). Trees are walked without recursion, so a deep
// tree cannot exhaust the stack when it is released, destroyed or searched. Main thread only.
class UIElement : public BaseElementObject,
                  public IGUIResourceTarget,
                  public std::enable_shared_from_this<UIElement>
{
public:
    using Vector2 = Platform::Engine::Vector2;
    using Vector3 = Platform::Engine::Vector3;
    using Quaternion = Platform::Engine::Quaternion;
    using Boxed = Platform::Runtime::Boxed;
    using ElementPtr = std::shared_ptr<UIElement>;
    using ElementTable = std::unordered_map<uint64_t, ElementPtr>;
    // A control handler takes (key, event data), a logic handler (value, no event data); true lets the
    // event go on to the scripts.
    using EventMethod =
        std::function<bool(const Boxed& keyOrValue, const Platform::Engine::BaseEventData* data)>;
    using ScriptFunction = std::pair<std::string, std::string>;
    // A frame-routine slot: none when free.
    using CoroutineSlot = std::optional<std::pair<bool, Platform::RoutineHandle>>;

    UIElement();
    ~UIElement() override;

    // Constructs T, runs Initialize with the arguments, then Identity.
    template <class T>
    static std::shared_ptr<T> Create(const std::string& key, const ElementPtr& parent, int32_t x, int32_t y,
                                     int32_t w, int32_t h, bool autoDepth)
    {
        auto element = std::make_shared<T>();
        element->Initialize(key, parent, x, y, w, h, autoDepth);
        element->Identity();
        return element;
    }

    // The creation protocol: identity, initialisation, registration, scene objects, parent, placement.
    void Initialize(const std::string& key, const ElementPtr& parent, int32_t x, int32_t y, int32_t w,
                    int32_t h, bool autoDepth);

    // Every element from its creation to its destruction, by guid.
    static const ElementTable& Elements();
    // Destroys the elements released since the last call that have no parent element: no parent's
    // per-frame pass destroys them (windows have their layer canvas, and the GUI module's pass). The
    // GUI module calls it once per frame, after its own removals.
    static void DestroyReleasedWithoutParent();
    // Destroys the elements still registered that stand under no element and are not `kept` (the
    // windows, which live until the application ends), with what they hold: the GUI's end. Elements
    // scripts made under no window and never released would otherwise outlive it, held by their own
    // parent links.
    static void DestroyLoose(const std::function<bool(const UIElement&)>& kept);
    // Guids of the elements marked remove-when-click.
    static const std::vector<uint64_t>& RemoveWhenClickElements();
    // Where new guids come from (default: the GUID utility's random 64-bit ids); none restores that.
    static void SetGuidSource(std::function<uint64_t()> source);
    // The UI camera that screen points are taken through (installed by the GUI module).
    static void SetUICameraSource(std::function<Platform::Engine::Camera*()> source);
    // That camera; null without a source or camera.
    static Platform::Engine::Camera* UICamera();
    // The pointer's ray through a screen point: the camera's, begun on the camera's own plane.
    static Platform::Engine::Ray ScreenRay(const Platform::Engine::Camera& camera, Vector2 screenPoint);

    std::string GetGuid() const;
    // Key, or the parent's path, "/" and Key.
    std::string Path() const;

    // --- member bag by eUIMember ---
    using BaseElementObject::GetMember;
    using BaseElementObject::GetMemberEnum;
    using BaseElementObject::GetMemberString;
    using BaseElementObject::HasMember;
    using BaseElementObject::SetMember;
    using BaseElementObject::SetMemberEnum;
    using BaseElementObject::SetMemberObject;
    void SetMemberObject(eUIMember key, SObject object)
    {
        SetMemberObject(static_cast<int32_t>(key), std::move(object));
    }
    void SetMemberEnum(eUIMember key, int32_t value) { SetMemberEnum(static_cast<int32_t>(key), value); }
    std::optional<std::string> GetMemberString(eUIMember key) const
    {
        return GetMemberString(static_cast<int32_t>(key));
    }
    template <class T> std::shared_ptr<T> GetMemberObject(eUIMember key) const
    {
        return BaseElementObject::GetMemberObject<T>(static_cast<int32_t>(key));
    }
    using BaseElementObject::GetMemberObject;
    int32_t GetMemberEnum(eUIMember key) const { return GetMemberEnum(static_cast<int32_t>(key)); }
    bool HasMember(eUIMember key) const { return HasMember(static_cast<int32_t>(key)); }
    void OnChangedMember(eUIMember key, const SValue& value)
    {
        OnChangedMember(static_cast<int32_t>(key), value);
    }

    // Object values for the member bag.
    static SObject AsObject(const ElementPtr& element);
    static SObject AsObject(const std::shared_ptr<CGameObject>& wrapper);

    // --- properties ---
    virtual const std::string& Key() const { return m_Key; }
    virtual void Key(const std::string& value) { m_Key = value; }
    virtual bool IsRemoveWhenClick() const;
    virtual void IsRemoveWhenClick(bool value);
    virtual uint64_t Guid() const { return m_Guid; }
    virtual void Guid(uint64_t value) { m_Guid = value; }
    virtual std::string ScriptName() const;
    virtual void ScriptName(const std::string& value);
    // Whether the class's content is ready for creation to finish; a plain element is always ready.
    virtual bool isInitializeCheck() const { return true; }
    virtual bool IsInitialize() const;
    virtual void IsInitialize(bool value);
    virtual bool IsDestroy() const { return m_IsDestroy; }
    virtual void IsDestroy(bool value) { m_IsDestroy = value; }
    virtual Vector3 EulerAngles() const;
    virtual void EulerAngles(Vector3 value);
    virtual bool WaitCloseOfFrame() const { return m_waitCloseOfFramde; }
    virtual void WaitCloseOfFrame(bool value) { m_waitCloseOfFramde = value; }
    // The visibility in force once initialised; before, the one asked for.
    virtual bool Visible() const;
    virtual void Visible(bool value);
    virtual bool ExpectVisible() const { return m_ExpectVisible; }
    virtual void ExpectVisible(bool value) { m_ExpectVisible = value; }
    // Script coordinates: distances from the anchored side inwards; stored in scene orientation.
    virtual int32_t X() const;
    virtual void X(int32_t value);
    virtual int32_t Y() const;
    virtual void Y(int32_t value);
    virtual Quaternion Rotation() const;
    virtual void Rotation(Quaternion value);
    virtual Vector3 Scale() const;
    virtual void Scale(Vector3 value);
    virtual int32_t Width() const;
    virtual void Width(int32_t value);
    virtual int32_t Height() const;
    virtual void Height(int32_t value);
    virtual int32_t Depth() const;
    virtual void Depth(int32_t value);
    virtual eLayer Layer() const;
    virtual void Layer(eLayer value);
    virtual ElementPtr ParentElement() const;
    virtual void ParentElement(const ElementPtr& value);
    virtual std::shared_ptr<CGameObject> MainGo() const;
    virtual void MainGo(const std::shared_ptr<CGameObject>& value);
    virtual eCanvasGroup PanelGroup() const;
    virtual void PanelGroup(eCanvasGroup value);
    // World position of the main scene object; zero without one.
    virtual Vector3 Position() const;
    virtual UIAroundPivot Pivot() const;
    virtual void Pivot(UIAroundPivot value);
    virtual UIAnchor Anchor() const;
    virtual void Anchor(UIAnchor value);
    virtual float GroupAlpha() const;
    virtual void GroupAlpha(float value);
    virtual Platform::Engine::Color Color() const;
    virtual void Color(Platform::Engine::Color value);
    virtual bool IsRaycastTarget() const;
    virtual void IsRaycastTarget(bool value);
    virtual bool IsOutLine() const;
    virtual void IsOutLine(bool value);
    virtual float OutLine_Distance() const;
    virtual void OutLine_Distance(float value);
    virtual Platform::Engine::Color OutLine_Color() const;
    virtual void OutLine_Color(Platform::Engine::Color value);
    virtual bool IsShadow() const;
    virtual void IsShadow(bool value);
    virtual Vector2 Shadow_Distance() const;
    virtual void Shadow_Distance(Vector2 value);
    virtual Platform::Engine::Color Shadow_Color() const;
    virtual void Shadow_Color(Platform::Engine::Color value);

    int32_t Min_Depth() const;
    void Min_Depth(int32_t value);
    int32_t Max_Depth() const;
    void Max_Depth(int32_t value);
    bool Auto_Depth_Order() const;
    void Auto_Depth_Order(bool value);
    Vector2 PaddingHorizontal() const;
    void PaddingHorizontal(Vector2 value);
    Vector2 PaddingVertical() const;
    void PaddingVertical(Vector2 value);

    // --- lifecycle ---
    // Creates the class's scene objects.
    virtual void OnCreate(int32_t x, int32_t y, int32_t w, int32_t h);
    // Releases the children (last first), then this element. Idempotent.
    virtual void Release();
    // Releases when needed, destroys the children in list order, then this element's own parts.
    virtual void Destroy();
    virtual void OnRelease();
    virtual void OnDestroy();

    // --- tree ---
    virtual void AddChild(const ElementPtr& child);
    // Releases the child; it leaves the list in the next per-frame pass.
    virtual void RemoveChild(const ElementPtr& child);
    virtual void RemoveAllChilds();
    virtual void SetParent(const ElementPtr& parent, const std::shared_ptr<CGameObject>& parentGo);
    bool IsChild(const UIElement* child) const;
    // Released children not yet removed included.
    int32_t GetChildCount() const;
    // None outside [0, count) or for a released child.
    ElementPtr GetChild(int32_t index) const;
    // Direct children first (released ones skipped), then each child's subtree in list order.
    ElementPtr FindChild(const std::string& key, bool recursive) const;
    ElementPtr FindChildByPath(const std::string& path, char separator) const;
    // This element when it is a T, else the first T of the children's subtrees, depth first.
    template <class T> std::shared_ptr<T> FindChild();
    // Every T of the subtree in pre-order; the flag is passed down and selects nothing.
    template <class T> std::vector<std::shared_ptr<T>> FindAll(bool flag);
    virtual const SortedArray<ElementPtr>& Childrens() const { return m_Childrens; }

    // --- per frame and visibility ---
    virtual void Rebuild();
    // OnUpdate, then the children's; released children are destroyed afterwards.
    virtual void Update();
    virtual void OnUpdate();
    virtual void OnVisible(bool value);

    // --- geometry (need the main scene object) ---
    Vector3 GetLocalPoint(Vector3 point) const;
    Vector3 GetPointByScreenPoint(Vector3 screenPoint) const;
    Vector3 GetPointByWorldPoint(Vector3 worldPoint) const;

    // --- events to scripts (bodies in UIElementEvents.cpp) ---
    // The open tips as the tips control keeps them, front first; a click or drag closes them from the
    // front. Installed by the controls layer; none: no tips.
    class ITipsQueue
    {
    public:
        virtual ~ITipsQueue() = default;
        virtual std::size_t Count() const = 0;
        virtual ElementPtr Peek() const = 0;
        virtual void Dequeue() = 0;
        // Whether the element of the guid was added to the tip as one of its own children.
        virtual bool HasTipsChild(const UIElement& tip, uint64_t guid) const = 0;
    };
    static void SetTipsQueue(ITipsQueue* queue);

    // Attach or detach the trigger component of a control event (nothing for a released element).
    bool RegisterEvent(UCE evt);
    bool UnRegisterEvent(UCE evt);
    virtual void OnRegisterEvent(UCE evt, std::type_index triggerClass);
    virtual void OnUnRegisterEvent(UCE evt, std::type_index triggerClass);
    // A null key becomes the new component's instance id.
    void AddEventTrigger(UCE evt, std::type_index triggerClass, Platform::Engine::SceneObject* object,
                         const Boxed& key);
    void RemoveEventTrigger(UCE evt, std::type_index triggerClass, Platform::Engine::SceneObject* object,
                            const Boxed& key);
    void EnableEvent(Platform::Engine::SceneObject* object, UCE evt, bool enabled);
    virtual void OnEnableEventWithChild(UCE evt, bool enabled, bool withChild);
    virtual void OnEnableEvent(UCE evt, bool enabled);
    virtual bool OnCreateFinsh(const Boxed& value);
    virtual bool OnTweenCallBack(const Boxed& value);
    virtual void TweenEndFuc(const std::string& tweenKey);
    // The two entries: logic events raised by element classes, control events from the triggers.
    virtual void OnEvent(ULE evt, const Boxed& value);
    virtual void OnEvent(UCE evt, const Boxed& key, const Platform::Engine::BaseEventData* data);
    // (script name, function name) pairs per event, once each, in registration order.
    void RegisterScriptUIEvent(UCE evt, const std::string& scriptName, const std::string& functionName);
    void RegisterScriptUIEvent(ULE evt, const std::string& scriptName, const std::string& functionName);
    void UnRegisterScriptUIEvent(UCE evt, const std::string& scriptName, const std::string& functionName);
    void UnRegisterScriptUIEvent(ULE evt, const std::string& scriptName, const std::string& functionName);
    // Calls "<script>.<function>" (Key, guid text[, value]) for each registered pair.
    void NotifyScriptUIEvent(ULE evt, const Boxed& key, const Boxed& value);
    void NotifyScriptUIEvent(UCE evt, const Boxed& parameter);
    void NotifyScriptUIEvent(UCE evt);
    // The guid as decimal text; a malformed text raises the number parse error.
    void AddWhiteName(const std::string& guid);
    // Elements whose clicks do not close this one.
    const std::vector<uint64_t>& whiteList() const { return mWhiteList; }

protected:
    // Each class declares the handlers it implements under their handler names; the base declares
    // OnCreateFinsh and OnTweenCallBack. Run once at creation.
    virtual void CollectEventMethods();
    // Refuses (std::invalid_argument) a name that is not one of the handler names.
    void DeclareEventMethod(std::string_view name, EventMethod method);

private:
    void NotifyPairs(int32_t evt, const std::vector<Boxed>& args);
    void SwitchEventTriggers(bool enabled);
    void CloseTipsFor(uint64_t clicked);
    void CloseRemoveWhenClickFor(uint64_t clicked);
    static std::vector<uint64_t>& RemoveWhenClickList();
    std::vector<Platform::Engine::ObjectRef<BaseEventTrigger>> m_EventTriggers;

public:
    // --- end of events to scripts ---

    // --- class notifications ---
    virtual void Identity();
    virtual void OnLayerChange();
    virtual void OnSize(int32_t width, int32_t height);
    virtual void OnSetPosition(int32_t x, int32_t y);
    virtual void OnParentHasChanged(const ElementPtr& parent);
    virtual void OnDepthChanged();
    virtual void OnPivotChanged(UIAroundPivot pivot);
    virtual void OnResoureSprite(const std::string& name,
                                 const std::shared_ptr<Platform::Engine::Sprite>& sprite);
    virtual void OnResoure(const std::string& key, const EngineAsset& instance);
    virtual void OnResoure(const std::string& key,
                           const std::shared_ptr<Platform::Engine::Texture2D>& texture);
    virtual void InitializeCallBack();

    // Replays the stored outline (colour, then distance) through the change hook.
    void EnableOutLine();
    // Replays the stored shadow (colour, then distance) through the change hook.
    void EnableShadow();

    // Gives one hold of the sprite back when the element holds it.
    void UnLoadSprite(const std::string& name);

    // Guid of the element's red-point sprite (made by the controls layer); 0 when none.
    uint64_t RedPointGuid() const { return redPointGuid; }
    void RedPointGuid(uint64_t guid) { redPointGuid = guid; }

    // --- resources, user data, tweens and frame routines ---
    // The three shared materials' resource keys, read from the framework settings ("GrayMat",
    // "GrayFontMat", "RawMat") on the first read that finds 0.
    struct MatName
    {
        static uint64_t GrayMat();
        static void GrayMat(uint64_t value);
        static uint64_t GrayFontMat();
        static void GrayFontMat(uint64_t value);
        static uint64_t RawMat();
        static void RawMat(uint64_t value);
    };
    // Shared resources by key: instantiated once for all elements (null until the first load) and never
    // given back.
    static std::map<int32_t, EngineAsset>& staticRes();

    // Sprites arrive through OnLoadSprite, at once or later; each answer is one hold.
    bool LoadSprite(const std::string& name);
    void OnLoadSprite(const std::string& name,
                      const std::shared_ptr<Platform::Engine::Sprite>& sprite) override;
    // The key as decimal text; a malformed one raises Platform::Runtime::FormatException.
    bool LoadResoure(const std::string& key);
    // A key that is not a 32-bit integer is refused with a warning.
    bool LoadTex(const std::string& key);
    void OnLoadResoure(int32_t key, Asset& asset) override;
    bool IsStaticResKey(int32_t key) const override;
    // Gives back an instance this element holds (shared ones stay) and clears the reference; others are
    // left alone.
    void UnLoadResource(EngineAsset& object);
    // As UnLoadResource for a texture; anything else is refused with a warning.
    void UnLoadTex(EngineAsset& object);
    // The font row's resource key as decimal text; "" for an unknown font.
    virtual std::string GetFontResKey(const std::string& fontName) const;
    // A malformed key raises Platform::Runtime::FormatException.
    bool IsFontType(const std::string& key) const;

    void SetData(const std::string& key, const std::string& value);
    void SetData(const std::string& key, const char* value) { SetData(key, std::string(value)); }
    void SetData(const std::string& key, uint64_t value);
    void SetData(const std::string& key, int32_t value);
    void SetData(const std::string& key, uint16_t value);
    // "" for an absent key.
    std::string GetData(const std::string& key) const;

    // Plays the tween settings row `key`, or the one tween of `tweenText` when it is not empty, on the main
    // scene object one frame later; each tween's end reports TweenCallBack with `key`.
    void PlayTween(const std::string& key, const std::string& tweenText);
    // Switches off the main scene object's tween components that the row names.
    void StopTween(const std::string& key);
    // Null without a main scene object.
    GUIScaleTween* DOScale(std::optional<Vector3> from, Vector3 to, float duration);
    GUIPostionTween* DOLocalMove(std::optional<Vector3> from, Vector3 to, float duration);
    GUIRotationTween* DOLocalRotate(std::optional<Vector3> from, Vector3 to, float duration);
    GUIGroupAlphaTween* DOGroupAlpha(std::optional<float> from, float to, float duration);
    // Runs the routine on the application's routine host and keeps its handle in a free slot (a slot of
    // an ended routine counts as free); the handle is empty without a host.
    Platform::RoutineHandle StartCoroutine(Platform::Routine routine);
    // Stops the routine when it still runs and frees its slot; an unknown handle does nothing.
    void StopCoroutine(const Platform::RoutineHandle& handle);
    // --- end of resources, user data, tweens and frame routines ---

protected:
    bool OnSetMember(int32_t key, SValue& value) override;
    void OnChangedMember(int32_t key, const SValue& value) override;

    // A layer canvas sets its children's parent and depth range without listing them.
    virtual bool ListsAddedChildren() const { return true; }
    // The last-but-one step of destruction: a window unregisters from the GUI module here.
    virtual void OnUnregisterWindow() {}

    bool m_IsInitialize = false;
    uint64_t redPointGuid = 0;
    bool m_IsVisable = true;
    bool m_ExpectVisible = true;
    bool m_waitCloseOfFramde = false;
    bool m_IsDestroy = false;
    std::string m_Key;
    uint64_t m_Guid = 0;
    SortedArray<ElementPtr> m_Childrens;
    std::vector<ElementPtr> m_WillDeletedChilds;
    std::vector<CoroutineSlot> cur_CoroutineList;
    std::vector<std::string> m_SpriteNames;
    std::set<std::string> m_SpriteLoadErrorNames;
    // Engine instance id -> resource key.
    Platform::Runtime::OrderedDictionary<int32_t, int32_t> m_ResoureNames;
    std::unordered_map<std::string, std::string> m_UserData;
    std::unordered_map<std::string, EventMethod> m_EventMethods;
    std::unordered_map<int32_t, std::vector<ScriptFunction>> m_ScriptUIEvents;
    std::vector<uint64_t> mWhiteList;
    std::function<void(bool)> m_EventTriggerSwitch;

private:
    struct State;
    static State& Shared();
    static void ResetShared(State& state);

    // This element and its subtree in pre-order, children in list order, each element once; the visit
    // answers false to stop.
    void WalkPreOrder(const std::function<bool(UIElement&)>& visit);
    // Not recursive: the subtree below this element in the order the recursive form would visit it.
    std::vector<ElementPtr> ReleaseOrder() const;
    std::vector<ElementPtr> DestroyOrder() const;
    void ReleaseOwnParts();
    void DestroyOwnParts();
    uint64_t NewGuid() const;
    void ApplyOutline(int32_t key, const SValue& value);
    void ApplyShadow(int32_t key, const SValue& value);
    // Breaks the links that keep elements alive, without hooks (class-wide reset).
    void Forget();

    // Set on a node while an outer walk runs its Release or Destroy: its subtree is done already.
    bool m_InReleaseWalk = false;
    bool m_InDestroyWalk = false;
};

template <class T> std::shared_ptr<T> UIElement::FindChild()
{
    std::shared_ptr<T> found;
    WalkPreOrder(
        [&found](UIElement& element)
        {
            if (auto* typed = dynamic_cast<T*>(&element))
            {
                found = std::shared_ptr<T>(element.shared_from_this(), typed);
                return false;
            }
            return true;
        });
    return found;
}

template <class T> std::vector<std::shared_ptr<T>> UIElement::FindAll(bool /*flag*/)
{
    std::vector<std::shared_ptr<T>> found;
    WalkPreOrder(
        [&found](UIElement& element)
        {
            if (auto* typed = dynamic_cast<T*>(&element))
            {
                found.push_back(std::shared_ptr<T>(element.shared_from_this(), typed));
            }
            return true;
        });
    return found;
}

} // namespace CorvaFramework
