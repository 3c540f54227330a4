/*
 * Loads the list of agencies, then the server list of the one chosen, and hands over to
 * SelectServer. Entering the state opens the window and posts a signed form; the reply is JSON
 * whose data field holds percent-escaped XML. Its entries fill m_AgencyInfos, while m_AgencyMap
 * leads from a GroupID to a position in that list. The SelectAgencyEnd notice picks an entry by
 * that id and fetches its first address, whose reply fills OEMServerListDataPool. Both fetches go
 * through Request, which passes replies to their handlers on the main thread.
 */
#include "game/app/SelectAgencyState.h"

#include <stdexcept>

#include "framework/crypto/CryptoUtility.h"
#include "framework/download/HttpTransfer.h"
#include "framework/download/WebRequestModule.h"
#include "framework/kernel/FSMSystem.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetworkUtility.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/text/LogText.h"
#include "game/app/FeatureSupport.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/FormatException.h"
#include "platform/runtime/NumberText.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_framework.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

namespace
{

using FeatureSupport::Bus;

std::optional<std::string> GlobalConfig(const std::string& key)
{
    if (const auto row = FrameworkGlobalConfigDataPool::Instance().Get(key))
    {
        return row->Value;
    }
    return std::nullopt;
}

// A decimal 32-bit number; 0 for anything else.
int32_t ToInt(const char* text)
{
    int32_t number = 0;
    return Platform::Runtime::TryParse(std::string_view(text), number) ? number : 0;
}

std::optional<std::string> Attribute(pugi::xml_node element, const char* name)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    // pugixml gives an empty text for a missing attribute as well, so this test is what keeps
    // missing apart from empty.
    if (!attribute)
    {
        return std::nullopt;
    }
    return std::string(attribute.value());
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    // Not a hex digit; UrlUnescape checks for this before it combines two digits.
    return -1;
}

// Percent escapes become their bytes; a broken escape stays as written.
std::string UrlUnescape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Both digits must be present and valid. "%3C" becomes 3 * 16 + 12 = 60, which is '<',
        // while "%3" and "%zz" are copied unchanged. A '+' is not turned into a space.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0)
        {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

const Boxed* Field(const Platform::Runtime::BoxedDictionary& object, const char* name)
{
    return object.Find(Boxed(std::string(name)));
}

} // namespace

// Fills the entry from one XML element. A null element changes nothing. A missing OEMUrl throws to
// the handler below, so the fields read before it keep their new values while Byname, AbleNew and
// IsTest are not read.
void AgencyInfo::UpdateInfo(pugi::xml_node element)
{
    if (!element)
    {
        return;
    }
    try
    {
        // A missing attribute reads as empty text and so becomes 0.
        m_GroupID = ToInt(element.attribute("GroupID").value());
        m_GroupName = Attribute(element, "GroupName");
        m_StartTime = Attribute(element, "StartTime");
        m_GroupDir = Attribute(element, "GroupDir");
        const std::optional<std::string> urls = Attribute(element, "OEMUrl");
        if (!urls)
        {
            throw std::runtime_error("attribute OEMUrl is missing");
        }
        size_t start = 0;
        while (true)
        {
            // Empty pieces are kept: "a;;b" gives "a", "" and "b", and an empty attribute gives
            // one empty address.
            const size_t cut = urls->find(';', start);
            m_OEMUrls.push_back(
                urls->substr(start, cut == std::string::npos ? std::string::npos : cut - start));
            if (cut == std::string::npos)
            {
                break;
            }
            start = cut + 1;
        }
        m_Byname = Attribute(element, "Byname");
        m_AbleNew = ToInt(element.attribute("AbleNew").value());
        m_IsTest = ToInt(element.attribute("IsTest").value());
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("读取代理信息节点发生异常：{0}", e.what());
    }
}

SelectAgencyState::SelectAgencyState() = default;

SelectAgencyState::~SelectAgencyState()
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        // OnExit leaves this handler registered, so it has to be removed here before the object it
        // points at is gone.
        bus->UnRegister(NOTIFY::SelectAgencyEnd, {this, &SelectAgencyState::SelectAgencyEnd});
    }
}

void SelectAgencyState::OnInitialization()
{
    for (GameState key : {GameState::SelectServer, GameState::QuickLogin, GameState::ExitClient})
    {
        AddTransition(key, ActionOf(key));
    }
}

void SelectAgencyState::OnEnter(GlobalAction /*lastStateID*/)
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        const CorvaFramework::OnMessage end(this, &SelectAgencyState::SelectAgencyEnd);
        // OnExit keeps the registration, so entering again first removes the old one; the handler
        // is then registered once.
        bus->UnRegister(NOTIFY::SelectAgencyEnd, end);
        bus->Register(NOTIFY::SelectAgencyEnd, end);
        bus->Send(NOTIFY::OpenWnd, std::string(SelectAgencyWnd));
    }
    OnRequestAgencyList();
}

void SelectAgencyState::OnExit()
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(NOTIFY::CloseWnd, std::string(SelectAgencyWnd));
    }
}

// Builds the request form from the configured template, or answers nothing when the template or
// the game id is missing. The template writes '#' where the form needs '&': "g={0}#t={1}#s={2}"
// with game id 7 and 100 seconds becomes "g=7&t=100&s=" followed by the sign.
std::optional<std::string> SelectAgencyState::AgencyListParam(int64_t seconds)
{
    const std::optional<std::string> param = GlobalConfig("AgencyWebParam");
    const std::optional<std::string> gameId = GlobalConfig("AgencyWebGameID");
    if (!param || !gameId)
    {
        return std::nullopt;
    }
    std::string form = *param;
    // Done before the values go in, so a '#' inside a value is left alone.
    for (char& c : form)
    {
        if (c == '#')
        {
            c = '&';
        }
    }
    const std::string time = std::to_string(seconds);
    const std::string key =
        CorvaFramework::DeploymentSettings::GetSecret(AgencyListKeySetting, AgencyListKeyDefault);
    // The order game id, time, key is part of the signature. The key enters only this hash and is
    // not one of the form's values; the time is the same text that the form carries.
    const std::string sign = CorvaFramework::CryptoUtility::MD5Encrypt(*gameId + time + key);
    try
    {
        return Platform::Runtime::Format(form, *gameId, time, sign);
    }
    catch (const Platform::Runtime::FormatException& e)
    {
        // A template that names more values than the three (or is malformed) keeps what it cannot fill.
        CDebug::LogError("AgencyWebParam: {0}", std::string(e.what()));
        const std::string values[] = {*gameId, time, sign};
        // Only {0}, {1} and {2} are filled, so a template with {3} keeps that text in the form.
        for (size_t index = 0; index < 3; ++index)
        {
            const std::string placeholder = "{" + std::to_string(index) + "}";
            // The search resumes after the inserted value, so a value that itself contains the
            // placeholder cannot make the loop endless.
            for (size_t at = form.find(placeholder); at != std::string::npos;
                 at = form.find(placeholder, at + values[index].size()))
            {
                form.replace(at, placeholder.size(), values[index]);
            }
        }
        return form;
    }
}

void SelectAgencyState::OnRequestAgencyList()
{
    CDebug::Log("请求代理信息列表");
    const std::optional<std::string> url = GlobalConfig("AgencyWebURL");
    const std::optional<std::string> param = AgencyListParam(CorvaFramework::NetworkUtility::GetTickCount());
    // Without an address or a form no request is made, so the list callback does not run and
    // GM::OnLoadAgencyInfo is not sent.
    if (!url || !param)
    {
        return;
    }
    Request(*url, *param, &SelectAgencyState::OnRequestAgencyListCallBack);
}

void SelectAgencyState::Request(const std::string& url, const std::string& param,
                                void (SelectAgencyState::*handle)(const std::string&))
{
    // The reply may arrive after this state is destroyed. The weak pointer is tested on the main
    // thread just before the handler runs, and a reply for a destroyed state is dropped.
    const std::weak_ptr<int> alive = m_Alive;
    auto answer = [this, alive, handle](const std::string& reply)
    {
        CorvaFramework::LoomUtility::QueueOnMainThread(
            [this, alive, handle, reply]
            {
                if (alive.lock())
                {
                    (this->*handle)(reply);
                }
            });
    };
    // The agency list names operator-list addresses: only a trusted channel may choose them. A refused
    // address is asked nothing and answers as a failed request does.
    if (!CorvaFramework::HttpTransfer::AdmitsAddress(url))
    {
        // An empty reply takes the same path as a real one: the agency handler still reports its
        // count, and the server list handler still moves on to SelectServer.
        answer("");
        return;
    }
    CorvaFramework::WebRequestModule::Instance().AddRequest(url, param, answer);
}

// Checks the JSON envelope, then passes each matching XML element to `item`. False means that
// `item` was not called at all; true may also mean that no element matched.
bool SelectAgencyState::ReadAgencyListReply(std::string_view reply,
                                            const std::function<void(pugi::xml_node item)>& item)
{
    const Boxed json = CorvaFramework::JsonSerializerUtility::Decode(std::optional<std::string_view>(reply));
    const std::shared_ptr<Platform::Runtime::BoxedDictionary> object = json.AsDictionary();
    if (!object)
    {
        CDebug::LogError("获取代理数据失败！");
        return false;
    }
    const Boxed* state = Field(*object, "state");
    const Boxed* msg = Field(*object, "msg");
    const Boxed* data = Field(*object, "data");
    int64_t stateValue = 0;
    try
    {
        // A missing or unconvertible state counts as 0 and is therefore refused, since only 1
        // means success.
        stateValue = state != nullptr ? state->ConvertTo<int64_t>() : 0;
    }
    catch (const std::exception&)
    {
        stateValue = 0;
    }
    if (stateValue != 1)
    {
        static CorvaFramework::ReceivedValueLine s_refused;
        s_refused.Error("{0}", CorvaFramework::LogSafeText(msg != nullptr ? msg->ToString() : std::string()));
        return false;
    }
    CDebug::Log("成功获取到代理列表！");
    // The XML travels percent-escaped inside the JSON text and must be unescaped before parsing. A
    // missing data field gives an empty text.
    const std::string xml = UrlUnescape(data != nullptr ? data->ToString() : std::string());
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_doctype);
    if (!parsed)
    {
        CDebug::LogError("读取代理列表异常：{0}", parsed.description());
        return false;
    }
    for (const pugi::xpath_node& found : document.select_nodes(AGENCY_LIST_XML))
    {
        item(found.node());
    }
    return true;
}

void SelectAgencyState::OnRequestAgencyListCallBack(const std::string& reply)
{
    if (!reply.empty())
    {
        ReadAgencyListReply(reply,
                            [this](pugi::xml_node element)
                            {
                                const int32_t id = ToInt(element.attribute("GroupID").value());
                                // A GroupID already known updates its entry in place, so the list
                                // holds one entry per id. Elements whose id is missing or not a
                                // number all share id 0.
                                if (auto known = m_AgencyMap.find(id); known != m_AgencyMap.end())
                                {
                                    (*m_AgencyInfos)[known->second]->UpdateInfo(element);
                                }
                                else
                                {
                                    m_AgencyInfos->push_back(std::make_shared<AgencyInfo>(element));
                                    // Computed after the push, so size() - 1 is the new entry: the
                                    // first agency gets position 0. Stored positions rely on
                                    // entries being neither removed nor reordered.
                                    m_AgencyMap.emplace(id, m_AgencyInfos->size() - 1);
                                }
                            });
    }
    CDebug::Log("得到代理列表个数：{0}", static_cast<int32_t>(m_AgencyInfos->size()));
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        // Sent for an empty or refused reply too, so receivers must expect an empty list.
        bus->Send(GM::OnLoadAgencyInfo);
    }
}

void SelectAgencyState::SelectAgencyEnd(const BaseMessage& msg)
{
    const int32_t id = msg.Get<int32_t>(0);
    const auto known = m_AgencyMap.find(id);
    // An unknown id or an agency without addresses starts no request, and the state remains
    // current.
    if (known == m_AgencyMap.end() || (*m_AgencyInfos)[known->second]->m_OEMUrls.empty())
    {
        return;
    }
    Request((*m_AgencyInfos)[known->second]->m_OEMUrls.front(), "",
            &SelectAgencyState::OnRequestAgencyOEMListCallBack);
}

void SelectAgencyState::OnRequestAgencyOEMListCallBack(const std::string& reply)
{
    if (!reply.empty())
    {
        // Reading the server list may fail by result or by exception; both are only logged, so
        // control still reaches the transition below.
        try
        {
            const CorvaFramework::LoadResult result = OEMServerListDataPool::Instance().FromDocument(reply);
            if (!result.Succeeded() || OEMServerListDataPool::Instance().Invalid())
            {
                static CorvaFramework::ReceivedValueLine s_unreadable;
                s_unreadable.Error("无法解析服务器资料, {0}",
                                   CorvaFramework::LogSafeText(result.Text().value_or(std::string())));
            }
            else
            {
                CDebug::Log("服务器信息下载完成!");
            }
        }
        catch (const std::exception& e)
        {
            CDebug::LogError("读取代理列表异常：{0}", e.what());
        }
    }
    // Reached whatever the reply held, so a failed download also leads to SelectServer, with
    // whatever the pool then holds.
    if (FSM() != nullptr)
    {
        FSM()->Transition(GameState::SelectServer);
    }
}

} // namespace CorvaGame
