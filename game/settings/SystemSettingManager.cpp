#include "game/settings/SystemSettingManager.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/ClassStatic.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/device/DeviceUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageParams.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleManager.h"
#include "game/role/base/RoleOutbox.h"
#include "platform/engine/Application.h"
#include "platform/engine/QualitySettings.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using CorvaFramework::OnMessage;
using Platform::Runtime::Boxed;

const int32_t SystemSettingManager::HIGH_FRAME_RATE = CorvaFramework::DeviceUtility::HIGH_FRAME_RATE();
const int32_t SystemSettingManager::LOW_FRAME_RATE = CorvaFramework::DeviceUtility::LOW_FRAME_RATE;

namespace
{

using role_attr = SystemSettingManager::role_attr;

// The server's switch attributes and the Game setting each one is stored in.
struct SwitchAttribute
{
    role_attr attr;
    int32_t setting;
};
constexpr std::array<SwitchAttribute, 6> kSwitches = {{{role_attr::role_query_switch, 6},
                                                       {role_attr::role_trade_switch, 0},
                                                       {role_attr::role_friend_switch, 7},
                                                       {role_attr::role_team_switch, 1},
                                                       {role_attr::role_msg_switch, 8},
                                                       {role_attr::role_athletics_switch, 2}}};

// The server's switch id of each Game setting the server is told about.
std::optional<uint8_t> PlayerSwitchOf(int32_t option)
{
    switch (option)
    {
    case 0: // receiveTrade
        return 2;
    case 1: // receiveTeam
        return 4;
    case 2: // receivePK
        return 8;
    case 6: // receiveViewedInfo
        return 1;
    case 7: // receiveBeFriends
        return 3;
    default:
        return std::nullopt;
    }
}

// Bit 0 of the contact configuration set means strangers may not write.
int32_t StrangerMessagesOf(int32_t contactConfig)
{
    return (contactConfig & 1) == 0 ? 1 : 0;
}

SaveRecordArchiver* Settings()
{
    ArchiverManager* archives = Managers::Archiver();
    return archives != nullptr ? archives->Get<SaveRecordArchiver>() : nullptr;
}

RoleAttribute* SelfAttributes(uint64_t* id = nullptr)
{
    RoleManager* roles = Managers::Role();
    Role* self = roles != nullptr ? roles->Self() : nullptr;
    if (self == nullptr)
    {
        return nullptr;
    }
    if (id != nullptr)
    {
        *id = self->ID();
    }
    return self->Attribute();
}

using FeatureSupport::Bus;

// Minutes of the global row "EnterLowPowerModeTime"; none when the row is missing or not a number.
std::optional<double> LowPowerMinutes()
{
    const auto row = GameGlobalConfigDataPool::Instance().Get("EnterLowPowerModeTime");
    if (row == nullptr)
    {
        return std::nullopt;
    }
    double minutes = 0;
    if (!Platform::Runtime::TryParse(row->Value, minutes))
    {
        CDebug::LogWarning("EnterLowPowerModeTime is not a number: {0}", row->Value);
        return std::nullopt;
    }
    return minutes;
}

} // namespace

SystemSettingHooks& SystemSettingHooks::Current()
{
    return CorvaFramework::ClassStatic<SystemSettingHooks>();
}

void SystemSettingManager::Initialization()
{
    BaseDataManager::Initialization();
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        const auto reRegister = [bus](auto id, OnMessage handler)
        {
            bus->UnRegister(id, handler);
            bus->Register(id, handler);
        };
        reRegister(GM::ExitGame, OnMessage(this, &SystemSettingManager::OnExitGame));
        reRegister(GM::BackToSelectRole, OnMessage(this, &SystemSettingManager::OnExitGame));
        reRegister(GM::EnterGame, OnMessage(this, &SystemSettingManager::OnEnterGame));
        reRegister(NOTIFY::EnterLowPower, OnMessage(this, &SystemSettingManager::OnEnterLowPower));
    }
    CorvaFramework::ProfilerModule::Instance().OnLowPower = [this](bool isLowPower)
    { OnLowPower(isLowPower); };
    if (SaveRecordArchiver* settings = Settings())
    {
        settings->ResetOnStart();
    }
    LogApplied();
}

void SystemSettingManager::LogApplied()
{
    CDebug::Log("system settings applied: frame rate {0}, quality level {1}",
                Platform::Engine::Application::TargetFrameRate(),
                Platform::Engine::QualitySettings::GetQualityLevel());
}

void SystemSettingManager::Clear()
{
    if (m_UpdateCoroutine.IsRunning())
    {
        if (CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance())
        {
            host->StopRoutine(m_UpdateCoroutine);
        }
    }
    m_UpdateCoroutine.Reset();
}

void SystemSettingManager::SetSystemSetting(SystemSetting sysType, int32_t option, int32_t value)
{
    const bool on = value == 1;
    if (sysType == SystemSetting::GameSetting)
    {
        if (const std::optional<uint8_t> id = PlayerSwitchOf(option))
        {
            SendPlayerSwitch(*id, value);
            return;
        }
        switch (option)
        {
        case 5:
            m_IsSavePowerMode = on;
            if (on)
            {
                m_LastSavePowerTime = SAVE_POWER_TIME;
            }
            break;
        case 8:
            SetStrangerMessages(value);
            break;
        default:
            break;
        }
        return;
    }
    if (sysType != SystemSetting::BasicSetting)
    {
        return;
    }
    switch (option)
    {
    case 8:
        if (const auto& show = SystemSettingHooks::Current().SetShowSceneEffect)
        {
            show(on);
        }
        break;
    case 9:
        CorvaFramework::DeviceUtility::SetQualityLevel(on ? CorvaFramework::DeviceUtility::QualityLv::Simple
                                                          : CorvaFramework::DeviceUtility::QualityLv::Fast);
        break;
    case 10:
        Platform::Engine::Application::SetTargetFrameRate(on ? HIGH_FRAME_RATE : LOW_FRAME_RATE);
        break;
    case 11:
        if (RoleManager* roles = Managers::Role())
        {
            roles->SetSameScreenSystemSetting(value == 0);
        }
        break;
    default:
        break;
    }
}

void SystemSettingManager::RevertSetting(SystemSetting sysType, int32_t option)
{
    SetSystemSetting(sysType, option, Stored(sysType, option));
}

void SystemSettingManager::OnRecv_PlayerAppearNtf(uint64_t guid)
{
    uint64_t selfId = 0;
    RoleAttribute* attribute = SelfAttributes(&selfId);
    if (attribute == nullptr || selfId != guid)
    {
        return;
    }
    for (const SwitchAttribute& entry : kSwitches)
    {
        attribute->UnRegisterNotify(entry.attr, this, &SystemSettingManager::OnRoleAttributeChange);
        attribute->RegisterNotify(entry.attr, this, &SystemSettingManager::OnRoleAttributeChange);
    }
    const auto lowByte = [attribute](role_attr attr) { return attribute->Get(attr) & 0xff; };
    StoreFromServer(0, lowByte(role_attr::role_trade_switch));
    StoreFromServer(1, lowByte(role_attr::role_team_switch));
    StoreFromServer(2, lowByte(role_attr::role_athletics_switch));
    StoreFromServer(7, lowByte(role_attr::role_friend_switch));
    StoreFromServer(6, lowByte(role_attr::role_query_switch));
    StoreFromServer(8, StrangerMessagesOf(attribute->Get(role_attr::role_contact_config)));
}

void SystemSettingManager::OnRoleAttributeChange(role_attr attr, uint64_t guid, int32_t, int32_t newValue)
{
    uint64_t selfId = 0;
    if (SelfAttributes(&selfId) == nullptr || selfId != guid)
    {
        return;
    }
    if (attr == role_attr::role_contact_config)
    {
        StoreFromServer(8, StrangerMessagesOf(newValue));
        return;
    }
    const auto found = std::find_if(kSwitches.begin(), kSwitches.end(),
                                    [attr](const SwitchAttribute& entry) { return entry.attr == attr; });
    if (found != kSwitches.end())
    {
        StoreFromServer(found->setting, newValue & 0xff);
    }
}

void SystemSettingManager::OnEnterGame(const BaseMessage&)
{
    // The managers start before the log shows more than errors; the archive's settings are in force now.
    LogApplied();
    m_IsSavePowerMode = Stored(SystemSetting::GameSetting, 5) == 1;
    if (const std::optional<double> minutes = LowPowerMinutes())
    {
        const auto seconds = static_cast<float>(*minutes * 60.0);
        CorvaFramework::ProfilerModule::Instance().SetLowPowerModeTime(seconds);
        if (seconds <= 0.0f)
        {
            m_IsSavePowerMode = false;
        }
    }
}

void SystemSettingManager::OnExitGame(const BaseMessage&)
{
    RoleAttribute* attribute = SelfAttributes();
    if (attribute == nullptr)
    {
        return;
    }
    CorvaFramework::ProfilerModule::Instance().SetLowPowerModeTime(0.0f);
    for (const SwitchAttribute& entry : kSwitches)
    {
        attribute->UnRegisterNotify(entry.attr, this, &SystemSettingManager::OnRoleAttributeChange);
    }
    GameGeneralScriptUtility::SendNotify(NOTIFY::WndVisable, {Boxed(std::string("Loading")), Boxed(true)});
    GameGeneralScriptUtility::SendNotify(NOTIFY::ScriptRefresh,
                                         {Boxed(std::string("Loading")), Boxed(std::string("2,100,100,"))});
}

void SystemSettingManager::OnLowPower(bool isLowPower)
{
    if (!m_IsSavePowerMode)
    {
        return;
    }
    if (!isLowPower)
    {
        SetApplicationBrightness(-1.0f);
        return;
    }
    RoleOutbox::ToBus(GM::LockScreenNotify, true);
}

void SystemSettingManager::OnEnterLowPower(const BaseMessage& message)
{
    if (!message.Get<bool>(0))
    {
        SetApplicationBrightness(-1.0f);
        return;
    }
    float brightness = LOW_POWER_BRIGHTNESS;
    if (const Boxed& given = message.Get(1); !given.IsNull())
    {
        try
        {
            brightness = CorvaFramework::ConvertParam<float>(given);
        }
        catch (const std::exception&)
        {
            // A value that is not a number dims as far as the default does.
            brightness = LOW_POWER_BRIGHTNESS;
        }
    }
    SetApplicationBrightness(brightness);
}

void SystemSettingManager::SetApplicationBrightness(float brightness)
{
    if (brightness != -1.0f)
    {
        brightness = std::clamp(brightness, 0.0f, 1.0f);
    }
    try
    {
        CorvaFramework::DeviceUtility::SetScreenBright(brightness);
    }
    catch (const std::exception&)
    {
        // Without a running activity there is no window to dim.
    }
}

void SystemSettingManager::ApplicationQuit()
{
    Platform::Engine::Application::Quit();
}

int32_t SystemSettingManager::Stored(SystemSetting group, int32_t type)
{
    SaveRecordArchiver* settings = Settings();
    return settings != nullptr ? settings->GetSystemSetting(static_cast<int32_t>(group), type)
                               : SaveRecordArchiver::Missing;
}

void SystemSettingManager::Store(SystemSetting group, int32_t type, bool value)
{
    if (SaveRecordArchiver* settings = Settings())
    {
        settings->SaveSyatemSetting(static_cast<int32_t>(group), type, value ? 1 : 0, true);
    }
}

void SystemSettingManager::StoreFromServer(int32_t type, int32_t value)
{
    if (SaveRecordArchiver* settings = Settings())
    {
        settings->SaveSyatemSetting(static_cast<int32_t>(SystemSetting::GameSetting), type,
                                    static_cast<uint8_t>(value), false);
    }
}

void SystemSettingManager::SendPlayerSwitch(uint8_t id, int32_t value)
{
    auto request = NetworkProtocol::PlayerSwitch::Create();
    request->id = id;
    request->value = static_cast<uint8_t>(value);
    RoleOutbox::ToServer(request);
}

void SystemSettingManager::SetStrangerMessages(int32_t value)
{
    const auto& config = SystemSettingHooks::Current().GetFriendChatSystemConfig;
    std::array<bool, 5> switches = config ? config() : std::array<bool, 5>{};
    switches[1] = value == 0;
    std::vector<Boxed> args;
    for (bool on : switches)
    {
        args.emplace_back(static_cast<int32_t>(on ? 1 : 0));
    }
    GameGeneralScriptUtility::SendNotify(NOTIFY::RequestContactConfig, args);
}

} // namespace CorvaGame
