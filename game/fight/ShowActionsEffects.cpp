#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/resource/AudioModule.h"
#include "game/fight/ActionParser.h"
#include "game/fight/ShowActionSupport.h"
#include "game/fight/ShowActions.h"
#include "game/app/Managers.h"
#include "game/app/PlayerTextGate.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleManager.h"
#include "game/world/CameraPathGo.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Camera.h"
#include "game/role/core/RoleName.h"
#include "game/role/base/RoleNameManager.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/FightState.h"
#include "platform/engine/Time.h"
#include "framework/message/GameMessageIds.h"
#include "framework/richtext/RichText.h"
#include "framework/text/Utf16.h"
#include "game/fight/BattleManager.h"
#include "game/fight/FightChatHooks.h"
#include "game/fight/FightDataManager.h"
#include "game/role/core/RoleAttribute.h"

namespace CorvaGame
{
namespace
{

using CorvaFramework::CDebug;
using FeatureSupport::Raise;
using FeatureSupport::Self;
using ShowActionSupport::EndNow;
using ShowActionSupport::EndUnlessTimed;
using ShowActionSupport::LogMissingHost;

// The new value of a record's pair: `absolute` (from `ResID`) sets the maximum and the value, else the
// value drops by `change`; then it is kept inside 0 to the maximum.
void ApplyChange(uint32_t& current, uint32_t& maximum, int64_t change, std::optional<int> absolute)
{
    int64_t value = static_cast<int64_t>(current) - change;
    if (absolute)
    {
        maximum = static_cast<uint32_t>(std::max(*absolute, 0));
        value = change;
    }
    current = static_cast<uint32_t>(std::max<int64_t>(std::min<int64_t>(value, maximum), 0));
}

RoleCamera* SelfCamera()
{
    Role* self = Self();
    return self != nullptr ? self->Camera() : nullptr;
}

} // namespace

void ShowActionCamera::OnStart()
{
    CAction::OnStart();
    if (Host() == nullptr)
    {
        CDebug::Test("没有设置宿主");
        EndNow(*this);
        return;
    }
    if (RoleCamera* camera = SelfCamera())
    {
        const auto number = [this](eParameter key, float fallback) {
            return ActionParser::ReadNumber(*this, key).value_or(fallback);
        };
        const float seconds = number(eParameter::LifeTime, 0) / 1000.0f /
                              CAction::EffectiveFightSpeed(FightState::FightSpeed());
        m_ShakeCoroutine = camera->ShakeCamera(number(eParameter::PosX, 0), number(eParameter::OffsetX, 0),
                                               number(eParameter::PosY, 0), number(eParameter::OffsetY, 0),
                                               number(eParameter::PlayCount, 60), seconds);
    }
    // The shake runs out by itself; without a life the action would wait for nothing.
    EndUnlessTimed(*this);
}

void ShowActionCameraPath::OnStart()
{
    CAction::OnStart();
    const std::shared_ptr<Role> host = Host();
    RoleFight* fight = host != nullptr ? host->Fight() : nullptr;
    if (fight == nullptr)
    {
        LogMissingHost("ShowActionCameraPath");
        EndNow(*this);
        return;
    }
    const std::optional<int> resId = ActionParser::ReadInt(*this, eParameter::ResID);
    if (!resId && HasParameter(eParameter::ResID))
    {
        EndNow(*this);
        return;
    }
    std::weak_ptr<CAction> self = weak_from_this();
    std::weak_ptr<Role> weakHost = host;
    auto path = std::make_shared<std::weak_ptr<CameraPathGo>>();
    fight->CameraPath = CameraPathGo::Create(resId.value_or(312716436), [self, weakHost, path](int) {
        // A path loaded after its action ended, or for another use of it, is not taken.
        const auto action = std::static_pointer_cast<ShowActionCameraPath>(self.lock());
        const std::shared_ptr<Role> role = weakHost.lock();
        RoleFight* view = role != nullptr ? role->Fight() : nullptr;
        if (action == nullptr || action->State() != eActionState::Running || view == nullptr ||
            view->CameraPath == nullptr || view->CameraPath != path->lock())
        {
            return;
        }
        action->m_IsChange = true;
        if (RoleCamera* camera = SelfCamera(); camera != nullptr && camera->RoleCam() != nullptr)
        {
            camera->RoleCam()->SetEnabled(false);
        }
        view->CameraPath->SetCameraPathGo(
            {static_cast<float>(SceneDefine::FIGHT_ORIGIN_X), 0.0f, static_cast<float>(SceneDefine::FIGHT_ORIGIN_Z)},
            {0.0f, 0.0f, 0.0f});
    });
    *path = fight->CameraPath;
    m_Path = fight->CameraPath;
}

void ShowActionCameraPath::Recover()
{
    if (m_IsChange)
    {
        if (RoleCamera* camera = SelfCamera(); camera != nullptr && camera->RoleCam() != nullptr)
        {
            camera->RoleCam()->SetEnabled(true);
        }
        m_IsChange = false;
    }
    const std::shared_ptr<Role> host = Host();
    if (RoleFight* fight = host != nullptr ? host->Fight() : nullptr; fight != nullptr && fight->CameraPath != nullptr &&
        fight->CameraPath == m_Path.lock())
    {
        fight->CameraPath->Destroy();
        fight->CameraPath = nullptr;
    }
}

void ShowActionCameraPath::Exit()
{
    Recover();
    CAction::Exit();
}

void ShowActionCameraPath::Reset()
{
    Recover();
    m_Path.reset();
    CAction::Reset();
}

namespace
{

using UIKind = ShowActionUI::UIChangeType;

// `Value` as the whole number the commands give; a table row's FLOAT is taken toward zero when it is a
// finite number in the int range (the action parser keeps `Value` a number of either kind, as the time
// scale reads it). None, with a log line, for another kind.
std::optional<int64_t> ReadAmount(const CAction& action)
{
    const ActionParameter* parameter = action.GetParameter(eParameter::Value);
    if (parameter == nullptr)
    {
        return 1;
    }
    if (parameter->Type == eActionParameterType::INT)
    {
        return parameter->GetInt();
    }
    if (parameter->Type == eActionParameterType::FLOAT)
    {
        const double number = parameter->GetFloat();
        if (std::isfinite(number) && number > std::numeric_limits<int32_t>::min() - 1.0 &&
            number < std::numeric_limits<int32_t>::max() + 1.0)
        {
            return static_cast<int64_t>(number);
        }
    }
    CDebug::LogError("{0}: parameter {1} is no INT", ActionParameter::ERROR, static_cast<int32_t>(eParameter::Value));
    return std::nullopt;
}

// An INT parameter into `value` (left alone when absent); false, with a log line, for another kind.
bool ReadIntInto(const CAction& action, eParameter key, std::optional<int>& value)
{
    value = ActionParser::ReadInt(action, key);
    return value.has_value() || !action.HasParameter(key);
}

// The text parameter, empty when absent; none, with a log line, for another kind.
std::optional<std::string> ReadText(const CAction& action, eParameter key)
{
    const ActionParameter* parameter = action.GetParameter(key);
    if (parameter == nullptr)
    {
        return std::string();
    }
    if (parameter->Type != eActionParameterType::STRING)
    {
        CDebug::LogError("{0}: parameter {1} is no STRING", ActionParameter::ERROR, static_cast<int32_t>(key));
        return std::nullopt;
    }
    return parameter->GetString();
}

// Texts of fight commands keep the length that other players' texts have in rich text.
std::string BoundedText(const std::string& text)
{
    if (CorvaFramework::Utf16::Length(text) <= CorvaFramework::RichText::MaxPlayerTextLength)
    {
        return text;
    }
    return CorvaFramework::Utf16::Substring(text, 0, CorvaFramework::RichText::MaxPlayerTextLength);
}

// GM.InFightRoleAttrChange: its listeners read the own role, so only while it exists.
void NotifyOwnRoleChanged()
{
    if (Self() != nullptr)
    {
        Raise(GM::InFightRoleAttrChange);
    }
}

// Whose the host is, read from the session when the action starts.
struct HostSide
{
    bool ownFighter = false;
    bool ownPet = false;
    bool viewing = false;
};

HostSide SideOf(uint64_t roleId)
{
    const FightDataManager& session = FightDataManager::Instance();
    const uint64_t self = BattleManager::Instance().PlayerSelfId;
    return {self != 0 && roleId == self, session.SelfPetID != 0 && roleId == session.SelfPetID,
            session.IsViewing()};
}

void ShowHpChange(const CAction& action, RoleName& plate, FighterInfo* record, const HostSide& side, int64_t v,
                  std::optional<int> absolute)
{
    FightDataManager& session = FightDataManager::Instance();
    if (record != nullptr)
    {
        ApplyChange(record->hp, record->hp_max, v, absolute);
        plate.ShowHp(static_cast<int32_t>(record->hp), static_cast<int32_t>(record->hp_max));
        if (!side.viewing && side.ownFighter)
        {
            NotifyOwnRoleChanged();
        }
        else if (!side.viewing && side.ownPet)
        {
            session.SetInFightPetInfo(RoleAttribute::role_attr::role_hp, static_cast<int32_t>(record->hp),
                                      record->guid);
            Raise(GM::InFightPetAttrChange);
        }
        if (session.IsWorldBossFight() && session.BossFighterID() != 0 &&
            record->fighter_id == session.BossFighterID())
        {
            Raise(GM::WorldBossHPChange, static_cast<int32_t>(session.BossTemplateID()),
                  static_cast<int32_t>(record->hp), static_cast<int32_t>(record->hp_max));
        }
    }
    // The commands give ActionId as a number here: 2 shows the change, other values only move the bar.
    if (ActionParser::ReadInt(action, eParameter::ActionId) != 2)
    {
        return;
    }
    const ActionParameter* critical = action.GetParameter(eParameter::MsgType);
    if (critical != nullptr && critical->Type != eActionParameterType::BOOL)
    {
        (void)ActionParser::ReadsTrue(action, eParameter::MsgType);
        return;
    }
    const bool isCritical = critical != nullptr && critical->GetBool();
    const eFlyText type = v < 1 ? (isCritical ? eFlyText::ADD_HP_NUM_CR : eFlyText::ADD_HP_NUM)
                                : (isCritical ? eFlyText::DEMAGE_CR : eFlyText::DEMAGE);
    plate.FlyText(std::to_string(v < 0 ? -v : v), type);
}

void ShowMpChange(const CAction& action, RoleName& plate, FighterInfo* record, const HostSide& side, int64_t v,
                  std::optional<int> absolute)
{
    FightDataManager& session = FightDataManager::Instance();
    if (record != nullptr)
    {
        ApplyChange(record->mp, record->mp_max, v, absolute);
        const uint64_t self = BattleManager::Instance().PlayerSelfId;
        if (record->fighter_id != self)
        {
            if (!side.viewing && session.SelfPetID != 0 && record->fighter_id == session.SelfPetID)
            {
                session.SetInFightPetInfo(RoleAttribute::role_attr::role_mp, static_cast<int32_t>(record->mp),
                                          record->guid);
                session.SetInFightPetInfo(RoleAttribute::role_attr::role_max_mp,
                                          static_cast<int32_t>(record->mp_max), record->guid);
                Raise(GM::InFightPetAttrChange);
            }
        }
        else
        {
            NotifyOwnRoleChanged();
        }
    }
    if (ActionParser::ReadInt(action, eParameter::MsgType) == 2)
    {
        plate.FlyText(std::to_string(v < 0 ? -v : v), v < 1 ? eFlyText::ADD_MP_NUM : eFlyText::DEMAGE_MP);
    }
}

void ShowSpChange(uint64_t roleId, int64_t v)
{
    FightDataManager& session = FightDataManager::Instance();
    Role* self = Self();
    // Without the own role its SP cap is unknown, and the listeners would read nothing.
    if (session.FighterID == 0 || roleId != session.FighterID || self == nullptr || self->Attribute() == nullptr)
    {
        return;
    }
    const int64_t cap = self->Attribute()->Get(RoleAttribute::role_attr::role_max_sp);
    const int64_t sp = std::min(cap, static_cast<int64_t>(session.SelfOriginalSp) - v);
    session.SelfOriginalSp = static_cast<int32_t>(std::max<int64_t>(sp, std::numeric_limits<int32_t>::min()));
    Raise(GM::InFightRoleAttrChange);
}

void ShowSpokenText(RoleName& plate, const FighterInfo* record, const HostSide& side, std::optional<int> kind,
                    const std::string& content)
{
    const int msgType = kind.value_or(0);
    if (msgType == 0)
    {
        if (side.ownFighter || side.ownPet)
        {
            Raise(NOTIFY::ShowMessageBubble, BoundedText(content));
        }
        return;
    }
    if (msgType != 1 || content.empty())
    {
        return;
    }
    // Another player's speech: its mark-up is shown, never obeyed; the emoji step adds the faces after.
    const FightChatHooks& chat = FightChatHooks::Current();
    const std::string said = PlayerTextGate::Pass(BoundedText(content));
    const std::string text = chat.ExchangeEmoij ? chat.ExchangeEmoij(said) : said;
    plate.SetChat(text);
    if (chat.AddSysMsg)
    {
        // The name sits inside a colour tag, so its own mark-up must open nothing.
        const std::string name = record != nullptr ? RoleName::EscapeRichText(BoundedText(record->name)) : "";
        chat.AddSysMsg("<color='#19c800'>[" + name + "]</color>" + text, "系统", 1);
    }
}

} // namespace

void ShowActionUI::OnStart()
{
    CAction::OnStart();
    const std::shared_ptr<Role> host = Host();
    RoleName* plate = host != nullptr ? host->Name() : nullptr;
    if (plate == nullptr)
    {
        LogMissingHost("ShowActionUI");
        EndNow(*this);
        return;
    }
    // A parameter of the wrong kind has its log line from the reader; the action then only ends.
    const std::optional<int64_t> v = ReadAmount(*this);
    std::optional<int> kind;
    if (!v || !ReadIntInto(*this, eParameter::CoordType, kind))
    {
        EndNow(*this);
        return;
    }
    RoleFight* fight = host->Fight();
    const std::shared_ptr<FighterInfo> record = fight != nullptr ? fight->GetFighterInfo() : nullptr;
    const HostSide side = SideOf(host->ID());
    std::optional<int> number;
    switch (static_cast<UIKind>(kind.value_or(0)))
    {
    case UIKind::eUI_HP_CHANGE:
        if (ReadIntInto(*this, eParameter::ResID, number))
        {
            ShowHpChange(*this, *plate, record.get(), side, *v, number);
        }
        break;
    case UIKind::eUI_MP_CHANGE:
        if (ReadIntInto(*this, eParameter::ResID, number))
        {
            ShowMpChange(*this, *plate, record.get(), side, *v, number);
        }
        break;
    case UIKind::eUI_SP_CHANGE:
        ShowSpChange(host->ID(), *v);
        break;
    case UIKind::eUI_SHOW_SKILL_NAME:
        if (const std::optional<std::string> name = ReadText(*this, eParameter::MsgContent))
        {
            if (!side.viewing && (side.ownPet || side.ownFighter))
            {
                Raise(GM::InFightSkillShow, side.ownFighter, static_cast<int32_t>(*v), true);
            }
            plate->ShowSkillName(*name);
        }
        break;
    case UIKind::eUI_POP_MSG:
        if (const std::optional<std::string> content = ReadText(*this, eParameter::MsgContent);
            content && ReadIntInto(*this, eParameter::MsgType, number))
        {
            ShowSpokenText(*plate, record.get(), side, number, *content);
        }
        break;
    case UIKind::eUI_ACT_FAIL:
        if (side.ownPet || side.ownFighter)
        {
            plate->ShowTipsInfo(eTipsType::ACT_FAILED);
        }
        break;
    case UIKind::eUI_MISS:
        plate->ShowTipsInfo(eTipsType::MISS);
        break;
    default:
        break;
    }
    EndNow(*this);
}

void ShowActionSound::OnStart()
{
    CAction::OnStart();
    if (Host() == nullptr)
    {
        LogMissingHost("ShowActionSound");
        EndNow(*this);
        return;
    }
    // A path of another kind has its line from the reader; the action then only ends.
    if (const std::optional<std::string> path = ReadText(*this, eParameter::SoundPath))
    {
        if (CorvaFramework::AudioModule* audio = CorvaFramework::Modules::Audio())
        {
            audio->PlayEffect(*path);
        }
    }
    EndNow(*this);
}

void ShowActionLight::OnStart()
{
    CAction::OnStart();
    // Only the exit timer ends it; without one the group would wait for it for ever.
    EndUnlessTimed(*this);
}

void ShowActionTimeScale::Enter()
{
    CAction::Enter();
    // Frame timers run in scaled time, so the action times itself in real time.
    RemoveExitTimer();
}

void ShowActionTimeScale::OnStart()
{
    CAction::OnStart();
    if (Host() == nullptr)
    {
        LogMissingHost("ShowActionTimeScale");
        EndNow(*this);
        return;
    }
    const std::optional<float> value = ActionParser::ReadNumber(*this, eParameter::Value);
    const std::optional<int> life = ActionParser::ReadInt(*this, eParameter::LifeTime);
    if ((!value && HasParameter(eParameter::Value)) || (!life && HasParameter(eParameter::LifeTime)))
    {
        // The reader has logged the wrong kind; a scale left on would outlive the bout.
        EndNow(*this);
        return;
    }
    m_LifeTime = life ? static_cast<float>(*life * 0.001 / CAction::EffectiveFightSpeed(FightState::FightSpeed()))
                      : 0.0f;
    m_StartTime = static_cast<float>(Platform::Engine::Time::RealtimeSinceStartup());
    Platform::Engine::Time::SetTimeScale(value.value_or(1.0f));
    m_IsScale = true;
}

void ShowActionTimeScale::OnUpdate()
{
    // Only once started: the scale is set then, and so are the start and the life.
    if (m_IsScale && Platform::Engine::Time::RealtimeSinceStartup() - m_StartTime >= m_LifeTime)
    {
        Exit();
    }
}

void ShowActionTimeScale::Exit()
{
    if (m_IsScale)
    {
        Platform::Engine::Time::SetTimeScale(1.0f);
        m_IsScale = false;
    }
    CAction::Exit();
}

void ShowActionTimeScale::Reset()
{
    if (m_IsScale)
    {
        Platform::Engine::Time::SetTimeScale(1.0f);
        m_IsScale = false;
    }
    m_StartTime = 0;
    m_LifeTime = 0;
    CAction::Reset();
}

} // namespace CorvaGame
