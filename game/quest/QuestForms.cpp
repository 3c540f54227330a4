// The server's text-driven windows: named forms, the NPC dialogue and the server message boxes.

#include <algorithm>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/serialization/ConvertUtility.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/text/LogText.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/channel/SDKPluginsManager.h"
#include "game/chat/ChatDataManager.h"
#include "game/growth/EnhanceDataManager.h"
#include "game/growth/GuardDataManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/gui/MessageBoxManger.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/quest/QuestDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RolePathfinding.h"
#include "game/team/TeamDataManager.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/DialogButtonMarkup.h"
#include "protocol/messages/NpcDialogText.h"
#include "protocol/messages/ServerText.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::GUIScript;
using NetworkProtocol::NpcDialogText;
using NetworkProtocol::ServerText;
using Platform::Runtime::Boxed;

// A server box text longer than this, or with more buttons, is dropped: the mark-up scan removes each
// button from the whole text, so their product is what a box may cost.
constexpr size_t MaxBoxTextBytes = 65535;
// At both limits the scan handles about 32 times 65,535 bytes, roughly 2.1 million, for one box;
// raising either limit raises that product.
constexpr size_t MaxBoxButtons = 32;

// The NPC whose dialogue shows the quest states as they came.
constexpr std::string_view FightTestNpc = "战斗测试官员";
// RebuildStates puts this before the titles the server sent, so "A" becomes "|| |A". Entries made
// from the NPC's functions get a title of the form "x|y" instead, and the two kinds stay
// distinguishable in one list.
constexpr std::string_view ReceivedTitlePrefix = "|| |";

using FeatureSupport::Bus;
using FeatureSupport::Raise;

void OpenWnd(const std::string& scriptName)
{
    GUIScript::OpenWnd(scriptName, Boxed(), true);
}

// The first `count` bytes of a byte field, never more than it holds.
std::span<const int8_t> Prefix(const std::vector<int8_t>& bytes, size_t count)
{
    // The span borrows the message's storage and copies nothing, so it may be used only while the
    // message lives and its field is unchanged.
    return std::span<const int8_t>(bytes.data(), std::min(count, bytes.size()));
}

// ---- forms ---------------------------------------------------------------------------------------

std::shared_ptr<Platform::Runtime::BoxedDictionary> JsonObject(const std::string& text)
{
    // JSON that decodes to something other than an object gives null here, and the form handlers
    // take that as a bad form.
    return QuestDataManager::ParseJsonString(text).AsDictionary();
}

// Null for a missing key and for a null object alike. The result points into the dictionary, so
// the caller has to keep the object while using it.
const Boxed* Member(const std::shared_ptr<Platform::Runtime::BoxedDictionary>& object, const char* key)
{
    return object != nullptr ? object->Find(Boxed(key)) : nullptr;
}

void OnGemInlayTable(const std::string& text)
{
    const auto object = JsonObject(text);
    if (object == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_notObject;
        s_notObject.Error("ShowFormNtf: the GemInlayTable form is not a JSON object; ignored");
        return;
    }
    const Boxed* onOff = Member(object, "switch");
    const Boxed* table = Member(object, "table");
    // The rule is on only when "switch" reads exactly "on"; a missing or different value turns it
    // off. A "table" that is not a list is passed on as null, so {"switch":"on"} alone gives an
    // enabled rule without a table.
    EnhanceDataManager::Instance().SetGemInlayRule(onOff != nullptr && onOff->ToString() == "on",
                                                   table != nullptr && table->AsList() ? *table : Boxed());
}

void OnRoleTransfer(const std::string& text)
{
    const auto object = JsonObject(text);
    // The mere presence of "ErrMsg" means failure; its value is not looked at. Only a success
    // raises the message, a failure is just logged.
    if (object == nullptr || Member(object, "ErrMsg") != nullptr)
    {
        CDebug::Log("转角失败");
        return;
    }
    CDebug::Log("转角成功");
    Raise(GM::RoleTransferSuccess);
}

void OnEquipTransfer(const std::string& text)
{
    const auto object = JsonObject(text);
    if (object == nullptr || Member(object, "ErrMsg") != nullptr)
    {
        CDebug::Log("装备转换失败");
        return;
    }
    // A success is announced only with the GUID of the converted item, handed on as text; an
    // object with neither "ErrMsg" nor "GUID" does nothing.
    if (const Boxed* guid = Member(object, "GUID"))
    {
        const std::string value = guid->ToString();
        CDebug::Log("装备转换成功：" + value);
        Raise(GM::EquipTransferSuccess, value);
    }
}

void OnGuildListWnd()
{
    // Unregistered first so that a repeated form leaves the handler registered once.
    GameGeneralScriptUtility::UnRegisterMessage(GM::GetFactionList, "MainUI", "OnRecvFactionList");
    GameGeneralScriptUtility::RegisterMessage(GM::GetFactionList, "MainUI", "OnRecvFactionList");
    // The request goes out last so that MainUI is already registered when the list arrives.
    GameGeneralScriptUtility::SendNotify(NOTIFY::GetFactionList);
}

void OnThirdPartyBitUpdate(const std::string& text)
{
    if (text.empty())
    {
        return;
    }
    const auto pairs = CorvaFramework::StringSplitUtility::SplitArray(text, ",");
    if (!pairs)
    {
        return;
    }
    for (const std::string& pair : *pairs)
    {
        const auto parts = CorvaFramework::StringSplitUtility::SplitArray(pair, ":");
        // From "PlayerCreatTime:123,Other:4" only "123" is handed to the SDK manager. The key has
        // to match in this exact spelling, and pairs with other keys or without a value are passed
        // over.
        if (parts && parts->size() >= 2 && (*parts)[0] == "PlayerCreatTime")
        {
            if (SDKPluginsManager* sdk = Managers::ChannelSDK())
            {
                sdk->OnSetCreateRoleTime((*parts)[1]);
            }
        }
    }
}

void OnShieldList(const std::string& text)
{
    ChatDataManager& chat = ChatDataManager::Instance();
    // The received text is handed over before the list data is asked for; keep this order.
    chat.SetBlackListStr(text);
    chat.GetBlackListData();
}

// The walking place of one follow entry "<name>[<digit>...=<d><guid><d>"; none for another shape.
std::optional<std::pair<uint64_t, int32_t>> FollowEntry(std::string_view entry)
{
    // Traced for "abc[3]=(789)": the parts are "abc[3]" and "(789)", the character after the
    // bracket is 3, and dropping the first and last characters of the second part leaves 789, so
    // the result is {789, 3}. The two dropped characters are not checked. The id part needs at
    // least three characters so that something remains between them.
    const auto parts = CorvaFramework::StringSplitUtility::SplitArray(entry, "=");
    if (!parts || parts->size() != 2 || (*parts)[1].size() <= 2)
    {
        return std::nullopt;
    }
    const std::string& name = (*parts)[0];
    const std::string& id = (*parts)[1];
    const size_t bracket = name.find('[');
    if (bracket == std::string::npos || bracket + 1 >= name.size())
    {
        return std::nullopt;
    }
    // One character is read, so the place lies between 0 and 9; anything but a digit rejects the
    // entry.
    const char digit = name[bracket + 1];
    if (digit < '0' || digit > '9')
    {
        return std::nullopt;
    }
    const uint64_t guid =
        CorvaFramework::ConvertUtility::Str2uLong(std::string_view(id).substr(1, id.size() - 2));
    return std::pair<uint64_t, int32_t>{guid, digit - '0'};
}

// Replaces the team's follow group with the one in the text and tells the own role's pathfinding
// how its size changed. Entries of another shape are skipped, so a text without a usable entry
// leaves an empty group.
void OnNotifyFollowMembers(const std::string& text)
{
    TeamDataManager::FollowGroup group;
    if (const auto entries = CorvaFramework::StringSplitUtility::SplitArray(text, ","))
    {
        for (const std::string& entry : *entries)
        {
            if (const auto member = FollowEntry(entry))
            {
                group.Set(member->first, member->second);
            }
        }
    }
    TeamDataManager& team = TeamDataManager::Instance();
    // Read before the new group is stored below; afterwards the old size would be gone.
    const int before = team.MapTeamGUIDs().Count();
    const int after = group.Count();
    int change = -1;
    // The codes follow the sizes: 0 to 3 members gives 0, 2 to 3 gives 2, 3 to 0 gives 3, and an
    // equal size leaves -1. The start from an empty group has to be tested first, or it would be
    // taken for plain growth.
    if (before == 0 && after != 0)
    {
        change = 0;
    }
    else if (after > before)
    {
        change = 2;
    }
    else if (after < before)
    {
        change = 3;
    }
    team.MapTeamGUIDs(group);
    // An equal size is not reported to the walker, but the new group has already been stored by
    // then.
    if (change < 0)
    {
        return;
    }
    RoleManager* roles = Managers::Role();
    Role* self = roles != nullptr ? roles->Self() : nullptr;
    if (RolePathfinding* walker = self != nullptr ? self->Pathfinding() : nullptr)
    {
        walker->OnSelfTeamAutoMoveChange(change);
    }
}

void OnShowFormNtf(NetworkProtocol::ShowFormNtf& form)
{
    const std::optional<std::string> decoded =
        ServerText::Decode(Prefix(form.form_content, form.size), form.comp, "ShowFormNtf");
    if (!decoded)
    {
        return;
    }
    const std::string& text = *decoded;
    const std::string& name = form.form_name;
    // Raised for every form that decodes, before the names are compared, so scripts also receive
    // forms that have no branch below.
    Raise(GM::ShowForm, name, text);
    if (name == "GemInlayTable")
    {
        OnGemInlayTable(text);
    }
    else if (name == "RoleTransfer")
    {
        OnRoleTransfer(text);
    }
    else if (name == "EquipTransfer")
    {
        OnEquipTransfer(text);
    }
    else if (name == "HandInWnd")
    {
        GuardDataManager::Instance().CommitExpItem();
    }
    else if (name == "RoleDyeingWnd")
    {
        OpenWnd("RoleDyeingUI");
    }
    else if (name == "DoublePointWnd")
    {
        OpenWnd("HangUpUI");
    }
    else if (name == "PetDyeingWnd")
    {
        OpenWnd("PetDyeingUI");
    }
    else if (name == "GuildListWnd")
    {
        OnGuildListWnd();
    }
    else if (name == "ThirdPartyBitUpdate")
    {
        OnThirdPartyBitUpdate(text);
    }
    else if (name == "ShieldList")
    {
        OnShieldList(text);
    }
    else if (name == "NotifyFollowMembers")
    {
        OnNotifyFollowMembers(text);
    }
}

// ---- the NPC dialogue ----------------------------------------------------------------------------

// The nick name of the NPC role the id names; empty when no NPC role has it. Creates no role.
std::string NpcName(uint64_t guid)
{
    RoleManager* roles = Managers::Role();
    const Role* npc = roles != nullptr ? roles->GetRole(guid, false) : nullptr;
    return npc != nullptr && npc->RoleType() == eRoleType::Npc ? npc->Data()->NickName() : std::string();
}

NetworkProtocol::QUEST_STATE_ITEM::Ptr StateItem(std::string title, uint32_t templateId, uint8_t state)
{
    auto item = NetworkProtocol::QUEST_STATE_ITEM::Create();
    item->title = std::move(title);
    item->template_id = templateId;
    item->state = state;
    return item;
}

// The received states with their titles marked, then one state per function of the NPC. False when a
// function's quest id or state is no number in the runtime's integer form: the dialogue is then not
// shown, as an unreadable number ends the handler.
bool RebuildStates(NetworkProtocol::QUEST_STATES_INFO& states,
                   const std::vector<std::array<std::string, 4>>& functions)
{
    std::vector<NetworkProtocol::QUEST_STATE_ITEM::Ptr> items;
    // Moves the entries out of states, so after a false return states holds emptied pointers and
    // must not be used; OnNpcTalkAck leaves at once in that case. No entry may be null, which the
    // caller ensures by copying only the non-null ones.
    for (auto& received : states.item)
    {
        received->title.insert(0, ReceivedTitlePrefix);
        items.push_back(std::move(received));
    }
    for (const auto& function : functions)
    {
        // Holding the list at 65,535 entries keeps the 16-bit cast of the count below from
        // wrapping.
        if (items.size() >= std::numeric_limits<uint16_t>::max())
        {
            static CorvaFramework::ReceivedValueLine s_tooMany;
            s_tooMany.Error("NpcTalkAck: more entries than a dialogue holds; the rest are dropped");
            break;
        }
        uint32_t templateId = 0;
        uint8_t state = 0;
        if (!Platform::Runtime::TryParse(function[1], templateId) ||
            !Platform::Runtime::TryParse(function[2], state))
        {
            static CorvaFramework::ReceivedValueLine s_noQuest;
            s_noQuest.Error("NpcTalkAck: the function entry \"{0}\" has no quest number; no dialogue shown",
                            CorvaFramework::LogSafeText(function[3]));
            return false;
        }
        // The entry {"Shop", "12", "1", "x"} becomes title "x|Shop", template id 12 and state 1.
        items.push_back(StateItem(function[3] + "|" + function[0], templateId, state));
    }
    states.item = std::move(items);
    states.num = static_cast<uint16_t>(states.item.size());
    return true;
}

void OnNpcTalkAck(NetworkProtocol::NpcTalkAck& ack)
{
    std::optional<std::string> decoded = NpcDialogText::TalkText(ack);
    if (!decoded)
    {
        return;
    }
    // An empty text is turned into the NoText marker, so both cases take the same branch below.
    // The UnShowFlag text ends the handler before any window is touched.
    std::string text = decoded->empty() ? std::string(NpcDialogText::NoText) : std::move(*decoded);
    if (text == NpcDialogText::UnShowFlag)
    {
        return;
    }
    // The states are copied into a new message, so marking the titles leaves the received one
    // unchanged. The count is held to the entries present, null ones are dropped, and num is set
    // again to match.
    NetworkProtocol::QUEST_STATES_INFO states;
    if (ack.quest_states != nullptr)
    {
        const auto& received = ack.quest_states->item;
        const size_t count = std::min<size_t>(ack.quest_states->num, received.size());
        for (size_t i = 0; i < count; ++i)
        {
            if (received[i] != nullptr)
            {
                states.item.push_back(
                    StateItem(received[i]->title, received[i]->template_id, received[i]->state));
            }
        }
        states.num = static_cast<uint16_t>(states.item.size());
    }
    std::string shown;
    // For the one NPC named above, the dialogue text stays empty and the titles stay unmarked. An
    // NPC without a known role has an empty name and takes the normal path.
    if (NpcName(ack.npc_guid) != FightTestNpc)
    {
        if (text == NpcDialogText::NoText)
        {
            // Without functions there is no number to misread, so the result needs no check; the
            // call only marks the titles and sets the count.
            RebuildStates(states, {});
        }
        else
        {
            auto [dialogue, functions] = NpcDialogText::SplitFunctions(text);
            std::optional<std::vector<std::array<std::string, 4>>> entries;
            if (!functions.empty())
            {
                // When the function text cannot be split, the dialogue still opens with the
                // received states alone. An entry that splits but has an unreadable number ends
                // the handler instead.
                entries = QuestDataManager::SplitText(functions);
            }
            shown = std::move(dialogue);
            if (!RebuildStates(states, entries ? *entries : std::vector<std::array<std::string, 4>>{}))
            {
                return;
            }
        }
    }
    QuestDataManager& quests = QuestDataManager::Instance();
    const std::string stateText = quests.ParseQuestStates(states);
    CDebug::Test("{0}", CorvaFramework::LogSafeText(stateText));
    // Windows change only from here on, after every early return, so a rejected answer leaves the
    // screen as it was.
    const auto movie = GUIScript::GetWnd("NpcDialogMovieUI");
    if (movie != nullptr && movie->Visible())
    {
        GUIScript::CloseWnd("NpcDialogMovieUI");
        GUIScript::SetCameraLayer(CorvaFramework::eLayer::UI);
    }
    OpenWnd("NpcDialogBoxUI");
    // Positional, with the tag first, like the quest talk message in QuestDialogue.cpp: the
    // receiver depends on this order and on the numbers arriving as texts.
    Raise(GM::NpcDialogBox, std::string("NpcTalkAck"), std::to_string(ack.width), std::to_string(ack.height),
          std::to_string(ack.npc_guid), std::to_string(ack.func_text_len), shown, stateText);
}

// ---- server message boxes ------------------------------------------------------------------------

size_t CountOf(std::string_view text, std::string_view part)
{
    size_t count = 0;
    // Counts without overlap, as each search resumes behind the last hit. The part must not be
    // empty: the search would then find the same place again and never end.
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size()))
    {
        ++count;
    }
    return count;
}

void OnMsgDlgReq(NetworkProtocol::MsgDlgReq& request)
{
    if (request.str_len == 0)
    {
        return;
    }
    const std::span<const int8_t> bytes = Prefix(request.str, request.str_len);
    if (bytes.size() > MaxBoxTextBytes)
    {
        static CorvaFramework::ReceivedValueLine s_tooLong;
        s_tooLong.Error("MsgDlgReq: a box text of {0} bytes passes the {1}-byte limit; dropped", bytes.size(),
                        MaxBoxTextBytes);
        return;
    }
    const std::string text = ServerText::DecodePlain(bytes);
    // Counted before Parse runs, because Parse is the costly step the limit guards. Exactly 32
    // buttons still pass; with 33 the whole box is dropped, not just the last button.
    if (CountOf(text, "#BUTTONEND#") > MaxBoxButtons)
    {
        static CorvaFramework::ReceivedValueLine s_tooMany;
        s_tooMany.Error("MsgDlgReq: a box with more than {0} buttons; dropped", MaxBoxButtons);
        return;
    }
    const NetworkProtocol::DialogButtonMarkup::Result box = NetworkProtocol::DialogButtonMarkup::Parse(text);
    CDebug::Test("----------------");
    // The dialog id and the timeout go along with the parsed text and buttons; without a message
    // box manager the request is dropped.
    if (MessageBoxManger* boxes = Managers::MessageBox())
    {
        boxes->SendServerReqMessageBox(box.text, box.buttons, request.dlg_id, request.timeout);
    }
}

} // namespace

// The three handlers are local to this file, so this registration is their only way in; each is
// tied to the protocol id of the message type it takes.
void RegisterQuestForms()
{
    using namespace NetworkProtocol;
    GameServerRouting::Install<ShowFormNtf::protocolid>("quest", OnShowFormNtf);
    GameServerRouting::Install<NpcTalkAck::protocolid>("quest", OnNpcTalkAck);
    GameServerRouting::Install<MsgDlgReq::protocolid>("quest", OnMsgDlgReq);
}

} // namespace CorvaGame
