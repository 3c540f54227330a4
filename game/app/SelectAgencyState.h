#pragma once
// The agency list state: fetches the operators ("agencies") from the agency web service, shows them in
// the window "SelectAgency", and after the player's choice loads that agency's server list and returns
// to the server list state. The list is kept across visits. Main thread; the web replies are handed
// to the main thread before they are read.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "framework/message/BaseMessage.h"
#include "game/app/GameStateBase.h"

namespace CorvaGame
{

// One agency; window scripts read its fields by name.
class AgencyInfo
{
public:
    AgencyInfo() = default;
    explicit AgencyInfo(pugi::xml_node element) { UpdateInfo(element); }

    // Reads the attributes in order; a missing "OEMUrl" stops the read (logged), keeping what was read.
    void UpdateInfo(pugi::xml_node element);

    int32_t m_GroupID = 0;
    // None once a read found the attribute missing.
    std::optional<std::string> m_GroupName{""};
    std::optional<std::string> m_StartTime{""};
    std::optional<std::string> m_GroupDir{""};
    std::vector<std::string> m_OEMUrls;
    std::optional<std::string> m_Byname{""};
    int32_t m_AbleNew = 0;
    int32_t m_IsTest = 0;
};

class SelectAgencyState : public GameStateBase
{
public:
    static constexpr const char* SelectAgencyWnd = "SelectAgency";
    static constexpr const char* AGENCY_LIST_XML = "root/gamelist/item";
    // The signing key of the agency web service is a deployment secret.
    static constexpr const char* AgencyListKeySetting = "agency.list.key";
    static constexpr const char* AgencyListKeyDefault = "k7p2x9m4q8w3e6r1t5y0u2i8o4a6s9d3";

    SelectAgencyState();
    // Its message handler goes with it.
    ~SelectAgencyState() override;

    GlobalAction ID() const override { return GlobalAction::SelectAgency; }

    void OnRequestAgencyList();
    void OnRequestAgencyListCallBack(const std::string& reply);
    void SelectAgencyEnd(const CorvaFramework::BaseMessage& msg);
    void OnRequestAgencyOEMListCallBack(const std::string& reply);
    using AgencyList = std::vector<std::shared_ptr<AgencyInfo>>;
    const AgencyList& GetAgencyInfo() const { return *m_AgencyInfos; }
    // The state's own list, which each reply fills in place: a list taken before a reply shows it.
    const std::shared_ptr<AgencyList>& SharedAgencyInfo() const { return m_AgencyInfos; }

    // The agency web service's reply: a JSON object whose "state" is 1 and whose "data" is the URL-escaped
    // list document; each agency element goes to `item` in document order. False, logged, otherwise.
    static bool ReadAgencyListReply(std::string_view reply,
                                    const std::function<void(pugi::xml_node item)>& item);
    // The parameter text of the list request at `seconds` since 1970 (UTC).
    static std::optional<std::string> AgencyListParam(int64_t seconds);

protected:
    void OnInitialization() override;
    void OnEnter(GlobalAction lastStateID) override;
    void OnExit() override;

private:
    // Sends the request; the reply runs `handle` on the main thread while this state lives.
    void Request(const std::string& url, const std::string& param,
                 void (SelectAgencyState::*handle)(const std::string&));

    std::shared_ptr<AgencyList> m_AgencyInfos = std::make_shared<AgencyList>();
    std::map<int32_t, size_t> m_AgencyMap;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

} // namespace CorvaGame
