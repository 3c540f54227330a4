// The quest and dialogue texts the game server sends, through the handlers and the quest manager: a
// form content (plain or compressed) under each form name, an NPC's function text, a message box text,
// a quest mark-up text with its tracking target, and a quest link's path string (acted on and
// measured). The first byte picks the kind;
// nothing may crash, hang or over-allocate.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/TableRowsFuzz.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/quest/QuestDataManager.h"
#include "protocol/messages/ClientGSMessages.h"

namespace
{

using namespace NetworkProtocol;

// Form reduces an input byte modulo the length of this array, so every byte value lands on an
// entry. Adding or reordering names changes which form an existing input reaches: with 13 entries,
// byte 14 gives index 1, RoleTransfer.
constexpr std::array<const char*, 13> FormNames = {"GemInlayTable",
                                                   "RoleTransfer",
                                                   "EquipTransfer",
                                                   "HandInWnd",
                                                   "RoleDyeingWnd",
                                                   "DoublePointWnd",
                                                   "PetDyeingWnd",
                                                   "GuildListWnd",
                                                   "ThirdPartyBitUpdate",
                                                   "ShieldList",
                                                   "NotifyFollowMembers",
                                                   "OtherForm",
                                                   ""};

// The message fields hold signed bytes, so each character is converted one by one: the length is
// kept, and a 0xFF byte becomes -1.
std::vector<int8_t> Signed(std::string_view bytes)
{
    return std::vector<int8_t>(bytes.begin(), bytes.end());
}

void Form(std::string_view rest)
{
    // Two control bytes come before the content, the name index and a flag byte; content itself
    // may be empty.
    if (rest.size() < 2)
    {
        return;
    }
    auto form = ShowFormNtf::Create();
    form->form_name = FormNames[static_cast<uint8_t>(rest[0]) % FormNames.size()];
    form->comp = static_cast<int8_t>(rest[1] & 1);
    form->form_content = Signed(rest.substr(2));
    // The low bit of the flag byte is already used for comp, and the remaining bits pad the
    // declared size, so the handler also meets sizes that disagree with the content. With flag
    // byte 7 and 10 content bytes, comp is 1 and the size is 10 + 3 = 13.
    form->size = static_cast<uint16_t>(form->form_content.size() + static_cast<uint8_t>(rest[1] >> 1));
    CorvaGame::GameServerRouting::Route<ShowFormNtf::protocolid>(*form);
}

void Talk(std::string_view rest)
{
    if (rest.empty())
    {
        return;
    }
    auto ack = NpcTalkAck::Create();
    ack->comp = static_cast<int8_t>(rest[0] & 1);
    ack->func_text = Signed(rest.substr(1));
    ack->func_text_len = static_cast<uint16_t>(ack->func_text.size());
    ack->quest_states = QUEST_STATES_INFO::Create();
    // The declared count comes from the input while the list gets exactly one item, so the two can
    // differ: a first byte of 9 gives comp 1 and a count of 4.
    ack->quest_states->num = static_cast<uint16_t>(static_cast<uint8_t>(rest[0]) >> 1);
    auto item = QUEST_STATE_ITEM::Create();
    item->title = "q";
    item->template_id = 1;
    ack->quest_states->item.push_back(std::move(item));
    CorvaGame::GameServerRouting::Route<NpcTalkAck::protocolid>(*ack);
}

void Box(std::string_view rest)
{
    // There is no length check here because an empty text is a valid case: it is routed with a
    // length of 0.
    auto request = MsgDlgReq::Create();
    request->str = Signed(rest);
    request->str_len = static_cast<uint32_t>(rest.size());
    CorvaGame::GameServerRouting::Route<MsgDlgReq::protocolid>(*request);
}

// The mark-up text, a zero byte, then the tracking target's JSON.
void Markup(std::string_view rest)
{
    const size_t split = rest.find('\0');
    const std::string text(rest.substr(0, split));
    // Without a zero byte the whole input is mark-up and the JSON is empty. The test for npos is
    // needed because npos + 1 wraps to 0, which would pass the entire text as JSON too.
    const std::string json(split == std::string_view::npos ? std::string_view() : rest.substr(split + 1));
    const Platform::Runtime::Boxed target = CorvaGame::QuestDataManager::ParseJsonString(json);
    CorvaGame::QuestDataManager::Instance().ParseDailogueSpecialSymbol(text, target, 0, 1);
}

void Path(std::string_view rest)
{
    const std::string path(rest);
    // The manager is one shared instance, so anything these calls leave in it is still there for
    // the next input in the same process.
    CorvaGame::QuestDataManager& quests = CorvaGame::QuestDataManager::Instance();
    quests.OnCalculatePathFindingTargetDistanceStr(path);
    quests.OnPathFindingTargetDistanceInScope(path);
    quests.OnParsePathFinding(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TableRowsFuzz::Quiet();
    // The static initializer registers the forms once per process, before the first message is
    // routed.
    static const bool registered = []
    {
        CorvaGame::RegisterQuestForms();
        return true;
    }();
    (void)registered;
    if (size == 0)
    {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The kind byte is not part of rest, so each builder reads its own control bytes from index 0.
    // A first byte of 7 gives 7 % 5 = 2, the message box.
    switch (data[0] % 5)
    {
    case 0:
        Form(rest);
        break;
    case 1:
        Talk(rest);
        break;
    case 2:
        Box(rest);
        break;
    case 3:
        Markup(rest);
        break;
    default:
        Path(rest);
        break;
    }
    return 0;
}
