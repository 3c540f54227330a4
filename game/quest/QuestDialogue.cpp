// The quest dialogue, the item commit and the party leader's dialogue relays.

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/kernel/LayerModule.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageParams.h"
#include "framework/net/NetModule.h"
#include "framework/text/LogText.h"
#include "game/role/core/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/app/RequestParam.h"
#include "game/fight/FightDataManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/item/ItemData.h"
#include "game/item/ItemDataManager.h"
#include "game/pet/PetDataManager.h"
#include "game/quest/QuestDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/NpcDialogText.h"
#include "tables/items.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using NetworkProtocol::NpcDialogText;
using Platform::Runtime::Boxed;

namespace
{

// The lookups, the close call, the Lua argument and the OpenWnd notice share this constant, but
// the Lua function names below and the NPC dialogue in QuestForms.cpp spell the same name out
// themselves, so a rename has to reach them too.
constexpr const char* MovieWnd = "NpcDialogMovieUI";
// The hand-over answer counts its ids in 16 bits: no more can be handed over, so the window lists that
// many candidates at most and a longer submission is refused.
constexpr size_t MaxCommitCandidates = 0xFFFF;

using FeatureSupport::Bus;
using FeatureSupport::Send;

void Notify(NOTIFY id, std::vector<Boxed> args)
{
    GameGeneralScriptUtility::SendNotify(id, args);
}

using FeatureSupport::Self;

bool IsMovieWndVisible()
{
    // A missing GUI module, an unknown window and a hidden one all read as not visible, so callers
    // can treat false as "there is no movie window to update or close".
    if (CorvaFramework::Modules::GUI() == nullptr || !CorvaFramework::GUIScript::HasWnd(MovieWnd))
    {
        return false;
    }
    const auto wnd = CorvaFramework::GUIScript::GetWnd(MovieWnd);
    return wnd != nullptr && wnd->Visible();
}

// False when the script module is missing or the call failed; `error` then says why.
bool CallLua(const std::string& function, const std::vector<Boxed>& args, std::string& error)
{
    CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
    if (lua == nullptr)
    {
        error = "no script module";
        return false;
    }
    return lua->CallFunction(function, &args, error);
}

// A window parameter as an unsigned number of type T: a decimal text or a whole number that fits.
template <class T> std::optional<T> NumberParam(const CorvaFramework::BaseMessage& message, int32_t index)
{
    const Boxed& value = message.Get(index);
    if (value.IsNull())
    {
        return std::nullopt;
    }
    // Window scripts may hand over a number as text or as a boxed number. Text goes through
    // TryParse, and its failure is reported as none rather than as zero, so a caller can tell "0"
    // from garbage.
    if (const std::string* text = value.AsString())
    {
        T number{};
        return Platform::Runtime::TryParse(*text, number) ? std::optional<T>(number) : std::nullopt;
    }
    // Floating values are turned away before ConvertParam sees them, so even a boxed 5.0 gives
    // none instead of being converted to 5.
    if (value.PlainIf<float>() != nullptr || value.PlainIf<double>() != nullptr)
    {
        return std::nullopt;
    }
    // A value that ConvertParam cannot turn into T becomes none here, which lets the submit
    // handler log its own error and stop instead of the exception leaving the message handler.
    try
    {
        return CorvaFramework::ConvertParam<T>(value);
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

// The GUIDs of a comma-separated list; none when a piece is not one or there are too many.
std::optional<std::vector<uint64_t>> GuidList(std::string_view text)
{
    std::vector<uint64_t> guids;
    for (;;)
    {
        const size_t comma = text.find(',');
        uint64_t guid = 0;
        // With "12,7" the first pass parses 12; the second finds no comma, so substr(0, npos)
        // takes the whole rest, 7, and the list is returned. The size is tested before the push:
        // 65,535 GUIDs pass and one more refuses the whole list, which OnSubmitItem's 16-bit count
        // relies on.
        if (!Platform::Runtime::TryParse(text.substr(0, comma), guid) || guids.size() == MaxCommitCandidates)
        {
            return std::nullopt;
        }
        guids.push_back(guid);
        if (comma == std::string_view::npos)
        {
            return guids;
        }
        text.remove_prefix(comma + 1);
    }
}

// The GUIDs of the bag, quest bag and token items whose own row carries that name.
void AddItemsNamed(const std::string& name, std::vector<uint64_t>& candidates)
{
    using container_type = ItemDataManager::container_type;
    // Names are compared, not ids, so different templates sharing a name all count: if rows 5 and
    // 9 have the same Name, asking for 5 also offers items of id 9. An item without info or
    // without a table row never matches.
    const auto named = [&name](const ItemData& item)
    {
        const auto& info = item.Info();
        const auto row = info != nullptr ? itemDataPool::Instance().Get(info->id) : nullptr;
        return row != nullptr && row->Name == name;
    };
    // This order is also the order of the candidates within a group, so when a group is cut to the
    // limit, token items are the first to be dropped and bag items the last.
    for (const container_type type :
         {container_type::container_type_bag, container_type::container_type_quest_bag,
          container_type::container_type_token})
    {
        if (const auto guids = ItemDataManager::Instance().GetItemGuidinBagByMatch(type, named))
        {
            candidates.insert(candidates.end(), guids->begin(), guids->end());
        }
    }
}

// Appends the GUIDs of the pets PetDataManager lists for the template. Unlike GuidList, a piece
// that does not parse is skipped and the others still count.
void AddPetGuids(uint16_t templateId, std::vector<uint64_t>& candidates)
{
    std::string_view joined;
    const std::string text = PetDataManager::Instance().GetPetGUIDs(std::to_string(templateId));
    // The view points into text, so text has to stay alive and unchanged until the loop ends.
    joined = text;
    while (!joined.empty())
    {
        const size_t comma = joined.find(',');
        uint64_t guid = 0;
        if (Platform::Runtime::TryParse(joined.substr(0, comma), guid))
        {
            candidates.push_back(guid);
        }
        // The last piece has no comma, so the whole rest is removed and the loop ends: "41,42"
        // becomes "42", then empty.
        joined.remove_prefix(comma == std::string_view::npos ? joined.size() : comma + 1);
    }
}

} // namespace

// ---- the quest dialogue ----------------------------------------------------------------------------

void QuestDataManager::OnRecv_NpcQuestTalkAck(const NetworkProtocol::NpcQuestTalkAck& protocol)
{
    const std::string text = NpcDialogText::QuestTalkText(protocol);
    // Null options and options without text both count as empty, since neither gives the player
    // anything to choose.
    const auto empty =
        std::count_if(protocol.sel_options.begin(), protocol.sel_options.end(),
                      [](const auto& option) { return !option || option->talk_sel_text.empty(); });
    // The subtraction is done in 64 bits and held at zero, because the message's own count need
    // not agree with its options: sel_num 4 with one empty option gives 3, while sel_num 2 with
    // three empty ones gives -1 and is sent as 0 instead of wrapping to 65535.
    const uint16_t selNum = static_cast<uint16_t>(std::max<int64_t>(int64_t{protocol.sel_num} - empty, 0));
    // The server reports "quest already accepted" only through this exact text, so it is matched
    // literally and shown as a bubble instead of a dialogue. The test comes before the fight
    // check, so the bubble also appears during a fight.
    if (text == "任务已经接过了")
    {
        CDebug::Log(text);
        Notify(NOTIFY::ShowMessageBubble, {Boxed(text)});
        return;
    }
    // During a fight the answer is dropped, not kept for later, and a movie window that is already
    // open stays as it is.
    if (FightDataManager::Instance().IsFighting())
    {
        return;
    }
    // Effect 0 uses the dialogue box; every other value goes to the movie window further down.
    if (protocol.talk_effect == 0)
    {
        // The movie window gives way to the box. The camera layer is put back to UI only when a
        // movie was really showing, so an ordinary dialogue leaves the camera alone.
        if (IsMovieWndVisible())
        {
            CorvaFramework::GUIScript::CloseWnd(MovieWnd);
            CorvaFramework::GUIScript::SetCameraLayer(CorvaFramework::eLayer::UI);
        }
        // The box is opened without content (a null argument) and is filled by the message sent
        // below, so the opening has to come first.
        CorvaFramework::GUIScript::OpenWnd("NpcDialogBoxUI", Boxed(), true);
        std::vector<const NetworkProtocol::QUEST_SEL_INFO*> options;
        options.reserve(protocol.sel_options.size());
        // The pointers are borrowed from the message and hold only during this call. Options with
        // empty text stay in this list although selNum leaves them out; only null ones are
        // removed.
        for (const auto& option : protocol.sel_options)
        {
            if (option)
            {
                options.push_back(option.get());
            }
        }
        const std::string optionText = ParseQuestTalkIterm(options);
        if (CorvaFramework::MessageModule* bus = Bus())
        {
            // The arguments are positional and all texts, so their order is a contract with the
            // receiver. The leading tag tells this message from the "NpcTalkAck" one that
            // QuestForms.cpp raises under the same id with other arguments.
            bus->Send(
                static_cast<int32_t>(GM::NpcDialogBox),
                std::vector<Boxed>{
                    Boxed(std::string("NpcQuestTalkAck")), Boxed(std::to_string(protocol.npc_guid)),
                    Boxed(std::to_string(protocol.talk_node_id)), Boxed(std::to_string(protocol.talk_npc_id)),
                    Boxed(std::to_string(protocol.talk_npc_emotion)),
                    Boxed(std::to_string(protocol.talk_effect)),
                    Boxed(std::to_string(protocol.talk_effect_end)), Boxed(std::to_string(protocol.talk_len)),
                    Boxed(text), Boxed(std::to_string(protocol.task_id)), Boxed(std::to_string(selNum)),
                    Boxed(optionText)});
        }
        return;
    }
    const std::string movie = NpcDialogText::MovieText(protocol, text);
    // A visible movie window is updated in place through Lua. If it is not visible, or the call
    // fails, shown stays false and the OpenWnd notice below carries the same window name and text,
    // so a script error does not lose the line of dialogue.
    bool shown = false;
    if (IsMovieWndVisible())
    {
        std::string error;
        shown = CallLua("NpcDialogMovieUI.ShowMovieWnd", {Boxed(std::string(MovieWnd)), Boxed(movie)}, error);
        if (!shown)
        {
            // Each talk answer of the server calls the window again: one line a second, Lua's own trace.
            static CorvaFramework::ReceivedValueLine s_movieFailed;
            s_movieFailed.Error("Call Method NpcDialogMovieUI.ShowMovieWnd Exception! {0}",
                                CorvaFramework::LogSafeText(error));
        }
    }
    if (!shown)
    {
        Notify(NOTIFY::OpenWnd, {Boxed(std::string(MovieWnd)), Boxed(movie)});
    }
    CDebug::Log("talkeffectEnd:" + std::to_string(protocol.talk_effect_end) + " ,text:" + CorvaFramework::LogSafeText(text));
}

// ---- the item commit ---------------------------------------------------------------------------------

void QuestDataManager::OnRecv_CommitTaskItemNtf(const NetworkProtocol::CommitTaskItemNtf& protocol)
{
    // Type 0 asks for items and type 1 for pets; any other type is ignored without a log line.
    if (protocol.commit_type > 1)
    {
        return;
    }
    const bool pets = protocol.commit_type == 1;
    // Bounded by both the announced count and the ids really present, so num 5 with three ids
    // reads three.
    const size_t count = std::min<size_t>(protocol.num, protocol.item_id.size());
    // The candidates of each asked id, in the order of the ids.
    std::vector<std::vector<uint64_t>> groups(count);
    size_t total = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const uint16_t id = protocol.item_id[i];
        if (pets)
        {
            AddPetGuids(id, groups[i]);
        }
        else
        {
            const auto row = itemDataPool::Instance().Get(id);
            AddItemsNamed(row != nullptr ? row->Name : std::string(), groups[i]);
        }
        total += groups[i].size();
    }
    if (total > MaxCommitCandidates)
    {
        static CorvaFramework::ReceivedValueLine s_tooMany;
        s_tooMany.Error("CommitTaskItemNtf: {0} candidates, the first {1} are offered", total,
                        MaxCommitCandidates);
        // The limit is spent group by group in the order of the ids. With groups of 60,000 and
        // 10,000 the first stays whole, left falls to 5,535 and the second is cut to that; later
        // groups become empty but keep their place.
        size_t left = MaxCommitCandidates;
        for (std::vector<uint64_t>& group : groups)
        {
            group.resize(std::min(left, group.size()));
            left -= group.size();
        }
    }
    // Every asked item id has its segment, empty when nothing carries its name; an asked pet without
    // candidates adds nothing.
    std::string list;
    // For items, the groups {1,2}, {} and {3} give "1,2,,3": the empty middle group still adds its
    // comma, so the segment stays visible. For pets, {7}, {} and {8} give "7,8", because the empty
    // group is passed over together with its comma.
    for (size_t i = 0; i < count; ++i)
    {
        if (pets && groups[i].empty())
        {
            continue;
        }
        for (size_t g = 0; g < groups[i].size(); ++g)
        {
            list += (g > 0 ? "," : "") + std::to_string(groups[i][g]);
        }
        if (i + 1 < count)
        {
            list += ",";
        }
    }
    // CommitItemText gets an empty candidate list because the candidates were already joined
    // above; it adds the part made from the task id and the commit type behind them.
    Notify(NOTIFY::OpenWnd,
           {Boxed(std::string("CommitItemUI")),
            Boxed(list + NpcDialogText::CommitItemText({}, protocol.task_id, protocol.commit_type))});
}

// Answers the commit window: parameter 0 is the GUID list, 2 the task id and 3 the commit type;
// parameter 1 is not read. Nothing is sent unless all three can be read, so the server never gets
// a half-filled hand-over from here.
void QuestDataManager::OnSubmitItem(const CorvaFramework::BaseMessage& message)
{
    const std::string* list = message.Get(0).AsString();
    if (list == nullptr || list->empty())
    {
        CDebug::LogError("OnSubmitItem guid error");
        return;
    }
    const std::optional<std::vector<uint64_t>> guids = GuidList(*list);
    if (!guids)
    {
        CDebug::LogError("OnSubmitItem guid error");
        return;
    }
    CDebug::Log("OnSubmitItem task_id:" + CorvaFramework::DescribeParam(message.Get(2)));
    const std::optional<uint32_t> taskId = NumberParam<uint32_t>(message, 2);
    if (!taskId)
    {
        CDebug::LogError("OnSubmitItem task_id error");
        return;
    }
    const std::optional<uint16_t> commitType = NumberParam<uint16_t>(message, 3);
    if (!commitType)
    {
        CDebug::LogError("OnSubmitItem commit_type error");
        return;
    }
    auto request = NetworkProtocol::CommitTaskItemRsp::Create();
    request->task_id = *taskId;
    request->commit_type = *commitType;
    // The cast cannot cut the count, since GuidList refuses more than 65,535 entries.
    request->num = static_cast<uint16_t>(guids->size());
    request->item_guid = *guids;
    Send(request);
}

// ---- the leader relays -------------------------------------------------------------------------------

void QuestDataManager::OnRecv_TeamLeaderOprNtf(const NetworkProtocol::TeamLeaderOprNtf& protocol)
{
    Role* self = Self();
    if (self == nullptr || self->Data() == nullptr)
    {
        return;
    }
    // This operation is dropped for everyone, before team membership is even looked at, so it
    // never reaches the scripts from here.
    if (protocol.opr == QuestDataDefine::tlot_npctalk_on_merry_close_wnd)
    {
        CDebug::Log("return 掉了");
        return;
    }
    // Only a member follows, and only a leader other than itself.
    if (!self->Data()->IsValidTeamMember())
    {
        return;
    }
    const std::string opr = std::to_string(protocol.opr);
    // Skipping matters only while the movie is on screen; without it the relay ends here. A
    // successful Lua call also ends it, and only a failed call falls through to the general
    // message below, so the operation is not handled twice.
    if (protocol.opr == QuestDataDefine::tlot_npctalk_skipTalkMovie)
    {
        if (!IsMovieWndVisible())
        {
            return;
        }
        std::string error;
        if (CallLua("NpcDialogMovieUI.OnTeamTearderOpr", {Boxed(opr)}, error))
        {
            return;
        }
        static CorvaFramework::ReceivedValueLine s_leaderOprFailed;
        s_leaderOprFailed.Error("CallFunction Error:{0}", CorvaFramework::LogSafeText(error));
    }
    // The operation travels as decimal text, so a skip whose Lua call failed arrives as "10".
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(static_cast<int32_t>(GM::TeamLearderOpr), std::vector<Boxed>{Boxed(opr)});
    }
}

void QuestDataManager::OnTeamLearderOpr(const CorvaFramework::BaseMessage& message)
{
    // A message without an operation sends nothing, unlike one with an unreadable operation, which
    // still produces a request below.
    if (message.Get(0).IsNull())
    {
        return;
    }
    CDebug::Log("OnTeamLearderOpr:" + CorvaFramework::DescribeParam(message.Get(0)));
    // Read as the typed byte read converts it: an operation that is no byte is logged and goes out as 0.
    static CorvaFramework::ReceivedValueLine s_unreadable;
    auto request = NetworkProtocol::TeamLeaderOprReq::Create();
    request->opr = RequestParam::Converted<uint8_t>(s_unreadable, "OnTeamLearderOpr", message, 0);
    Send(request);
}

} // namespace CorvaGame
