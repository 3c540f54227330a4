/*
 * Gives scripts free functions for the agency choice, the server list document, payments and the
 * channel SDK, and keeps no state of its own. Lookups read the client's state machine and the
 * launcher data pools, and missing data comes back as a null view, an empty optional or an empty
 * string. Views of the server list share ownership with the object they were taken from, so they
 * stay valid while a script holds them. Payments pass to PaymentDataManager with its result
 * dropped, while success, purchase and share reports go to the SDK manager and are skipped when
 * there is none.
 */
#include "game/script/AccountWebScriptAPI.h"

#include <charconv>
#include <string_view>

#include "framework/log/CDebug.h"
#include "game/app/Client.h"
#include "game/app/GameStates.h"
#include "game/app/GlobalFSM.h"
#include "game/app/Managers.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/economy/PaymentDataManager.h"
#include "platform/runtime/NumberText.h"
#include "tables/launcher.h"

namespace CorvaGame::AccountWebScriptAPI
{

using CorvaFramework::CDebug;

namespace
{

// A number as the runtime reads one: surrounding white space and a leading sign allowed.
std::optional<int32_t> ParseInt(std::string_view text)
{
    // An empty result marks unreadable text, so callers can tell it apart from a real 0.
    int32_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}

} // namespace

AgencyInfos GetAgencyInfo()
{
    // Tested first, so that the instance is not asked for when no client exists.
    if (!Client::Exists())
    {
        return AgencyInfos(nullptr);
    }
    GlobalFSM& fsm = Client::Instance().FSM();
    // Agency data is offered only in the agency selection state. The id is checked before the
    // state is fetched by type, and a null state still gives a null view.
    if (fsm.CurrentStateID() != GlobalAction::SelectAgency)
    {
        return AgencyInfos(nullptr);
    }
    const SelectAgencyState* state = fsm.GetCurrentState<SelectAgencyState>();
    if (state == nullptr)
    {
        return AgencyInfos(nullptr);
    }
    return AgencyInfos(state->SharedAgencyInfo());
}

bool IsLoadAgency()
{
    // True exactly while the boot configuration's area id is 0.
    return BootConfigDataPool::Instance().GetAreaID() == 0;
}

std::shared_ptr<const OEMServerList> GetOEMServerList()
{
    return OEMServerListDataPool::Instance().Oem();
}

// Looks up one group's rows. A missing list, a missing id and an unknown group all give no value,
// whereas a known group without rows gives an empty list, so a script can tell the two apart.
ServerRows GetOEMServerListByGroupID(const std::optional<std::string>& _ID)
{
    const std::shared_ptr<const OEMServerList> oem = GetOEMServerList();
    if (oem == nullptr || !_ID.has_value())
    {
        return std::nullopt;
    }
    const auto group = oem->ServerListData.find(*_ID);
    if (group == oem->ServerListData.end())
    {
        return std::nullopt;
    }
    std::vector<std::shared_ptr<const OEMServerList::OemServerListData>> rows;
    rows.reserve(group->second.size());
    // The row must be a reference into the document: the pointers built below take its address,
    // and a copy would be gone after each pass.
    for (const OEMServerList::OemServerListData& row : group->second)
    {
        // Each row keeps the document alive while a script holds it.
        rows.emplace_back(oem, &row);
    }
    return rows;
}

std::optional<std::string> GetGameNotice()
{
    // The notice points into the document, so this local pointer keeps the document alive until
    // the text has been copied.
    const std::shared_ptr<const OEMServerList> oem = GetOEMServerList();
    const std::string* notice = oem != nullptr ? oem->Value(OEMServerList::BaseKey::config_notice) : nullptr;
    return notice != nullptr ? std::optional<std::string>(*notice) : std::nullopt;
}

// A null object reads as no view (nil), as the binder refuses a nil self before it calls these.
OemValues NormalValues(const std::shared_ptr<const OEMServerList>& oem)
{
    // The pointer addresses the member but shares ownership of the whole document. The null test
    // comes first because a member's address must not be taken through a null pointer.
    return OemValues(
        oem ? std::shared_ptr<const std::map<OEMServerList::BaseKey, std::string>>(oem, &oem->NormalValues)
            : nullptr);
}

OemGroups GroupsData(const std::shared_ptr<const OEMServerList>& oem)
{
    return OemGroups(
        oem ? std::shared_ptr<const std::vector<OEMServerList::OemGroupData>>(oem, &oem->GroupsData)
            : nullptr);
}

OemIps IPData(const std::shared_ptr<const OEMServerList>& oem)
{
    return OemIps(oem ? std::shared_ptr<const std::vector<OEMServerList::OemIpData>>(oem, &oem->IPData)
                      : nullptr);
}

OemServerLists ServerListData(const std::shared_ptr<const OEMServerList>& oem)
{
    return OemServerLists(oem ? std::shared_ptr<const OEMServerList::ServerLists>(oem, &oem->ServerListData)
                              : nullptr);
}

// The owner here is the entry's pointer, not the document's, so the view holds whatever that
// pointer keeps alive.
OemIpPorts ip_ports(const std::shared_ptr<const OEMServerList::OemIpData>& entry)
{
    return OemIpPorts(entry ? std::shared_ptr<const std::vector<std::pair<std::string, std::string>>>(
                                  entry, &entry->ip_ports)
                            : nullptr);
}

// The type number is cast to PayType without a lookup, so the script's numbers must match that
// enum.
void StartPay(int32_t _Type, int32_t _Amount, const std::optional<std::string>& _Param)
{
    (void)PaymentDataManager::Instance().StartPay(static_cast<PaymentDataManager::PayType>(_Type), _Amount,
                                                  _Param);
}

// Differs from the overload above only in passing a name along.
void StartPay(int32_t _Type, int32_t _Amount, const std::optional<std::string>& name,
              const std::optional<std::string>& _Param)
{
    (void)PaymentDataManager::Instance().StartPay(static_cast<PaymentDataManager::PayType>(_Type), _Amount,
                                                  name, _Param);
}

void StartSdkPay(const std::vector<std::string>& parms)
{
    CDebug::Log("StartSdkPay---1");
    (void)PaymentDataManager::Instance().StartSdkPay(parms);
}

int64_t GetChannelId()
{
    // Without an SDK manager the id is 0, and that 0 is logged and returned like a real one.
    const SDKPluginsManager* sdk = Managers::ChannelSDK();
    const int64_t id = sdk != nullptr ? sdk->GetChannelId() : 0;
    CDebug::Log("CL channelIndex:" + std::to_string(id));
    return id;
}

std::string GetChannelIndex()
{
    const auto boot = BootConfigDataPool::Instance().GetBoot(-1, false);
    // A missing boot entry reads as an empty channel.
    return boot != nullptr ? boot->Channel : std::string();
}

void OnPaySuccess(double cash, PayType type, double coin)
{
    if (SDKPluginsManager* sdk = Managers::ChannelSDK())
    {
        sdk->OnPaySuccess(cash, type, coin);
    }
}

void OnPaySuccess(const std::string& userId, const std::string& orderId, const std::string& itemName,
                  int32_t amount)
{
    if (SDKPluginsManager* sdk = Managers::ChannelSDK())
    {
        sdk->OnPaySuccess(userId, orderId, itemName, amount);
    }
}

void OnPaySuccess(const std::string& userId, const std::string& orderId, const std::string& itemName,
                  int32_t amount, int32_t coin, PayType type)
{
    if (SDKPluginsManager* sdk = Managers::ChannelSDK())
    {
        sdk->OnPaySuccess(userId, orderId, itemName, amount, coin, type);
    }
}

// Takes the pay type as text: "0" becomes AliPay, "1" WeChat, and another number such as "7" None,
// with the coin still passed on.
void OnPaySuccess(const std::string& userId, const std::string& orderId, const std::string& itemName,
                  int32_t amount, int32_t coin, const std::string& type)
{
    CDebug::Log("CL.....................OnPaySuccess---------------------------------");
    const std::optional<int32_t> number = ParseInt(type);
    // Text that is no number falls back to the overload without coin and type, so the coin amount
    // is not reported.
    if (!number.has_value())
    {
        OnPaySuccess(userId, orderId, itemName, amount);
        return;
    }
    const PayType payType = *number == 0 ? PayType::AliPay : *number == 1 ? PayType::WeChat : PayType::None;
    // The enum argument selects the overload above; passing the text again would call this
    // function endlessly.
    OnPaySuccess(userId, orderId, itemName, amount, coin, payType);
}

// The item, price and count are passed on unchanged.
void OnBuyItem_Analytics(const std::string& itemId, double price, int32_t count)
{
    if (SDKPluginsManager* sdk = Managers::ChannelSDK())
    {
        sdk->OnBuyItem(itemId, price, count);
    }
}

// Takes a list of platforms, where the variant without a board takes exactly one.
void OnShareWithBoard(const std::string& title, const std::string& content, const std::string& imgName,
                      const std::string& url, const std::vector<SharePlatform>& platforms)
{
    if (SDKPluginsManager* sdk = Managers::ChannelSDK())
    {
        sdk->OnShareWithBoard(title, content, imgName, url, platforms);
    }
}

void OnShareWithNoBoard(const std::string& title, const std::string& content, const std::string& imgName,
                        const std::string& url, SharePlatform platform)
{
    if (SDKPluginsManager* sdk = Managers::ChannelSDK())
    {
        sdk->OnShareWithNoBoard(title, content, imgName, url, platform);
    }
}

} // namespace CorvaGame::AccountWebScriptAPI
