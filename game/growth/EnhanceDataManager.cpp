// The crafting windows' requests, each one request message to the server, and the server's two answers
// turned into the windows' messages.

#include "game/growth/EnhanceDataManager.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/app/RequestParam.h"
#include "game/chat/ChatDataManager.h"
#include "platform/runtime/NumberText.h"
#include "protocol/errors/EErrCode.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

using FeatureSupport::Bus;
using FeatureSupport::Raise;
using FeatureSupport::Send;

// Gives the enum value the type of the local code in OnRecv_ItemOprAck, so the comparisons there
// are between two int32_t values.
constexpr int32_t Code(EErrCode code)
{
    return static_cast<int32_t>(code);
}

// A GUID argument, read as the typed read converts it: a missing one reads 0, and a text that is no
// GUID (or a negative number) is logged and reads 0, so the request still goes out. A floating-point
// number is refused with the line: it cannot hold every 64-bit GUID and could name another item.
std::optional<uint64_t> GuidArg(CorvaFramework::ReceivedValueLine& line,
                                const CorvaFramework::BaseMessage& message, int32_t index,
                                const char* request)
{
    // The type is tested before the conversion, because the uint64_t that comes out no longer
    // shows what the argument was. A double has 53 significant bits, so 9007199254740993 would
    // already have arrived here as 9007199254740992.
    const Platform::Runtime::Boxed& value = message.Get(index);
    if (value.PlainIf<float>() != nullptr || value.PlainIf<double>() != nullptr)
    {
        line.Error("EnhanceDataManager: {0} not sent: argument {1} ({2}) is no GUID", std::string(request),
                   index, value.ToString());
        // An empty optional is what stops the caller. A GUID that reads 0 still comes back as a
        // present value, so callers must test for presence and not for zero.
        return std::nullopt;
    }
    return RequestParam::Converted<uint64_t>(line, request, message, index);
}

// A number argument of the typed read (RequestParam::Converted) under the handler's line.
template <class T>
T NumberArg(CorvaFramework::ReceivedValueLine& line, const CorvaFramework::BaseMessage& message,
            int32_t index, const char* request)
{
    // Has no empty result, unlike the other two readers, so a number argument by itself cannot
    // hold a request back.
    return RequestParam::Converted<T>(line, request, message, index);
}

// An argument taken as text (the typed read converts a number to its decimal text) and parsed as a
// decimal T within range; none (nothing is sent) for a missing argument or another text.
template <class T>
std::optional<T> DecimalTextArg(CorvaFramework::ReceivedValueLine& line,
                                const CorvaFramework::BaseMessage& message, int32_t index,
                                const char* request)
{
    T parsed{};
    // The null test comes first, so a missing argument is never handed to the typed read. T sets
    // the range: the text 70000 parses for uint64_t but not for uint16_t, which ends at 65535.
    if (!message.Get(index).IsNull() && Platform::Runtime::TryParse(message.Get<std::string>(index), parsed))
    {
        return parsed;
    }
    // Logs the argument as it came in, since parsed holds nothing usable on this path.
    line.Warning("EnhanceDataManager: {0} not sent: argument {1} ({2}) is not a decimal number",
                 std::string(request), index, CorvaFramework::LogSafeText(message.Get(index).ToString()));
    return std::nullopt;
}

} // namespace

// ---- life cycle --------------------------------------------------------------------------------------

EnhanceDataManager::EnhanceDataManager() = default;

void EnhanceDataManager::Initialization()
{
    // The base class is initialised first, and this happens even when there is no bus to register
    // with.
    BaseDataManager<EnhanceDataManager>::Initialization();
    CorvaFramework::MessageModule* bus = Bus();
    if (bus == nullptr)
    {
        // Without a bus none of the handlers below is registered, so the windows' messages do not
        // reach this object.
        return;
    }
    using CorvaFramework::OnMessage;
    // Each id leads to one handler, and the handlers read their arguments by position. The order
    // in which a window passes its arguments is therefore part of the contract with the code
    // below.
    bus->Register(NOTIFY::EquipProduce, OnMessage(this, &EnhanceDataManager::OnProduceReq));
    bus->Register(NOTIFY::EquipRepair, OnMessage(this, &EnhanceDataManager::OnRepairReq));
    bus->Register(NOTIFY::EquipEnhance, OnMessage(this, &EnhanceDataManager::OnEnhanceReq));
    bus->Register(NOTIFY::GemEmbed, OnMessage(this, &EnhanceDataManager::OnGemEmbedReq));
    bus->Register(NOTIFY::GemDig, OnMessage(this, &EnhanceDataManager::OnGemDigReq));
    bus->Register(NOTIFY::GemMerge, OnMessage(this, &EnhanceDataManager::OnGemMergeReq));
    bus->Register(NOTIFY::GemQuickMerge, OnMessage(this, &EnhanceDataManager::OnGemQuickMergeReq));
    bus->Register(NOTIFY::EquipInherit, OnMessage(this, &EnhanceDataManager::OnEquipInheritReq));
    bus->Register(NOTIFY::CookOrMakeDrug, OnMessage(this, &EnhanceDataManager::OnCookOrMakeDrugReq));
    bus->Register(NOTIFY::EquipRefinery, OnMessage(this, &EnhanceDataManager::OnEquipRefineryReq));
}

// The rule switch and the flag that the form came stay: they describe the server, not the player.
void EnhanceDataManager::Clear()
{
    // 0 is the empty value of a slot, the same one that TakeSlot leaves behind after a read.
    m_defaultFirstId = 0;
    // Not a read-once slot: its getter leaves the value in place.
    m_firstRedPointGuid = 0;
    m_defaultFirstGuid = 0;
    m_defaultFirstGemGuid = 0;
    m_firstReelGuid = 0;
    m_foodItemId = 0;
    m_GemInlayRules.clear();
    // The cached lists were worked out under the rules cleared above. CheckCanEmbedGem answers
    // from this cache before it looks at any rule, so the two have to go together.
    m_canEmbedDic.clear();
}

// ---- requests ----------------------------------------------------------------------------------------

void EnhanceDataManager::OnProduceReq(const CorvaFramework::BaseMessage& message)
{
    // Static, so the object and whatever it remembers last from one message to the next. Each
    // handler has its own, which keeps the reports of one request apart from those of another.
    static CorvaFramework::ReceivedValueLine s_unreadable;
    auto request = NetworkProtocol::ItemProductReq::Create();
    // Both arguments go through NumberArg, so nothing here returns early and Send is reached on
    // every call.
    request->item_id = NumberArg<uint16_t>(s_unreadable, message, 0, "EquipProduce");
    request->enhance = NumberArg<uint8_t>(s_unreadable, message, 1, "EquipProduce");
    Send(request);
}

// Shared path of the five handlers whose request is an item GUID, an operation number and one
// small parameter. Argument 0 is the GUID and argument 1 the parameter; the caller supplies the
// operation number, its own log line and the name used in reports.
void EnhanceDataManager::SendItemOpr(CorvaFramework::ReceivedValueLine& line,
                                     const CorvaFramework::BaseMessage& message, uint8_t oprType,
                                     const char* name) const
{
    const std::optional<uint64_t> guid = GuidArg(line, message, 0, name);
    // Tests for presence only. A GUID of 0 passes and is sent.
    if (!guid)
    {
        return;
    }
    auto request = NetworkProtocol::ItemOprReq::Create();
    request->item_guid = *guid;
    request->opr_type = oprType;
    request->opr_param = NumberArg<uint8_t>(line, message, 1, name);
    Send(request);
}

// Operation 2; OnRecv_ItemOprAck raises EquipRepairAck for an answer with the same number.
void EnhanceDataManager::OnRepairReq(const CorvaFramework::BaseMessage& message)
{
    static CorvaFramework::ReceivedValueLine s_unreadable;
    SendItemOpr(s_unreadable, message, 2, "EquipRepair");
}

// Operation 0; an answer with that number has three outcomes instead of two, see
// OnRecv_ItemOprAck.
void EnhanceDataManager::OnEnhanceReq(const CorvaFramework::BaseMessage& message)
{
    static CorvaFramework::ReceivedValueLine s_unreadable;
    SendItemOpr(s_unreadable, message, 0, "EquipEnhance");
}

// Operation 7, the number under which OnRecv_ItemOprAck raises GemDigAck.
void EnhanceDataManager::OnGemDigReq(const CorvaFramework::BaseMessage& message)
{
    static CorvaFramework::ReceivedValueLine s_unreadable;
    SendItemOpr(s_unreadable, message, 7, "GemDig");
}

// Operation 9; on success the answer's item GUID is passed on to the window as well.
void EnhanceDataManager::OnGemMergeReq(const CorvaFramework::BaseMessage& message)
{
    static CorvaFramework::ReceivedValueLine s_unreadable;
    SendItemOpr(s_unreadable, message, 9, "GemMerge");
}

void EnhanceDataManager::OnGemQuickMergeReq(const CorvaFramework::BaseMessage& message)
{
    static CorvaFramework::ReceivedValueLine s_unreadable;
    SendItemOpr(s_unreadable, message, 10, "GemQuickMerge");
}

// One gem into one hole, although the message has room for more.
void EnhanceDataManager::OnGemEmbedReq(const CorvaFramework::BaseMessage& message)
{
    static CorvaFramework::ReceivedValueLine s_unreadable;
    const std::optional<uint64_t> equip = GuidArg(s_unreadable, message, 0, "GemEmbed");
    // The second GUID is read only if the first was accepted, so a message with two bad GUIDs logs
    // one refusal and not two.
    const std::optional<uint64_t> gem = equip ? GuidArg(s_unreadable, message, 1, "GemEmbed") : std::nullopt;
    if (!equip || !gem)
    {
        return;
    }
    auto request = NetworkProtocol::GemEmbedReq::Create();
    request->equip_guid = *equip;
    // The count covers both lists below. Each has a single element, and the gem at index 0 belongs
    // to the hole at index 0, so all three lines must change together.
    request->gem_num = 1;
    request->gem_guid = {*gem};
    request->drill_index = {NumberArg<uint8_t>(s_unreadable, message, 2, "GemEmbed")};
    Send(request);
}

// Argument 0 is the source and argument 1 the target. Swapping them would reverse the direction of
// the request.
void EnhanceDataManager::OnEquipInheritReq(const CorvaFramework::BaseMessage& message)
{
    static CorvaFramework::ReceivedValueLine s_unreadable;
    const std::optional<uint64_t> source = GuidArg(s_unreadable, message, 0, "EquipInherit");
    const std::optional<uint64_t> target =
        source ? GuidArg(s_unreadable, message, 1, "EquipInherit") : std::nullopt;
    if (!source || !target)
    {
        return;
    }
    auto request = NetworkProtocol::EquipInherit::Create();
    request->src_equip = *source;
    request->dst_equip = *target;
    Send(request);
}

// Arguments 0 and 3 are the two item GUIDs and must be decimal text, while 1 and 2 are plain
// numbers. A GUID that does not parse is refused here instead of being sent as 0.
void EnhanceDataManager::OnEquipRefineryReq(const CorvaFramework::BaseMessage& message)
{
    static CorvaFramework::ReceivedValueLine s_unreadable;
    const std::optional<uint64_t> equip = DecimalTextArg<uint64_t>(s_unreadable, message, 0, "EquipRefinery");
    const std::optional<uint64_t> reel =
        equip ? DecimalTextArg<uint64_t>(s_unreadable, message, 3, "EquipRefinery") : std::nullopt;
    // Both GUIDs are settled before the request object is created, so a refused message leaves
    // nothing half filled.
    if (!equip || !reel)
    {
        return;
    }
    auto request = NetworkProtocol::EquipSkillChangeReq::Create();
    request->equip_guid = *equip;
    request->skill_type = NumberArg<uint8_t>(s_unreadable, message, 1, "EquipRefinery");
    request->skill_pos = NumberArg<uint16_t>(s_unreadable, message, 2, "EquipRefinery");
    request->item_guid = *reel;
    Send(request);
    // Written after Send, so a refused message never produces this line.
    CDebug::Log("收到炼化请求.");
}

void EnhanceDataManager::OnCookOrMakeDrugReq(const CorvaFramework::BaseMessage& message)
{
    static CorvaFramework::ReceivedValueLine s_unreadable;
    // Both values must fit uint16_t: 65535 is sent, 65536 is refused with a warning. A text of 0
    // parses and is sent too.
    const std::optional<uint16_t> target =
        DecimalTextArg<uint16_t>(s_unreadable, message, 0, "CookOrMakeDrug");
    const std::optional<uint16_t> number =
        target ? DecimalTextArg<uint16_t>(s_unreadable, message, 1, "CookOrMakeDrug") : std::nullopt;
    if (!target || !number)
    {
        return;
    }
    auto request = NetworkProtocol::ProduceReq::Create();
    request->dst_id = *target;
    request->num = *number;
    Send(request);
}

// ---- answers -----------------------------------------------------------------------------------------

// Passed on whatever was asked: the manager keeps no record of its requests.
void EnhanceDataManager::OnRecv_ItemOprAck(const NetworkProtocol::ItemOprAck& protocol)
{
    CDebug::Log("服务器返回操作信息");
    const int32_t code = protocol.errcode;
    // The operation number in the answer alone decides which window message is raised.
    switch (protocol.opr_type)
    {
    case 0:
        // Three results: 1 for success, 0 for an enhancement that was carried out and failed, and
        // -1 for every other code, so a listener must not treat the value as a plain yes or no.
        Raise(GM::EquipEnhanceAck, code == Code(EErrCode::ERR_ITEM_ENHANCE_OK)       ? int32_t{1}
                                   : code == Code(EErrCode::ERR_ITEM_ENHANCE_FAILED) ? int32_t{0}
                                                                                     : int32_t{-1});
        break;
    case 2:
        Raise(GM::EquipRepairAck, int32_t{code == Code(EErrCode::ERR_ITEM_REPAIR_OK) ? 1 : 0});
        break;
    case 4:
        // The type of the argument differs by outcome: a uint64_t GUID on success, an int32_t 0
        // otherwise. A listener has to allow for both.
        if (code == Code(EErrCode::ERR_ITEM_PRODUCE_OK))
        {
            Raise(GM::EquipProduceAck, uint64_t{protocol.item_guid});
        }
        else
        {
            Raise(GM::EquipProduceAck, int32_t{0});
        }
        break;
    case 7:
        Raise(GM::GemDigAck, int32_t{code == Code(EErrCode::ERR_ITEM_DIG_OK) ? 1 : 0});
        break;
    case 9:
        // Success carries two arguments, 1 and the GUID; failure carries only the 0. Argument 1
        // may be read only after argument 0 was found to be 1.
        if (code == Code(EErrCode::ERR_ITEM_COMPOSE_OK))
        {
            Raise(GM::GemMergeAck, int32_t{1}, uint64_t{protocol.item_guid});
        }
        else
        {
            Raise(GM::GemMergeAck, int32_t{0});
        }
        break;
    case 10:
        Raise(GM::GemEmbedAck, int32_t{code == Code(EErrCode::ERR_ITEM_EMBED_OK) ? 1 : 0});
        break;
    case 11:
        // Here the server's success code is 0 and the window's is 1, so 0 becomes 1. Other codes
        // are passed through unchanged, so the window can tell the failures apart.
        Raise(GM::EquipRefineryAck, int32_t{code == 0 ? 1 : code});
        break;
    // Other operation numbers raise nothing; the log line above is their only trace.
    default:
        break;
    }
}

void EnhanceDataManager::OnRecv_ProduceAck(const NetworkProtocol::ProduceAck& protocol)
{
    // Answers the ProduceReq sent by OnCookOrMakeDrugReq. The early return keeps the success path
    // away from the chat line below.
    if (protocol.errcode == 0)
    {
        Raise(GM::CookOrMakeDrugAck, int32_t{1});
        return;
    }
    // The window gets its 0 first, then the server's own error text goes to the chat as a local
    // message.
    Raise(GM::CookOrMakeDrugAck, int32_t{0});
    ChatDataManager::Instance().OnSendChatMsg_ClientLocal(protocol.errmsg, true);
}

} // namespace CorvaGame
