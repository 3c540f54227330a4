#pragma once
// What the login, account and shop window scripts reach through "GameGeneralScriptUtility" and "CL"
// (described in Game.bind): the account web requests of the login manager, the anti-addiction request,
// the agency list and the area server list, payment, the channel's id and analytics reports, and
// sharing. None of these logs its arguments: they carry passwords, codes, tokens and identity numbers.
// Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/config/RowMapView.h"
#include "game/app/SelectAgencyState.h"
#include "game/channel/AnalyticsPluginTools.h"
#include "game/channel/SharePluginTools.h"
#include "game/script/SharedMapStack.h"
#include "tables/members/OEMServerList.h"

namespace CorvaGame::AccountWebScriptAPI
{

// The agency state's own list; nil outside the agency choice.
using AgencyInfos = CorvaFramework::KeyListView<std::shared_ptr<AgencyInfo>>;
using ServerRows = std::optional<std::vector<std::shared_ptr<const OEMServerList::OemServerListData>>>;

// The agency list while the game state machine is in the agency choice; none in any other state.
AgencyInfos GetAgencyInfo();
// No boot row, or its area id is 0.
bool IsLoadAgency();
std::shared_ptr<const OEMServerList> GetOEMServerList();
// The loaded document's servers of the group, sharing the document; none for an unknown group.
ServerRows GetOEMServerListByGroupID(const std::optional<std::string>& _ID);
std::optional<std::string> GetGameNotice();

// The document's own lists and maps, read only; each shares the document, so whatever a script keeps
// of them keeps it alive.
using OemValues = SharedMapView<std::map<OEMServerList::BaseKey, std::string>>;
using OemGroups = CorvaFramework::KeyListView<OEMServerList::OemGroupData>;
using OemIps = CorvaFramework::KeyListView<OEMServerList::OemIpData>;
using OemIpPorts = CorvaFramework::KeyListView<std::pair<std::string, std::string>>;
using OemServerLists = SharedMapView<OEMServerList::ServerLists>;
OemValues NormalValues(const std::shared_ptr<const OEMServerList>& oem);
OemGroups GroupsData(const std::shared_ptr<const OEMServerList>& oem);
OemIps IPData(const std::shared_ptr<const OEMServerList>& oem);
OemServerLists ServerListData(const std::shared_ptr<const OEMServerList>& oem);
OemIpPorts ip_ports(const std::shared_ptr<const OEMServerList::OemIpData>& entry);

// The payment manager's results are dropped.
void StartPay(int32_t _Type, int32_t _Amount, const std::optional<std::string>& _Param);
void StartPay(int32_t _Type, int32_t _Amount, const std::optional<std::string>& name,
              const std::optional<std::string>& _Param);
void StartSdkPay(const std::vector<std::string>& parms);

// 0 without a channel plug-in.
int64_t GetChannelId();
// The boot row's channel text; "" without a boot row.
std::string GetChannelIndex();

// Reports to the channel's analytics only.
void OnPaySuccess(double cash, PayType type, double coin);
void OnPaySuccess(const std::string& userId, const std::string& orderId, const std::string& itemName,
                  int32_t amount);
void OnPaySuccess(const std::string& userId, const std::string& orderId, const std::string& itemName,
                  int32_t amount, int32_t coin, PayType type);
// A type text of 0 reports AliPay, 1 WeChat, another number None; one that is no number reports
// without coin and type.
void OnPaySuccess(const std::string& userId, const std::string& orderId, const std::string& itemName,
                  int32_t amount, int32_t coin, const std::string& type);
void OnBuyItem_Analytics(const std::string& itemId, double price, int32_t count);

// The picture name is confined to the persistent folder by the channel manager.
void OnShareWithBoard(const std::string& title, const std::string& content, const std::string& imgName,
                      const std::string& url, const std::vector<SharePlatform>& platforms);
void OnShareWithNoBoard(const std::string& title, const std::string& content, const std::string& imgName,
                        const std::string& url, SharePlatform platform);

} // namespace CorvaGame::AccountWebScriptAPI
