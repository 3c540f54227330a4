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

constexpr int32_t Code(EErrCode code)
{
    return static_cast<int32_t>(code);
}

// A GUID argument: a missing one reads 0; a 64-bit (or narrower) integer or a decimal text is taken as
// it is. Anything else, a floating-point number included, reads as no GUID with one warning.
std::optional<uint64_t> GuidArg(const CorvaFramework::BaseMessage& message, int32_t index,
                                const char* request)
{
    const Platform::Runtime::Boxed& value = message.Get(index);
    if (value.IsNull())
    {
        return uint64_t{0};
    }
    if (const auto* v = value.PlainIf<uint64_t>())
        return *v;
    if (const auto* v = value.PlainIf<uint32_t>())
        return *v;
    if (const auto* v = value.PlainIf<uint16_t>())
        return *v;
    if (const auto* v = value.PlainIf<uint8_t>())
        return *v;
    std::optional<int64_t> signedValue;
    if (const auto* v = value.PlainIf<int64_t>())
        signedValue = *v;
    else if (const auto* v = value.PlainIf<int32_t>())
        signedValue = *v;
    else if (const auto* v = value.PlainIf<int16_t>())
        signedValue = *v;
    else if (const auto* v = value.PlainIf<int8_t>())
        signedValue = *v;
    if (signedValue && *signedValue >= 0)
    {
        return static_cast<uint64_t>(*signedValue);
    }
    uint64_t parsed = 0;
    if (const std::string* text = value.AsString();
        text != nullptr && Platform::Runtime::TryParse(*text, parsed))
    {
        return parsed;
    }
    CDebug::LogWarning("EnhanceDataManager: {0} not sent: argument {1} ({2}) is no GUID",
                       std::string(request), index, value.ToString());
    return std::nullopt;
}

// A decimal text argument within T's range; none (nothing is sent) for a missing or other value.
template <class T>
std::optional<T> DecimalTextArg(const CorvaFramework::BaseMessage& message, int32_t index,
                                const char* request)
{
    const std::string* text = message.Get(index).AsString();
    T parsed{};
    if (text != nullptr && Platform::Runtime::TryParse(*text, parsed))
    {
        return parsed;
    }
    CDebug::LogWarning("EnhanceDataManager: {0} not sent: argument {1} ({2}) is not a decimal number",
                       std::string(request), index, message.Get(index).ToString());
    return std::nullopt;
}

} // namespace

// ---- life cycle --------------------------------------------------------------------------------------

EnhanceDataManager::EnhanceDataManager() = default;

void EnhanceDataManager::Initialization()
{
    BaseDataManager<EnhanceDataManager>::Initialization();
    CorvaFramework::MessageModule* bus = Bus();
    if (bus == nullptr)
    {
        return;
    }
    using CorvaFramework::OnMessage;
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
    m_defaultFirstId = 0;
    m_firstRedPointGuid = 0;
    m_defaultFirstGuid = 0;
    m_defaultFirstGemGuid = 0;
    m_firstReelGuid = 0;
    m_foodItemId = 0;
    m_GemInlayRules.clear();
    m_canEmbedDic.clear();
}

// ---- requests ----------------------------------------------------------------------------------------

void EnhanceDataManager::OnProduceReq(const CorvaFramework::BaseMessage& message)
{
    auto request = NetworkProtocol::ItemProductReq::Create();
    request->item_id = message.Get<uint16_t>(0);
    request->enhance = message.Get<uint8_t>(1);
    Send(request);
}

void EnhanceDataManager::SendItemOpr(const CorvaFramework::BaseMessage& message, uint8_t oprType,
                                     const char* name) const
{
    const std::optional<uint64_t> guid = GuidArg(message, 0, name);
    if (!guid)
    {
        return;
    }
    auto request = NetworkProtocol::ItemOprReq::Create();
    request->item_guid = *guid;
    request->opr_type = oprType;
    request->opr_param = message.Get<uint8_t>(1);
    Send(request);
}

void EnhanceDataManager::OnRepairReq(const CorvaFramework::BaseMessage& message)
{
    SendItemOpr(message, 2, "EquipRepair");
}

void EnhanceDataManager::OnEnhanceReq(const CorvaFramework::BaseMessage& message)
{
    SendItemOpr(message, 0, "EquipEnhance");
}

void EnhanceDataManager::OnGemDigReq(const CorvaFramework::BaseMessage& message)
{
    SendItemOpr(message, 7, "GemDig");
}

void EnhanceDataManager::OnGemMergeReq(const CorvaFramework::BaseMessage& message)
{
    SendItemOpr(message, 9, "GemMerge");
}

void EnhanceDataManager::OnGemQuickMergeReq(const CorvaFramework::BaseMessage& message)
{
    SendItemOpr(message, 10, "GemQuickMerge");
}

// One gem into one hole, although the message has room for more.
void EnhanceDataManager::OnGemEmbedReq(const CorvaFramework::BaseMessage& message)
{
    const std::optional<uint64_t> equip = GuidArg(message, 0, "GemEmbed");
    const std::optional<uint64_t> gem = equip ? GuidArg(message, 1, "GemEmbed") : std::nullopt;
    if (!equip || !gem)
    {
        return;
    }
    auto request = NetworkProtocol::GemEmbedReq::Create();
    request->equip_guid = *equip;
    request->gem_num = 1;
    request->gem_guid = {*gem};
    request->drill_index = {message.Get<uint8_t>(2)};
    Send(request);
}

void EnhanceDataManager::OnEquipInheritReq(const CorvaFramework::BaseMessage& message)
{
    const std::optional<uint64_t> source = GuidArg(message, 0, "EquipInherit");
    const std::optional<uint64_t> target = source ? GuidArg(message, 1, "EquipInherit") : std::nullopt;
    if (!source || !target)
    {
        return;
    }
    auto request = NetworkProtocol::EquipInherit::Create();
    request->src_equip = *source;
    request->dst_equip = *target;
    Send(request);
}

void EnhanceDataManager::OnEquipRefineryReq(const CorvaFramework::BaseMessage& message)
{
    const std::optional<uint64_t> equip = DecimalTextArg<uint64_t>(message, 0, "EquipRefinery");
    const std::optional<uint64_t> reel =
        equip ? DecimalTextArg<uint64_t>(message, 3, "EquipRefinery") : std::nullopt;
    if (!equip || !reel)
    {
        return;
    }
    auto request = NetworkProtocol::EquipSkillChangeReq::Create();
    request->equip_guid = *equip;
    request->skill_type = message.Get<uint8_t>(1);
    request->skill_pos = message.Get<uint16_t>(2);
    request->item_guid = *reel;
    Send(request);
    CDebug::Log("收到炼化请求.");
}

void EnhanceDataManager::OnCookOrMakeDrugReq(const CorvaFramework::BaseMessage& message)
{
    const std::optional<uint16_t> target = DecimalTextArg<uint16_t>(message, 0, "CookOrMakeDrug");
    const std::optional<uint16_t> number =
        target ? DecimalTextArg<uint16_t>(message, 1, "CookOrMakeDrug") : std::nullopt;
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
    switch (protocol.opr_type)
    {
    case 0:
        Raise(GM::EquipEnhanceAck, code == Code(EErrCode::ERR_ITEM_ENHANCE_OK)       ? int32_t{1}
                                   : code == Code(EErrCode::ERR_ITEM_ENHANCE_FAILED) ? int32_t{0}
                                                                                     : int32_t{-1});
        break;
    case 2:
        Raise(GM::EquipRepairAck, int32_t{code == Code(EErrCode::ERR_ITEM_REPAIR_OK) ? 1 : 0});
        break;
    case 4:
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
        Raise(GM::EquipRefineryAck, int32_t{code == 0 ? 1 : code});
        break;
    default:
        break;
    }
}

void EnhanceDataManager::OnRecv_ProduceAck(const NetworkProtocol::ProduceAck& protocol)
{
    if (protocol.errcode == 0)
    {
        Raise(GM::CookOrMakeDrugAck, int32_t{1});
        return;
    }
    Raise(GM::CookOrMakeDrugAck, int32_t{0});
    ChatDataManager::Instance().OnSendChatMsg_ClientLocal(protocol.errmsg, true);
}

} // namespace CorvaGame
