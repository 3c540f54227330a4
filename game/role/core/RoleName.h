#pragma once
// The name plate element: the name and title texts at the role's feet, the head marks, chat bubbles and
// signs. Every change is queued as a pooled record and applied in the plate's frame update under a
// budget that all plates of non-fight roles share, so a crowded scene never builds hundreds of texts in
// one frame.

#include "game/role/base/RoleNameManager.h"
#include "game/role/base/RoleNamePlacement.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleElement.h"
#include "platform/engine/Routine.h"
#include "platform/engine/math/Color.h"
#include "platform/engine/math/Color32.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/runtime/ReceiverWatch.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CorvaFramework
{
class Asset;
class CGameObject;
class CanvasRef;
class GameObjectPool;
class GUIRichText;
class UIElement;
} // namespace CorvaFramework

namespace Platform::Engine
{
class SceneObject;
class Shadow;
class Text;
class Transform;
} // namespace Platform::Engine

namespace CorvaGame
{

// What the plates need of the stall manager, which is built on the roles: the sub-state of a role's stall
// (0 ordinary, 1 clicked before, 2 in the special-focus list) and a click on a role's stall sign. The
// stall's registration installs both; without them every stall is ordinary and a click does nothing. Class-wide; reset with the
// class-wide state.
struct RoleNameStallHooks
{
    std::function<int32_t(uint64_t roleId)> GetStallSubState;
    std::function<void(uint64_t roleId)> OnStallClick;

    static RoleNameStallHooks& Current();
};

// What all plates share: the per-frame budget, the shared canvases and pools.
// Class-wide; tests reset it with the class-wide state.
struct RoleNamePlates
{
    int64_t frameId = 0;
    int roleNameInvokeCnt = 0;
    // Warm-up of the name-object pool: one take and give-back per quiet frame until it passes 99.
    int rolenamepoolCnt = 10;
    // Name text objects, made once and kept across scene loads.
    std::shared_ptr<CorvaFramework::GameObjectPool> namePool;
    // Spare in-fight blocks of cleared plates, at most MaxFightName.
    static constexpr size_t MaxFightName = 25;
    std::vector<std::shared_ptr<CorvaFramework::UIElement>> InfightNamePool2;
    std::shared_ptr<CorvaFramework::CanvasRef> m_Canvas;
    std::map<TopName, std::shared_ptr<CorvaFramework::CanvasRef>> m_TopCanvas;
    // A missing font row or resource module is logged once a run, since every name change asks again.
    bool fontRowLogged = false;
    bool fontModuleLogged = false;
    // The setting rows found missing or not numbers, one bit each, so each is logged once a run.
    uint8_t missingSettingsLogged = 0;
    // The plate parts' parents (the plates' canvases, one per item type and the names' own).
    PlateParentInverse parents{1 + static_cast<size_t>(TopName::Total) - static_cast<size_t>(TopName::Start)};

    static RoleNamePlates& Current();
    // Destroys the spare in-fight blocks; the role manager calls it when it is released, as blocks kept to
    // the end of the process would hold their GUI objects past the engine.
    static void ReleaseSpares();
};

// The fields all plates share (the budget, the pools, the canvases, the spare in-fight blocks) live in
// RoleNamePlates; the colour tables (NameColor, colors and the link colours by grade) and the stall sign
// sprites are constants of RoleNameColors.cpp and RoleNameItems.cpp.
class RoleName : public RoleElement
{
public:
    using Vector3 = Platform::Engine::Vector3;
    using Color = Platform::Engine::Color;

    // Records that plates of non-fight roles may apply in one frame, all plates together.
    static constexpr int roleNameInvokeLimitCnt = 10;
    static constexpr float HeightDistance = 0.6f;
    static constexpr int fontScale = 2;
    // Widest text of a chat bubble, in units of its font size.
    static constexpr int ChatWidthFactor = 8;
    // Tallest text of a chat bubble, in lines of its font size: another player's line of many breaks
    // would otherwise raise a bubble over the screen of everyone near. Four lines of about eight
    // characters are what can be read in the seconds a bubble shows; the chat window shows the whole
    // line.
    static constexpr int ChatMaxLines = 4;
    // Room of a line beyond its font size.
    static constexpr int ChatLinePadding = 6;

    RoleName();

    void OnInternalMessage(eRoleEleInternalMessage id, const std::string& data) override;
    void OnInitialization() override;
    void OnClear() override;
    void OnUpdate() override;
    void OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf& protocol) override;
    void OnNpcAppear(const NetworkProtocol::NPCAppearNtf& protocol) override;
    void OnRoleAppNtf(const NetworkProtocol::RoleAppNtf& protocol) override;

    // Deferred setters: each queues one record.
    void SetTitleId(uint16_t id, const std::string& titleName);
    void SetChat(const std::string& value);
    void SetTop(TopName type, const std::string& value, const std::string& colorStr);
    void SetName(const std::string& name);
    void SetNameColorByPkValue(int32_t pkValue);
    void SetNameColorByFightType(int32_t fighterType);
    void SetNameColorByRoleType(eRoleType roleType);
    void SetVisible(bool IsShow);
    void SetTitleName(const std::string& titleName, uint32_t colorIndex);
    void ShowBuffFlag(uint16_t BuffID);
    void CacheDataInit();
    // The in-fight block's HP bar, its visibility and its tip (RoleNameInFight.cpp applies them).
    void SetBloodVisible(bool canSee);
    void ShowHp(int32_t currentHp, int32_t MaxHp);
    void ShowTipsInfo(eTipsType type);
    // The block's command banner, skill-name banner and floating numbers (RoleNameFloating.cpp).
    void ShowCommand(const std::string& command);
    void ShowSkillName(const std::string& skillName);
    void FlyText(const std::string& value, eFlyText type);
    // The row the next floating number takes (0: none showing) and each kind's numbers still showing.
    int32_t CurrentFlyTextIndex() const { return m_CurrentIndex; }
    int32_t FlyTextCount(eFlyText type) const;
    // The floating numbers' setting rows as the plate read them when it was made: seconds over which a
    // number's digits appear, seconds a number stays, its scale and its digit spacing.
    struct FlyTextSettings
    {
        float interval = 0.0f;
        float continueTime = 0.0f;
        float numSizeScale = 0.0f;
        int32_t spaceBetween = 0;
    };
    const FlyTextSettings& FlyTextSetting() const { return m_FlyTextSettings; }

    // The nickname, title id and title name last given to the setters (applied or still queued).
    const std::string& ShownName() const { return m_GivenName; }
    uint16_t ShownTitleId() const { return m_GivenTitleId; }
    const std::string& ShownTitleName() const { return m_GivenTitleName; }

    // Colours and texts (RoleNameColors.cpp).
    static Color GetNameColor(int32_t pkValue);
    static Color HexToColor(const std::string& hex);
    static int32_t GetItemType(const std::string& link);
    // The colour of a title colour index: 1..5 the title colours, above them the first PK colour; none
    // for 0, which reads the title row.
    static bool TitleColor(uint32_t index, Color& color);
    // A colour text of the tables (white when empty, "r,g,b[,a]" bytes, else the colour serializer's
    // form); a byte part that is not a number is logged and reads white.
    static Color StringToColor(const std::string& text);
    // A player's name or title made inert for the rich-text mark-up.
    static std::string EscapeRichText(const std::string& text);

    // Colours the grade links of a chat text.
    static void SetUrlColor(const std::shared_ptr<CorvaFramework::GUIRichText>& text);

    // Layout terms (RoleNameItems.cpp).
    float CAM_DIS() const;
    float CAM_SIZE() const;
    float PlateScale() const;
    static float GetOffY(float offZ);
    static Vector3 GetPositionByModel(Vector3 localPosition);
    static std::string GetTimeString(int64_t seconds);
    static int32_t GetOffsetYByModelHeight(float offsetY) { return static_cast<int32_t>(offsetY * 100.0f); }
    // A chat bubble's text width and height and the bubble's own size, from the text's preferred size;
    // the text is at most ChatWidthFactor font sizes wide and ChatMaxLines lines tall.
    struct ChatSize
    {
        float textWidth = 0.0f;
        float textHeight = 0.0f;
        Platform::Engine::Vector2 bubble;
    };
    static ChatSize ChatBubbleSize(float preferredWidth, float preferredHeight, int fontSize);
    // The order of two chat slots of this plate, below 0 when left comes first, 0 when equal: slots with
    // a bubble first, higher group alpha first. After sorting, the slot at index 2 takes the next chat.
    int sort(TopName left, TopName right) const;
    // The element's main scene object; null when it has none.
    static std::shared_ptr<CorvaFramework::CGameObject>
    GetMainGo(const std::shared_ptr<CorvaFramework::UIElement>& element);

    void OnPosChanged(Vector3 oldPos, Vector3 newPos);
    // Asks for what a walk step's placement of the plate reads first (the name object's life and
    // transform), ahead of it.
    void PrefetchPlate() const
    {
        if (m_NamePlace.transform != nullptr)
        {
            __builtin_prefetch(m_NamePlace.life.token.get());
            __builtin_prefetch(m_NamePlace.transform);
        }
    }
    // The in-fight block sits this far above the plate anchor.
    void SetTopUIHeightInFight(float height, float x, float z);
    const Vector3& InFightOffset() const { return m_InFightOffset; }

    // In-fight blocks (RoleNameInFight.cpp): a spare one when there is one, else a new one keyed `key`;
    // a block handed back is kept as a spare while fewer than MaxFightName wait, else destroyed.
    std::shared_ptr<CorvaFramework::UIElement> GetInfightName(const std::string& key) const;
    static void RemoveInfightName(const std::shared_ptr<CorvaFramework::UIElement>& block);
    void OnAttributeChange(RoleAttribute::role_attr attr, uint64_t guid, int32_t oldValue, int32_t newValue);

    bool IsInit() const { return isInit; }
    bool HasTitle() const { return hasTitle; }
    size_t QueuedCount() const { return nameDataQueue.size(); }
    const std::shared_ptr<CorvaFramework::CGameObject>& NameObject() const { return m_RoleName; }
    const std::shared_ptr<CorvaFramework::CGameObject>& TitleObject() const { return m_TitleName; }
    const std::shared_ptr<CorvaFramework::GUIRichText>& TitleElement() const { return m_TitleNameUI; }
    const std::vector<TopName>& ChatSlots() const { return posSortList; }
    // The item's object; null before its first non-empty value.
    std::shared_ptr<CorvaFramework::CGameObject> TopObject(TopName type) const;
    // The team-leader mark's object: reading it before the mark exists throws std::out_of_range; writing
    // replaces or adds it.
    const std::shared_ptr<CorvaFramework::CGameObject>& m_TeamName() const
    {
        return topName.at(TopName::Team);
    }
    void m_TeamName(std::shared_ptr<CorvaFramework::CGameObject> object)
    {
        topName[TopName::Team] = std::move(object);
    }
    std::shared_ptr<CorvaFramework::UIElement> TopElement(TopName type) const;
    static constexpr const char* chatTextKey = "chatTextKey";
    static constexpr const char* chatSpKey = "chatSpKey";
    static constexpr float chatOff = -1.0f;
    const std::string& CountDownTimerKey() const { return m_CountDownTimerKey; }

    // Applies one record now; what the frame update does with each record it takes.
    void SetData(const RoleNameData& data);

private:
    void CacheData(std::shared_ptr<RoleNameData> data);
    std::shared_ptr<RoleNameData> NewRecord(RoleNameDataType type);
    void Init();
    void BuildNameObject(const std::string& nick);
    void BuildTitle(const std::string& titleName);
    void StyleShadow(Platform::Engine::Shadow& shadow) const;
    void PlaceText(const std::shared_ptr<CorvaFramework::CGameObject>& object);
    void QueueAppearMarks();
    void PlayerAppearSteps();
    bool IsFightActor() const;
    bool LimitVisible() const;
    bool Visible() const;
    Vector3 ModelPosition() const;

    void SetNameImmediate(const std::string& name);
    // Asks the resource module for the font of the font row "system"; the name text takes it on arrival.
    void LoadNameFont();
    void OnNameFontLoaded(const CorvaFramework::Asset& asset);
    void SetNameColorByRoleTypeImmediate(eRoleType roleType);
    void SetNameColorByPkValueImmediate(int32_t pkValue);
    void SetNameColorByFightTypeImmediate(int32_t fighterType);
    void SetTitleIdImmediate(uint16_t id, const std::string& titleName);
    void SetTitleNameImmediate(const std::string& titleName, uint32_t colorIndex);
    void SetVisibleImmediate(bool show);
    void SetNameColor(Color color);
    void AddTop(TopName type);
    void SetTopImmediate(TopName type, const std::string& value, const std::string& colorStr);
    void SetChatImmediate(const std::string& value);
    std::optional<float> ChatAlpha(TopName slot) const;
    static float HalfHeight(const CorvaFramework::CGameObject& object);
    // The item's object when the layout places the item: it exists, its object is active or its element
    // still waits for its resources, and its element is visible; else null.
    CorvaFramework::CGameObject* PlacedObject(TopName type) const;
    // The same for the item's held object `object`.
    CorvaFramework::CGameObject* PlacedObject(TopName type, CorvaFramework::CGameObject* object) const;
    // The item's object when both it and its element exist, else null.
    CorvaFramework::CGameObject* ItemObject(TopName type) const;
    // Releases and destroys the item's element (the in-fight block goes back to the spares).
    void RemoveTop(TopName type);
    std::shared_ptr<CorvaFramework::UIElement> MakeHeadItem(const std::string& key) const;
    std::shared_ptr<CorvaFramework::UIElement> MakeChatBubble(const std::string& key) const;
    std::shared_ptr<CorvaFramework::UIElement> MakeStallSign(const std::string& key) const;
    std::shared_ptr<CorvaFramework::UIElement> MakeCountDownSign(const std::string& key) const;
    void PrepareStallCanvas() const;
    void SetHeadItem(CorvaFramework::UIElement& element, const std::string& value);
    void SetChatBubble(CorvaFramework::UIElement& bubble, const std::string& value);
    void SetCountDown(CorvaFramework::UIElement& sign, const std::string& value);
    void OnCountDownTick(const std::string& key);
    void ShowCountDownText();
    void SetStall(CorvaFramework::UIElement& sign, const std::string& value);
    std::shared_ptr<CorvaFramework::UIElement> MakeInfightBlock(const std::string& key) const;
    // Hides what a block may still show from its last fight; the critical mark only when asked.
    void ResetInfightBlock(CorvaFramework::UIElement& block, bool critical) const;
    void SetBloodVisibleImmediate(bool canSee);
    void ShowHpImmediate(int32_t currentHp, int32_t MaxHp);
    void ShowTipsInfoImmediate(eTipsType type, bool openState);
    // The in-fight block's child of that key; null before the block is there.
    std::shared_ptr<CorvaFramework::UIElement> InfightChild(const char* key) const;
    void ShowCommandImmediate(const std::string& command);
    void ShowSkillNameImmediate(const std::string& skillName);
    void ShowBuffFlagImmediate(uint16_t BuffID);
    void FlyTextImmediate(const std::string& value, eFlyText type);
    // Floating-number routines on the shared routine host; each ends once the plate is cleared.
    Platform::Routine ShowFlyText(std::weak_ptr<bool> life, std::string value, int32_t style,
                                  std::string group, int32_t row);
    Platform::Routine StartFlyText(std::weak_ptr<bool> life, std::string value, int32_t style,
                                   std::string group, int32_t row);
    Platform::Routine DestroyFlyText(std::weak_ptr<bool> life, std::weak_ptr<CorvaFramework::UIElement> group,
                                     float seconds, int32_t style);
    static Platform::Routine DelayToSetVisiable(std::weak_ptr<bool> life,
                                                std::weak_ptr<CorvaFramework::UIElement> element,
                                                bool visible, float seconds);
    void ResetFlytextIndex(int32_t style);
    // The counter of a style's digit group; null for other styles.
    static int32_t RoleName::*FlyTextCounter(int32_t style);
    // Hides `element` after `seconds`, replacing the hide that `handle` still waits on.
    void HideLater(const std::shared_ptr<CorvaFramework::UIElement>& element, Platform::RoutineHandle& handle,
                   float seconds);
    static void StopRoutine(Platform::RoutineHandle& handle);
    // What the plate's routines hold weakly; it goes when the plate is cleared.
    std::weak_ptr<bool> RoutineLife();
    // Stops every floating-number and hide routine; their routines end at once.
    void StopFlyTextRoutines();

    int32_t m_fighterType = -1;
    std::vector<TopName> posSortList;
    bool hasTitle = false;
    bool isInit = false;
    bool m_LoggedBuilt = false;
    std::shared_ptr<CorvaFramework::CGameObject> m_RoleName;
    // The name object's transform as resolved from m_RoleName, kept while the scene object it came from
    // lives: a walk places the plate every frame, when the wrapper is rarely in cache. Cleared whenever
    // m_RoleName is made or let go.
    // The object's life is kept as its watch, whose token is asked for ahead of the walk step
    // (PrefetchPlate).
    struct NamePlace
    {
        Platform::Runtime::ReceiverWatch life;
        Platform::Engine::Transform* transform = nullptr; // none until resolved
    };
    NamePlace m_NamePlace;
    // m_RoleName's transform (m_RoleName->GetTransform()); m_RoleName is not null.
    Platform::Engine::Transform* NamePlateTransform();
    // Read with the place by every walk step.
    Vector3 shadowOff{0.0f, 0.155f, -0.27f};
    Vector3 titleOff{0.0f, -0.35f, 0.0f};
    std::shared_ptr<CorvaFramework::GUIRichText> m_TitleNameUI;
    std::shared_ptr<CorvaFramework::CGameObject> m_TitleName;
    // Each created item's element and its main object; a chat bubble holds its text as the child
    // chatTextKey and its tail as chatSpKey.
    std::map<TopName, std::shared_ptr<CorvaFramework::UIElement>> topNameUI;
    std::map<TopName, std::shared_ptr<CorvaFramework::CGameObject>> topName;
    std::deque<std::shared_ptr<RoleNameData>> nameDataQueue;
    bool m_PosListening = false;

    Platform::Engine::Vector2 effectDistance{2.0f, -2.0f};
    int32_t effectColor = 3;
    Vector3 teamOff{0.0f, 2.0f, 0.0f};
    Vector3 countDownOff{0.0f, 1.9f, 0.0f};
    Vector3 m_stallOffset{0.0f, 2.2f, 0.0f};
    Vector3 m_InFightOffset{0.0f, 2.0f, 0.0f};
    int32_t CountDownColorId = 5;
    int32_t MyselfCountDownColorId = 6;
    std::string m_CountDownTimerKey;
    int64_t m_CountDownSeconds = 0;

    // Floating numbers: the counters per digit group, the row index and the running hide routines, keyed
    // by plain style. m_FlyTextLife lives while the plate does; routines hold it weakly.
    int32_t damageNumber = 0;
    int32_t cureNumber = 0;
    int32_t magicNumber = 0;
    int32_t m_CurrentIndex = 0;
    FlyTextSettings m_FlyTextSettings;
    std::shared_ptr<bool> m_FlyTextLife;
    Platform::RoutineHandle m_CriticalSpCoroutine;
    std::map<int32_t, Platform::RoutineHandle> m_FlyTextParentCoroutines;
    Platform::RoutineHandle m_SkillNameHide;
    Platform::RoutineHandle m_TipsHide;

    // Lives exactly as long as the plate: a font that arrives after the plate is gone finds it expired.
    std::shared_ptr<bool> m_FontLife = std::make_shared<bool>(true);

    std::string m_GivenName;
    uint16_t m_GivenTitleId = 0;
    std::string m_GivenTitleName;
};

} // namespace CorvaGame
