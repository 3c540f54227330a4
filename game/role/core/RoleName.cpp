/*
 * Builds and updates the name plate over a role: name, title, marks above the head and their
 * colours. Setters do no scene work themselves. They queue a record, and OnUpdate later passes it
 * through SetData to the matching Immediate method, within a per-frame budget shared by the
 * plates; fight actors skip that budget. An Init record must be applied before names, colours or
 * visibility take effect, since those methods return while isInit is false. The canvases, name
 * pool, budget and logged flags live in RoleNamePlates, so OnInitialization takes canvas
 * references that OnClear gives back.
 */
#include "game/role/core/RoleName.h"

#include "framework/base/ClassStatic.h"
#include "framework/gui/CanvasRef.h"
#include "framework/gui/GUIRichText.h"
#include "framework/gui/GUISpriteManager.h"
#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "framework/model/CGameObject.h"
#include "framework/resource/Asset.h"
#include "framework/resource/GameObjectPool.h"
#include "framework/resource/ResourceModule.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Font.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shadow.h"
#include "platform/engine/Text.h"
#include "platform/engine/TextGenerator.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/runtime/NumberText.h"
#include "tables/presentation.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tables/world.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace CorvaGame
{
namespace
{

using CorvaFramework::CanvasRef;
using CorvaFramework::CDebug;
using CorvaFramework::CGameObject;
using Platform::Engine::Shadow;
using Platform::Engine::Text;

constexpr int kRoleLayer = 20;
// The plates warm the shared name pool one copy a frame until it has made this many.
constexpr int kNamePoolWarmCopies = 100;

// A setting row the plates read; a missing or unreadable row reads 0 and is logged once a run (bit
// `bit` of the logged rows), since every plate made reads it again.
float SettingRow(const char* key, uint8_t bit)
{
    const auto row = GameGlobalConfigDataPool::Instance().Get(key);
    float value = 0.0f;
    // The null test comes first, so TryParse sees a value only when the row exists. Both failures
    // end in the same 0 and share one log bit.
    if (row == nullptr || !Platform::Runtime::TryParse(row->Value, value))
    {
        uint8_t& logged = RoleNamePlates::Current().missingSettingsLogged;
        if ((logged & bit) == 0)
        {
            logged |= bit;
            CDebug::Log("RoleName: setting row {0} is missing or not a number; 0 is used", std::string(key));
        }
        return 0.0f;
    }
    return value;
}

RoleName::FlyTextSettings ReadSettings()
{
    RoleName::FlyTextSettings settings;
    // Rows 24 and 25 are divided by 1000, so a row holding 1500 gives 1.5. Each row has its own
    // bit (1, 2, 4, 8) in one shared byte; a new row needs an unused bit, or its missing value
    // would go unlogged after the other's.
    settings.interval = SettingRow("24", 1) / 1000.0f;
    settings.continueTime = SettingRow("25", 2) / 1000.0f;
    settings.numSizeScale = SettingRow("NumSizeScale", 4);
    // The cast drops the fraction: a row of 12.9 gives 12.
    settings.spaceBetween = static_cast<int32_t>(SettingRow("SpaceBetween", 8));
    return settings;
}

void EnableCanvas(const std::shared_ptr<CanvasRef>& canvas, bool enabled)
{
    // Any link of the chain may be missing, and then the call does nothing. Only the Canvas
    // component is switched; the active state of the object and its children is not touched.
    if (canvas != nullptr && canvas->Canvas() != nullptr && canvas->Canvas()->Go() != nullptr)
    {
        if (auto* component = canvas->Canvas()->Go()->GetComponent<Platform::Engine::Canvas>())
        {
            component->SetEnabled(enabled);
        }
    }
}

// One reference less; the handle's own reference left alone switches the canvas off.
void ReleaseCanvas(const std::shared_ptr<CanvasRef>& canvas)
{
    if (canvas == nullptr)
    {
        return;
    }
    canvas->Release();
    // With two plates the count is 3: the handle's own reference plus one for each plate. The
    // first release leaves 2 and the canvas stays on; the second leaves 1 and switches it off.
    if (canvas->RefCount() == 1)
    {
        EnableCanvas(canvas, false);
    }
}

void MakeNamePool(RoleNamePlates& plates)
{
    // Every plate calls this on initialization, but only the first one finds no pool and builds
    // it.
    if (plates.namePool != nullptr)
    {
        return;
    }
    Platform::Engine::SceneObject* root = Platform::Engine::SceneObject::Create("RoleNamePool");
    // The root outlives scene loads, and the template is parented to it, so the shared pool stays
    // usable when the scene changes.
    Platform::Engine::Object::DontDestroyOnLoad(root);
    // The template stays bare: the text and shadow are added to each copy when it is taken, since the
    // engine copies only whitelisted components.
    Platform::Engine::SceneObject* prefab = Platform::Engine::SceneObject::Create("RoleNamePoolIns");
    prefab->AddRectTransform();
    prefab->GetTransform().SetParent(&root->GetTransform());
    prefab->SetActive(false);
    plates.namePool =
        std::make_shared<CorvaFramework::GameObjectPool>(prefab, 10, &root->GetTransform(), 100);
}

// The angle depends on whether a fight is running at the moment of the call. A plate takes the new
// angle only when PlaceText runs again.
float Tilt()
{
    return static_cast<float>(FightState::IsFighting() ? SceneDefine::FIGHT_ORIROT_X : SceneDefine::ORIROT_X);
}

} // namespace

RoleNameStallHooks& RoleNameStallHooks::Current()
{
    return CorvaFramework::ClassStatic<RoleNameStallHooks>();
}

// All plates work on this one instance, so the frame budget, the warm count and the logged flags
// are totals over the plates, not values of a single one.
RoleNamePlates& RoleNamePlates::Current()
{
    return CorvaFramework::ClassStatic<RoleNamePlates>();
}

RoleName::RoleName()
{
    SetUpdateMode(UpdateType::Normal);
    SetIntervalUpdateTime(10.0f);
    SetIntervalUpdateFrame(1);
    m_FlyTextSettings = ReadSettings();
}

// ---- life cycle -------------------------------------------------------------------------------------

void RoleName::OnInitialization()
{
    m_fighterType = -1;
    isInit = false;
    MakeNamePool(RoleNamePlates::Current());
    Subscribe({eRoleEleInternalMessage::RoleVisible, eRoleEleInternalMessage::ModelLoadCompleted});
    if (posSortList.empty())
    {
        posSortList = {TopName::Chat1, TopName::Chat2, TopName::Chat3};
    }
    RoleNamePlates& plates = RoleNamePlates::Current();
    // The first plate creates the handle and later ones share it. The AddRef below is this plate's
    // own reference, which OnClear must give back for the canvas to be switched off after the last
    // plate.
    if (plates.m_Canvas == nullptr)
    {
        plates.m_Canvas = std::make_shared<CanvasRef>();
    }
    plates.m_Canvas->AddRef();
    EnableCanvas(plates.m_Canvas, true);
    for (int32_t i = static_cast<int32_t>(TopName::Start); i < static_cast<int32_t>(TopName::Total); ++i)
    {
        const auto type = static_cast<TopName>(i);
        // The index operator adds an empty handle for a type not seen before, and the null test
        // then fills it. Later plates find the same handle and only add a reference.
        auto& canvas = plates.m_TopCanvas[type];
        if (canvas == nullptr)
        {
            canvas = std::make_shared<CanvasRef>();
            if (canvas->Canvas() != nullptr && canvas->Canvas()->Go() != nullptr)
            {
                canvas->Canvas()->Go()->SetName(std::string("RoleNameCanvas") + TopNameText(type));
            }
        }
        canvas->AddRef();
        EnableCanvas(canvas, true);
    }
    SetUpdateMode(UpdateType::Normal);
    // A role that may not be shown yet queues nothing here. Its Init record comes later, from the
    // RoleLimitVisible message handled in OnInternalMessage.
    if (LimitVisible())
    {
        CacheDataInit();
    }
    Subscribe({eRoleEleInternalMessage::RoleLimitVisible});
}

void RoleName::OnClear()
{
    // Records still waiting are handed to Delete, as applied ones are in OnUpdate, so none of them
    // reaches a plate that has been cleared.
    for (auto& record : nameDataQueue)
    {
        RoleNameData::Delete(std::move(record));
    }
    nameDataQueue.clear();
    SetUpdateMode(UpdateType::Not);
    Unsubscribe({eRoleEleInternalMessage::RoleVisible, eRoleEleInternalMessage::ModelLoadCompleted});
    if (Host() != nullptr)
    {
        if (RoleAttribute* attribute = Host()->Attribute())
        {
            // The attribute and the model hold callbacks bound to this plate. They are taken off
            // while the host can still be reached, or a later change would call into a cleared
            // plate.
            attribute->UnRegisterNotify(RoleAttribute::role_attr::role_stall, this,
                                        &RoleName::OnAttributeChange);
            attribute->UnRegisterNotify(RoleAttribute::role_attr::role_pk, this,
                                        &RoleName::OnAttributeChange);
        }
        // The flag records whether Init registered the position callback, so removal runs only
        // after a registration. It is reset even if the model is gone, which lets the next Init
        // register again.
        if (m_PosListening)
        {
            if (RoleModel* model = Host()->Model())
            {
                model->DelMonitorLocalPosition(this, &RoleName::OnPosChanged);
            }
            m_PosListening = false;
        }
    }
    hasTitle = false;
    posSortList.clear();
    RoleNamePlates& plates = RoleNamePlates::Current();
    if (m_RoleName != nullptr)
    {
        ReleaseCanvas(plates.m_Canvas);
        for (auto& [type, canvas] : plates.m_TopCanvas)
        {
            ReleaseCanvas(canvas);
            RemoveTop(type);
        }
        // BuildNameObject adds both components right after it creates the object, so they are used
        // here without a null test. They are switched off before the object goes back to the pool,
        // and BuildNameObject switches them on again for the next plate.
        m_RoleName->GetComponent<Text>()->SetEnabled(false);
        m_RoleName->GetComponent<Shadow>()->SetEnabled(false);
        if (plates.namePool != nullptr && m_RoleName->Go() != nullptr)
        {
            // The pool takes the scene object back for reuse, so the wrapper is then destroyed
            // with false. Without a pool to take it, the plain Destroy below is used instead.
            plates.namePool->Recovery(m_RoleName->Go());
            m_RoleName->Destroy(false);
        }
        else
        {
            m_RoleName->Destroy();
        }
        m_RoleName.reset();
        m_NamePlace = {};
        // m_TitleName is the main object of m_TitleNameUI, so it is switched off and let go before
        // the rich text that made it is released.
        if (m_TitleName != nullptr)
        {
            if (Text* text = m_TitleNameUI != nullptr ? m_TitleNameUI->Label() : nullptr)
            {
                text->SetEnabled(false);
            }
            if (Shadow* shadow = m_TitleName->GetComponent<Shadow>())
            {
                shadow->SetEnabled(false);
            }
            m_TitleName.reset();
        }
        if (m_TitleNameUI != nullptr)
        {
            m_TitleNameUI->Release();
            m_TitleNameUI->Destroy();
            m_TitleNameUI.reset();
        }
    }
    else
    {
        // Never built: the plate keeps only its stall canvas reference and perhaps its stall sign.
        const auto stall = plates.m_TopCanvas.find(TopName::Stall);
        // The lookup uses find, so clearing a plate never adds an empty canvas entry to the shared
        // map.
        if (stall != plates.m_TopCanvas.end())
        {
            ReleaseCanvas(stall->second);
            // A hidden sign goes too: nothing would release it after this plate.
            if (const auto sign = TopElement(TopName::Stall))
            {
                sign->Visible(false);
                RemoveTop(TopName::Stall);
            }
        }
    }
    if (!m_CountDownTimerKey.empty())
    {
        if (CorvaFramework::FrameTimerModule* timer = CorvaFramework::Modules::FrameTimer())
        {
            timer->DelTimer(m_CountDownTimerKey);
        }
        m_CountDownTimerKey.clear();
    }
    StopFlyTextRoutines();
    Unsubscribe({eRoleEleInternalMessage::RoleLimitVisible});
}

// ---- queue and budget -------------------------------------------------------------------------------

std::shared_ptr<RoleNameData> RoleName::NewRecord(RoleNameDataType type)
{
    // Only the type is set here. Each setter fills just the fields that the SetData case of that
    // type reads.
    auto record = RoleNameData::Create();
    record->type = type;
    return record;
}

void RoleName::CacheData(std::shared_ptr<RoleNameData> data)
{
    if (IsDestroy())
    {
        RoleNameData::Delete(std::move(data));
        return;
    }
    // Records for a role that may not be shown are dropped, not kept for later, which is why Init
    // reads the nickname, title and marks afresh from the role's data. Dance and Stall marks are
    // the exception: they stay queued until the role may be shown, or are applied at once for a
    // fight actor.
    const bool kept = data->type == RoleNameDataType::Top &&
                      (data->topName == TopName::Dance || data->topName == TopName::Stall);
    if (!LimitVisible() && !kept)
    {
        RoleNameData::Delete(std::move(data));
        return;
    }
    if (data->type == RoleNameDataType::None)
    {
        return;
    }
    nameDataQueue.push_back(std::move(data));
    // OnUpdate puts itself to rest once the queue is empty, so each new record has to wake it, or
    // the record would wait unseen.
    SetUpdateIdle(false);
}

void RoleName::OnUpdate()
{
    // The walk step that follows this tick places the plate: its life and transform load meanwhile.
    PrefetchPlate();
    RoleNamePlates& plates = RoleNamePlates::Current();
    const int64_t frame = Platform::Engine::Time::FrameCount();
    // The first plate to update in a new frame restarts the shared count; plates after it in the
    // same frame see an equal frame number and go on counting.
    if (frame > plates.frameId)
    {
        plates.roleNameInvokeCnt = 0;
    }
    // Warming is skipped once a budgeted record has been applied in this frame, which keeps the
    // cost of a new copy away from frames already busy with plates.
    if (plates.rolenamepoolCnt < kNamePoolWarmCopies && plates.roleNameInvokeCnt == 0 &&
        plates.namePool != nullptr)
    {
        plates.namePool->Recovery(plates.namePool->Instantiate());
        ++plates.rolenamepoolCnt;
    }
    const bool exempt = IsFightActor();
    while (!nameDataQueue.empty())
    {
        if (!exempt)
        {
            const RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr;
            // A record that cannot be applied now stays at the front, so the order of the queue is
            // kept. With a limit of 3, a first plate with 2 records applies both, and a second
            // plate with 5 applies 1 and keeps 4 for later frames.
            if (!LimitVisible() || !Visible() || plates.roleNameInvokeCnt >= roleNameInvokeLimitCnt ||
                model == nullptr || !model->ModelCompleted())
            {
                break;
            }
        }
        // The record leaves the queue before it is applied, because applying it can append new
        // records, as Init does. Those are reached by this same loop if the budget allows.
        std::shared_ptr<RoleNameData> record = std::move(nameDataQueue.front());
        nameDataQueue.pop_front();
        SetData(*record);
        RoleNameData::Delete(std::move(record));
        if (!exempt)
        {
            ++plates.roleNameInvokeCnt;
        }
        // Applying a record may leave this element destroyed; the loop then stops, and the idle
        // step below is skipped too.
        if (IsDestroy())
        {
            break;
        }
    }
    plates.frameId = frame;
    // With nothing queued and the pool warmed, the update would only restart the shared budget, which
    // the next plate with records restarts anyway (frame later than frameId): it rests until a record
    // comes.
    if (nameDataQueue.empty() && plates.rolenamepoolCnt >= kNamePoolWarmCopies && !IsDestroy())
    {
        SetUpdateIdle(true);
    }
}

// Maps each record type to the method that does the work at once. The text and numbers come from
// the record, while conditions such as isInit are tested by the called method when it runs, not
// when the record was queued.
void RoleName::SetData(const RoleNameData& data)
{
    if (IsDestroy())
    {
        return;
    }
    switch (data.type)
    {
    case RoleNameDataType::TitleId:
        SetTitleIdImmediate(data.titleid, data.value);
        break;
    case RoleNameDataType::Name:
        SetNameImmediate(data.value);
        break;
    case RoleNameDataType::PkValue:
        SetNameColorByPkValueImmediate(data.pkValue);
        break;
    case RoleNameDataType::FightType:
        SetNameColorByFightTypeImmediate(data.fighterType);
        break;
    case RoleNameDataType::RoleType:
        SetNameColorByRoleTypeImmediate(data.roleType);
        break;
    case RoleNameDataType::NameVisible:
        SetVisibleImmediate(data.IsShow);
        break;
    case RoleNameDataType::TitleName:
        SetTitleNameImmediate(data.value, data.titlecolorStr);
        break;
    case RoleNameDataType::Chat:
        SetChatImmediate(data.value);
        break;
    case RoleNameDataType::Top:
        SetTopImmediate(data.topName, data.value, data.colorStr);
        break;
    case RoleNameDataType::Init:
        Init();
        break;
    case RoleNameDataType::BloodVisible:
        SetBloodVisibleImmediate(data.IsShow);
        break;
    case RoleNameDataType::Hp:
        ShowHpImmediate(data.currentHp, data.maxHp);
        break;
    case RoleNameDataType::TipsInfo:
        ShowTipsInfoImmediate(data.tipstype, false);
        break;
    case RoleNameDataType::FlyText:
        FlyTextImmediate(data.value, data.eFlyTextType);
        break;
    case RoleNameDataType::Command:
        ShowCommandImmediate(data.value);
        break;
    case RoleNameDataType::SkillName:
        ShowSkillNameImmediate(data.value);
        break;
    case RoleNameDataType::Buff:
        ShowBuffFlagImmediate(data.BuffID);
        break;
    default:
        break;
    }
}

// ---- deferred setters -------------------------------------------------------------------------------

void RoleName::SetTitleId(uint16_t id, const std::string& titleName)
{
    // The given title is remembered even when CacheData drops the record because the role may not
    // be shown.
    m_GivenTitleId = id;
    m_GivenTitleName = titleName;
    auto record = NewRecord(RoleNameDataType::TitleId);
    record->titleid = id;
    record->value = titleName;
    CacheData(std::move(record));
}

void RoleName::SetBloodVisible(bool canSee)
{
    auto record = NewRecord(RoleNameDataType::BloodVisible);
    record->IsShow = canSee;
    CacheData(std::move(record));
}

void RoleName::ShowHp(int32_t currentHp, int32_t MaxHp)
{
    auto record = NewRecord(RoleNameDataType::Hp);
    record->currentHp = currentHp;
    record->maxHp = MaxHp;
    CacheData(std::move(record));
}

void RoleName::ShowTipsInfo(eTipsType type)
{
    auto record = NewRecord(RoleNameDataType::TipsInfo);
    record->tipstype = type;
    CacheData(std::move(record));
}

void RoleName::SetChat(const std::string& value)
{
    auto record = NewRecord(RoleNameDataType::Chat);
    record->value = value;
    CacheData(std::move(record));
}

void RoleName::SetTop(TopName type, const std::string& value, const std::string& colorStr)
{
    auto record = NewRecord(RoleNameDataType::Top);
    record->topName = type;
    record->value = value;
    record->colorStr = colorStr;
    CacheData(std::move(record));
}

void RoleName::SetName(const std::string& name)
{
    m_GivenName = name;
    auto record = NewRecord(RoleNameDataType::Name);
    record->value = name;
    CacheData(std::move(record));
}

void RoleName::SetNameColorByPkValue(int32_t pkValue)
{
    auto record = NewRecord(RoleNameDataType::PkValue);
    record->pkValue = pkValue;
    CacheData(std::move(record));
}

void RoleName::SetNameColorByFightType(int32_t fighterType)
{
    // Kept apart from the record so that QueueAppearMarks can queue the fight colour again
    // whenever the role appears.
    m_fighterType = fighterType;
    auto record = NewRecord(RoleNameDataType::FightType);
    record->fighterType = fighterType;
    CacheData(std::move(record));
}

void RoleName::SetNameColorByRoleType(eRoleType roleType)
{
    auto record = NewRecord(RoleNameDataType::RoleType);
    record->roleType = roleType;
    CacheData(std::move(record));
}

void RoleName::SetVisible(bool IsShow)
{
    auto record = NewRecord(RoleNameDataType::NameVisible);
    record->IsShow = IsShow;
    CacheData(std::move(record));
}

void RoleName::SetTitleName(const std::string& titleName, uint32_t colorIndex)
{
    auto record = NewRecord(RoleNameDataType::TitleName);
    record->value = titleName;
    record->titlecolorStr = colorIndex;
    CacheData(std::move(record));
}

void RoleName::ShowBuffFlag(uint16_t BuffID)
{
    auto record = NewRecord(RoleNameDataType::Buff);
    record->BuffID = BuffID;
    CacheData(std::move(record));
}

void RoleName::CacheDataInit()
{
    CacheData(NewRecord(RoleNameDataType::Init));
}

// ---- building ---------------------------------------------------------------------------------------

void RoleName::StyleShadow(Shadow& shadow) const
{
    // With no colour row the shadow keeps the colour it has, which on a pooled object can be that
    // of an earlier plate. The distance is set in either case.
    if (const auto row = GameColorDataPool::Instance().Get(effectColor))
    {
        shadow.SetEffectColor(row->ColorValue);
    }
    shadow.SetEffectDistance(effectDistance);
}

void RoleName::BuildNameObject(const std::string& nick)
{
    RoleNamePlates& plates = RoleNamePlates::Current();
    // Only a missing object is taken from the pool; a second call restyles the one already held. A
    // nickname of Bo names the object Bo_name.
    if (m_RoleName == nullptr)
    {
        Platform::Engine::SceneObject* go =
            plates.namePool != nullptr ? plates.namePool->Instantiate() : nullptr;
        m_RoleName = CGameObject::Create(nick + "_name", go, true);
        m_NamePlace = {};
        m_RoleName->Go()->SetName(nick + "_name");
    }
    // A pooled object keeps the components of its last plate.
    Text* text = m_RoleName->AddComponent<Text>();
    Shadow* shadow = m_RoleName->AddComponent<Shadow>();
    text->SetEnabled(true);
    shadow->SetEnabled(true);
    m_RoleName->Go()->SetLayer(kRoleLayer);
    if (plates.m_Canvas != nullptr && plates.m_Canvas->Canvas() != nullptr)
    {
        // The parent is set before PlaceText, because the scale and rotation given there are
        // local, that is, relative to the canvas.
        m_RoleName->SetParent(plates.m_Canvas->Canvas());
    }
    PlaceText(m_RoleName);
    if (auto* rect = m_RoleName->Go()->GetRectTransform())
    {
        // A starting size. When the font load reports back, OnNameFontLoaded replaces the width of
        // 200 with the measured width of the text and keeps the height of 100.
        rect->SetSizeDelta({200.0f, 100.0f});
    }
    text->SetAlignment(Platform::Engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetFontSize(fontScale * 16);
    // The nickname is escaped so that markup inside it is drawn as plain characters and not read
    // as formatting.
    text->SetText(EscapeRichText(nick));
    StyleShadow(*shadow);
}

void RoleName::BuildTitle(const std::string& titleName)
{
    using CorvaFramework::UIAnchor;
    using CorvaFramework::UIAroundPivot;
    if (m_TitleNameUI == nullptr)
    {
        // The title name is used here only to name the object; the text starts empty. Init queues
        // the title itself through SetTitleId, and it is applied after the build.
        m_TitleNameUI = CorvaFramework::GUIRichText::CreateRichText(titleName + "_titleName", "", 0, 0,
                                                                    nullptr, 0, 0, "system", false);
        m_TitleName = m_TitleNameUI->MainGo();
        m_TitleName->AddComponent<Shadow>();
        m_TitleNameUI->Alignment(Platform::Engine::TextAnchor::MiddleCenter);
        m_TitleNameUI->Anchor(UIAnchor::Center);
        m_TitleNameUI->Pivot(UIAroundPivot::Center);
        m_TitleNameUI->IsRaycastTarget(false);
    }
    // The rest runs on every call, for a new title and an existing one alike, so a title that was
    // hidden or switched off is restored.
    m_TitleName->Go()->SetActive(true);
    if (Text* text = m_TitleNameUI->Label())
    {
        text->SetEnabled(true);
    }
    Shadow* shadow = m_TitleName->AddComponent<Shadow>();
    shadow->SetEnabled(true);
    m_TitleName->Go()->SetLayer(kRoleLayer);
    RoleNamePlates& plates = RoleNamePlates::Current();
    if (plates.m_Canvas != nullptr && plates.m_Canvas->Canvas() != nullptr)
    {
        m_TitleName->SetParent(plates.m_Canvas->Canvas());
    }
    PlaceText(m_TitleName);
    m_TitleNameUI->Width(300);
    m_TitleNameUI->Height(100);
    m_TitleNameUI->Alignment(Platform::Engine::TextAnchor::MiddleCenter);
    m_TitleNameUI->IsRaycastTarget(false);
    m_TitleNameUI->FontSize(fontScale * 16);
    StyleShadow(*shadow);
}

void RoleName::PlaceText(const std::shared_ptr<CGameObject>& object)
{
    Platform::Engine::Transform* transform = object->GetTransform();
    // One factor is used on all three axes, so the text keeps its proportions. Name and title both
    // pass through here and so share the same scale and tilt.
    const float scale = PlateScale();
    transform->SetLocalScale({scale, scale, scale});
    transform->SetLocalRotation(Platform::Engine::Quaternion::Euler(Tilt(), 0.0f, 0.0f));
}

void RoleName::Init()
{
    // Builds the plate once; a repeated Init record skips this block and only refreshes the marks
    // below. Without role data nothing is built and isInit stays false, so a later Init record can
    // still do it.
    if (!isInit && Host() != nullptr && Host()->Data() != nullptr)
    {
        RoleData* data = Host()->Data();
        const std::string& nick = data->NickName();
        BuildNameObject(nick);
        // The setters called here only queue. Their records run after Init has returned and isInit
        // is true, so the Immediate methods do not turn them away.
        SetNameColorByRoleType(Host()->RoleType());
        BuildTitle(data->GetTitleName());
        SetTitleId(data->GetCurrentTitleId(), data->GetTitleName());
        if (RoleModel* model = Host()->Model(); model != nullptr && !m_PosListening)
        {
            model->AddMonitorLocalPosition(this, &RoleName::OnPosChanged);
            m_PosListening = true;
        }
        SetName(nick);
        SetVisible(Visible());
        isInit = true;
        // Its own flag, separate from isInit, keeps this line to one per element even if the plate
        // is cleared and built again.
        if (!m_LoggedBuilt)
        {
            m_LoggedBuilt = true;
            CDebug::Log("RoleName: {0} plate {1}", std::to_string(Host()->ID()), nick);
        }
    }
    PlayerAppearSteps();
}

// ---- appear handlers and messages -------------------------------------------------------------------

void RoleName::QueueAppearMarks()
{
    RoleData* data = Host() != nullptr ? Host()->Data() : nullptr;
    if (data == nullptr)
    {
        return;
    }
    RoleNameManager& manager = RoleNameManager::Instance();
    // When the role does not lead a team or is not fighting, an empty value is queued instead of
    // nothing, so the mark is told about the end of the state as well as its start.
    SetTop(TopName::Team, data->IsValidTeamLeader() ? manager.GetTeamSpName() : std::string(), {});
    SetTop(TopName::Fight, data->IsFight() ? manager.GetFightName() : std::string(), {});
    ShowBuffFlag(data->Head_Buff_Id());
    if (RoleAttribute* attribute = Host()->Attribute())
    {
        SetNameColorByPkValue(attribute->Get(RoleAttribute::role_attr::role_pk));
    }
    // The order of the queued colours decides the final one. Init queues the role type first, then
    // the pk value, then the fight type. An ordinary role ignores the last, so its pk colour
    // stands; a fight actor ignores the first and ends with the fight type's colour, unless that
    // type is 0.
    SetNameColorByFightType(m_fighterType);
    if (RoleAttribute* attribute = Host()->Attribute())
    {
        // This runs each time the role appears. Taking the callback off before adding it keeps a
        // single registration, so one pk change does not queue several records.
        attribute->UnRegisterNotify(RoleAttribute::role_attr::role_pk, this, &RoleName::OnAttributeChange);
        attribute->RegisterNotify(RoleAttribute::role_attr::role_pk, this, &RoleName::OnAttributeChange);
    }
}

void RoleName::OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf&)
{
    PlayerAppearSteps();
}

void RoleName::PlayerAppearSteps()
{
    QueueAppearMarks();
    if (Host() == nullptr || Host()->Data() == nullptr)
    {
        return;
    }
    if (RoleAttribute* attribute = Host()->Attribute())
    {
        const int32_t stall = attribute->Get(RoleAttribute::role_attr::role_stall);
        if (stall != 0)
        {
            const auto& subState = RoleNameStallHooks::Current().GetStallSubState;
            // The value joins three parts with underscores: stall 2, sub state 0 and the name
            // Fruit give 2_0_Fruit. With no hook set, the sub state is 0. A stall value of 0
            // queues no mark here.
            SetTop(TopName::Stall,
                   std::to_string(stall) + "_" + std::to_string(subState ? subState(Host()->ID()) : 0) + "_" +
                       Host()->Data()->StallName(),
                   {});
        }
        attribute->UnRegisterNotify(RoleAttribute::role_attr::role_stall, this, &RoleName::OnAttributeChange);
        attribute->RegisterNotify(RoleAttribute::role_attr::role_stall, this, &RoleName::OnAttributeChange);
    }
    // Visible is read now and stored in the record, so the queued value is the state at this
    // moment. Later changes arrive through the RoleVisible message.
    SetVisible(Visible());
}

void RoleName::OnRoleAppNtf(const NetworkProtocol::RoleAppNtf&)
{
    QueueAppearMarks();
}

void RoleName::OnNpcAppear(const NetworkProtocol::NPCAppearNtf&)
{
    if (Host() != nullptr)
    {
        if (const auto row = npcDataPool::Instance().Get(Host()->TemplateID()))
        {
            const std::string logo = std::to_string(row->FunctionLogo);
            // The mark is queued only if a sprite with that name is loaded. A FunctionLogo of 7
            // looks for sprite 7 and gives the text #IMAGE7#.
            if (CorvaFramework::GUISpriteManager::Instance().SpriteDatas().count(logo) != 0)
            {
                SetTop(TopName::Npc, "#IMAGE" + logo + "#", {});
            }
            // A nickname of 0 in the table counts as no nickname, the same as an empty one. Extra1
            // is passed on as the colour index of the title.
            if (!row->Nickname.empty() && row->Nickname != "0")
            {
                SetTitleName(row->Nickname, row->Extra1);
            }
        }
    }
    SetVisible(Visible());
}

void RoleName::OnAttributeChange(RoleAttribute::role_attr attr, uint64_t guid, int32_t, int32_t newValue)
{
    if (attr == RoleAttribute::role_attr::role_stall && Host() != nullptr && guid == Host()->ID())
    {
        SetTop(TopName::Stall, std::to_string(newValue), {});
    }
    else if (attr == RoleAttribute::role_attr::role_pk)
    {
        SetNameColorByPkValue(newValue);
    }
}

void RoleName::OnInternalMessage(eRoleEleInternalMessage id, const std::string&)
{
    if (IsDestroy())
    {
        return;
    }
    switch (id)
    {
    case eRoleEleInternalMessage::ModelLoadCompleted:
        if (RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr)
        {
            if (const auto range = ModelRangeDataPool::Instance().Get(model->ModelID()))
            {
                // The height offset comes from the row of the loaded model, so it is set before
                // the plate is placed again below. A model without a row leaves the offset as it
                // was.
                teamOff.y = range->RightPosHeight;
            }
        }
        // Old and new position are the same because the role has not moved; the call only makes
        // the plate take up its place again with the new offset.
        OnPosChanged(ModelPosition(), ModelPosition());
        break;
    case eRoleEleInternalMessage::RoleLimitVisible:
        if (LimitVisible())
        {
            CacheDataInit();
        }
        // Applied at once and not queued, because CacheData would drop a visibility record for a
        // role that may no longer be shown, and the plate would stay on screen. Before the plate
        // is built this call does nothing, and Init queues the visibility itself.
        SetVisibleImmediate(LimitVisible() && Visible());
        break;
    case eRoleEleInternalMessage::RoleVisible:
        SetVisibleImmediate(LimitVisible() && Visible());
        break;
    default:
        break;
    }
}

// ---- immediate operations ---------------------------------------------------------------------------

void RoleName::SetVisibleImmediate(bool show)
{
    if (IsDestroy() || !isInit)
    {
        return;
    }
    std::vector<std::shared_ptr<CGameObject>> objects = {m_RoleName, m_TitleName};
    for (const auto& [type, item] : topName)
    {
        // Chats fade by themselves and the stall sign shows while the plate is hidden.
        if (type != TopName::Stall && type != TopName::Chat1 && type != TopName::Chat2 &&
            type != TopName::Chat3)
        {
            objects.push_back(item);
        }
    }
    for (const auto& object : objects)
    {
        // Entries can be null, for example a title that was never built. Comparing with ActiveSelf
        // avoids switching objects that are already in the wanted state.
        if (object != nullptr && object->Go() != nullptr && object->Go()->ActiveSelf() != show)
        {
            object->Go()->SetActive(show);
        }
    }
    OnPosChanged(ModelPosition(), ModelPosition());
}

void RoleName::SetNameImmediate(const std::string& name)
{
    if (IsDestroy() || !isInit || m_RoleName == nullptr)
    {
        return;
    }
    m_RoleName->Go()->SetName(name + "_name");
    m_RoleName->GetComponent<Text>()->SetText(EscapeRichText(name));
    // The font is requested again for every new name, because the callback is also what fits the
    // width of the plate to the new text.
    LoadNameFont();
}

void RoleName::LoadNameFont()
{
    RoleNamePlates& plates = RoleNamePlates::Current();
    const auto row = FontFileDataPool::Instance().Get("system");
    if (row == nullptr)
    {
        // The flag is shared by the plates, so the missing row is logged once and not for each
        // name. The name text is already set at this point and stays without a newly loaded font.
        if (!plates.fontRowLogged)
        {
            plates.fontRowLogged = true;
            static CorvaFramework::ReceivedValueLine s_noFontRow;
            s_noFontRow.Error("RoleName: the font table has no row system; names get no font");
        }
        return;
    }
    CorvaFramework::ResourceModule* resources = CorvaFramework::Modules::Resource();
    if (resources == nullptr)
    {
        if (!plates.fontModuleLogged)
        {
            plates.fontModuleLogged = true;
            static CorvaFramework::ReceivedValueLine s_noResources;
            s_noResources.Warning("RoleName: no resource module to load the name font {0}", row->ResKey);
        }
        return;
    }
    // The plate may be cleared or gone by the time the font arrives.
    resources->Load(
        row->ResKey,
        [life = std::weak_ptr<bool>(m_FontLife), this](int32_t, CorvaFramework::Asset& asset)
        {
            // The lambda holds a plain pointer to the plate, so it must not be touched until this
            // test passes. The weak pointer does not keep the plate's life token alive.
            if (!life.expired())
            {
                OnNameFontLoaded(asset);
            }
        },
        CacheType::Normal);
}

void RoleName::OnNameFontLoaded(const CorvaFramework::Asset& asset)
{
    // A load can finish after OnClear has let the name object go, so the object is tested again
    // here although SetNameImmediate tested it before the request.
    if (IsDestroy() || m_RoleName == nullptr)
    {
        return;
    }
    Text* text = m_RoleName->GetComponent<Text>();
    // A failed load (already logged by the resource layer) leaves the font the text has, so a name that
    // shows keeps showing.
    const auto& font = asset.Object();
    if (font != nullptr && font->Kind() == Platform::Engine::AssetKind::Font)
    {
        text->SetFont(std::make_shared<Platform::Engine::Font>(font->Name()));
    }
    try
    {
        if (auto* rect = m_RoleName->Go()->GetRectTransform())
        {
            // Measured after the font is set, since the preferred width depends on the font. Only
            // the width changes.
            rect->SetSizeDelta({text->PreferredWidth(), rect->SizeDelta().y});
        }
    }
    catch (const std::logic_error& error)
    {
        // Each appearing role's plate may come here with its server name: one bounded line, no stack.
        static CorvaFramework::ReceivedValueLine s_notMeasured;
        s_notMeasured.Error("RoleName: the name plate cannot be measured: {0}",
                            CorvaFramework::LogSafeText(error.what()));
        SetUpdateMode(UpdateType::Normal);
    }
}

void RoleName::SetNameColor(Color color)
{
    if (m_RoleName != nullptr)
    {
        m_RoleName->GetComponent<Text>()->SetColor(color);
    }
}

void RoleName::SetNameColorByRoleTypeImmediate(eRoleType roleType)
{
    // Fight actors are coloured by fighter type instead. For other roles an Npc takes colour row 4
    // and the rest take row 1; a missing row leaves the colour unchanged.
    if (IsFightActor() || !isInit)
    {
        return;
    }
    if (const auto row = GameColorDataPool::Instance().Get(roleType == eRoleType::Npc ? 4 : 1))
    {
        SetNameColor(row->ColorValue);
    }
}

void RoleName::SetNameColorByPkValueImmediate(int32_t pkValue)
{
    if (isInit)
    {
        SetNameColor(GetNameColor(pkValue));
    }
}

void RoleName::SetNameColorByFightTypeImmediate(int32_t fighterType)
{
    // Applies to fight actors only. A type of 0 keeps the present colour, 2 and 3 take row 4, and
    // other values take row 1, including the -1 that OnInitialization sets before a type is given.
    if (!IsFightActor() || !isInit || fighterType == 0)
    {
        return;
    }
    const int32_t rowId = fighterType == 2 || fighterType == 3 ? 4 : 1;
    if (const auto row = GameColorDataPool::Instance().Get(rowId))
    {
        SetNameColor(row->ColorValue);
    }
}

// ---- helpers ----------------------------------------------------------------------------------------

bool RoleName::IsFightActor() const
{
    // This test frees a plate from the frame budget and from waiting for its model in OnUpdate,
    // and decides which of the colour rules applies.
    return Host() != nullptr && Host()->RoleType() == eRoleType::Actor;
}

bool RoleName::LimitVisible() const
{
    // A missing host or missing data counts as not visible, so CacheData then drops its records
    // except the Dance and Stall marks.
    return Host() != nullptr && Host()->Data() != nullptr && Host()->Data()->IsLimitVisible();
}

bool RoleName::Visible() const
{
    return Host() != nullptr && Host()->Data() != nullptr && Host()->Data()->IsVisible();
}

RoleName::Vector3 RoleName::ModelPosition() const
{
    const RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr;
    // Without a model the zero vector is returned, so callers can pass the result on without a
    // test of their own.
    return model != nullptr ? model->LocalPosition() : Vector3{};
}

} // namespace CorvaGame
