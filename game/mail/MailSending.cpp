// Composing a mail: the checks and the send request, the attachment picker's bag items, and the typing in
// the mail window's input boxes.

#include <algorithm>
#include <string_view>

#include "framework/gui/GUIModule.h"
#include "framework/gui/UIElement.h"
#include "framework/message/BaseMessage.h"
#include "framework/text/Utf16.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/item/Bag.h"
#include "game/item/ItemDataManager.h"
#include "game/mail/MailDataManager.h"
#include "game/mail/MailSupport.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using Platform::Runtime::Boxed;

namespace
{

// Every piece of the text between the commas as a number; none when a piece (an empty one too) is not.
template <class T> std::optional<std::vector<T>> Numbers(std::string_view text)
{
    // One bad piece discards the whole list: "12,7" gives 12 and 7, while "12,,7" and "12," both
    // give none, the latter because the piece after the last comma is empty.
    std::vector<T> numbers;
    size_t start = 0;
    for (;;)
    {
        const size_t comma = text.find(',', start);
        const std::string_view piece =
            text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        T value{};
        if (piece.empty() || !Platform::Runtime::TryParse(piece, value))
        {
            return std::nullopt;
        }
        numbers.push_back(value);
        if (comma == std::string_view::npos)
        {
            return numbers;
        }
        start = comma + 1;
    }
}

// An item needs its info, must not be flagged bound, and its table row must exist with both
// Tradable and Unbind non-zero. An id the table lacks is refused.
bool IsAttachable(const ItemData& item)
{
    const auto& info = item.Info();
    if (info == nullptr || info->is_bound == 1)
    {
        return false;
    }
    const auto row = itemDataPool::Instance().Get(info->id);
    return row != nullptr && row->Tradable != 0 && row->Unbind != 0;
}

} // namespace

// The parameters are read by position: 0 receiver GUID, 1 receiver name, 2 subject, 3 text, 4 item
// count, 5 item GUIDs and 6 amounts as comma-separated texts, 7 gold, 8 yuanbao. A shorter message
// is dropped without a word to the player.
void MailDataManager::OnMailSendMsg(const BaseMessage& message)
{
    if (message.Params().Count() < 9)
    {
        return;
    }
    const std::string guidText = message.Get<std::string>(5);
    std::optional<std::vector<uint64_t>> guids;
    std::optional<std::vector<uint32_t>> amounts;
    // Without GUID text the amounts are not read either and both lists stay absent, so SendMailReq
    // then accepts an item count of 0 only.
    if (!guidText.empty())
    {
        guids = Numbers<uint64_t>(guidText);
        amounts = Numbers<uint32_t>(message.Get<std::string>(6));
        if (!guids || !amounts)
        {
            return;
        }
    }
    int64_t gold = 0;
    int64_t yuanbao = 0;
    // The yuanbao counts only when the gold reads as a number.
    if (Platform::Runtime::TryParse(message.Get<std::string>(7), gold))
    {
        Platform::Runtime::TryParse(message.Get<std::string>(8), yuanbao);
    }
    SendMailReq(message.Get<std::string>(0), message.Get<std::string>(1), message.Get<std::string>(2),
                message.Get<std::string>(3), message.Get<uint16_t>(4), guids, amounts, gold, yuanbao);
}

// Nothing is sent until every check has passed. What the player can correct (no receiver, empty
// mail, long text) is answered with a chat line; a malformed receiver GUID or a count that doesn't
// match the lists ends the call silently.
void MailDataManager::SendMailReq(const std::optional<std::string>& receiverGuid,
                                  const std::string& receiverName, const std::string& subject,
                                  const std::optional<std::string>& text, uint16_t count,
                                  const std::optional<std::vector<uint64_t>>& itemGUIDs,
                                  const std::optional<std::vector<uint32_t>>& itemNum, int64_t gold,
                                  int64_t yuanbao)
{
    if (!receiverGuid || receiverGuid->empty())
    {
        MailSupport::Say(NoReceiverText);
        return;
    }
    // An absent text is treated like an empty one, which is allowed as long as the mail carries
    // gold, yuanbao or items.
    const std::string body = text.value_or(std::string());
    if (body.empty() && gold == 0 && yuanbao == 0 && (!itemGUIDs || itemGUIDs->empty()))
    {
        MailSupport::Say(EmptyMailText);
        return;
    }
    // The limit is in UTF-16 units; the text the player reads names half of it.
    if (CorvaFramework::Utf16::Length(body) > TextMaxUnits)
    {
        MailSupport::Say(LongMailText);
        return;
    }
    const std::optional<uint64_t> receiver = MailSupport::ParseGuid(*receiverGuid);
    if (!receiver)
    {
        return;
    }
    // The request carries `count` GUIDs and then `count` amounts; fewer cannot be encoded.
    const size_t guidCount = itemGUIDs ? itemGUIDs->size() : 0;
    const size_t amountCount = itemNum ? itemNum->size() : 0;
    // An absent list has size 0. The count may be below the list sizes but never above either:
    // with three GUIDs and two amounts, 2 passes and 3 is refused.
    if (count > guidCount || count > amountCount)
    {
        return;
    }
    auto request = NetworkProtocol::MailSendReq::Create();
    request->receiver_guid = *receiver;
    request->receiver_name = receiverName;
    request->subject = subject;
    request->text = body;
    request->item_count = count;
    // An absent list leaves the request's field as Create returned it; the count is 0 in that case
    // by the check above.
    if (itemGUIDs)
    {
        request->item_guid = *itemGUIDs;
    }
    if (itemNum)
    {
        request->item_num = *itemNum;
    }
    request->gold = gold;
    request->yuanbao = yuanbao;
    MailSupport::Send(request);
}

// Collects the bag's attachable items, orders them by item id and hands their GUIDs as one text to
// the window through the OpenWnd notice. The window is opened even when nothing qualifies.
void MailDataManager::OpenAddAttachmentUI()
{
    const auto bag = ItemDataManager::Instance().GetBag(Logic_define::container_type::container_type_bag);
    if (bag == nullptr)
    {
        return;
    }
    struct Kept
    {
        uint16_t id;
        uint64_t guid;
    };
    std::vector<Kept> kept;
    for (int32_t index = 0; index < bag->limitMax; ++index)
    {
        const auto item = bag->getItemInfoByIndex(index);
        if (item != nullptr && IsAttachable(*item))
        {
            // Info() can be dereferenced here because IsAttachable has already refused an item
            // without it.
            kept.push_back({item->Info()->id, item->guid});
        }
    }
    // The stable sort keeps bag order among items of the same id: ids 7, 3, 7 in slots 0, 1, 2
    // come out as slots 1, 0, 2.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.id < b.id; });
    std::string parameter;
    for (size_t i = 0; i < kept.size(); ++i)
    {
        parameter += (i == 0 ? "" : ",") + std::to_string(kept[i].guid);
    }
    // The suffix follows the list directly, so GUIDs 11 and 12 give "11,12#####1#6"; with no items
    // the suffix stands alone.
    parameter += "#####1#6";
    GameGeneralScriptUtility::SendNotify(NOTIFY::OpenWnd,
                                         std::vector<Boxed>{Boxed("CommitItemUI"), Boxed(parameter)});
}

// Parameter 0 is the id of the input element and parameter 1 the typed text. The element's "type"
// data decides what the text means; a type not handled below is ignored, as is an element that
// can't be found.
void MailDataManager::OnCommonInputMsg(const BaseMessage& message)
{
    if (message.Params().Count() < 1)
    {
        return;
    }
    const std::optional<uint64_t> elementId = MailSupport::ParseGuid(message.Get<std::string>(0));
    if (!elementId)
    {
        return;
    }
    CorvaFramework::GUIModule* gui = CorvaFramework::Modules::GUI();
    const auto element = gui != nullptr ? gui->GetUI(*elementId) : nullptr;
    if (element == nullptr)
    {
        return;
    }
    const std::string type = element->GetData("type");
    const std::string typed = message.Get<std::string>(1);
    if (type == "SearchPlayer")
    {
        if (typed.empty())
        {
            return;
        }
        int32_t number = 0;
        // Text that doesn't parse as a 32-bit number is searched as a name. A name made of digits
        // that do parse is therefore taken for a player number.
        if (!Platform::Runtime::TryParse(typed, number))
        {
            m_SearchContent = typed;
            SendRoleBaseInfoQueryReq(typed, 0, 0);
        }
        else if (number <= SnOffset)
        {
            // The typed number must exceed the offset, since a serial number of 0 means "not
            // given" in the query: 1000000 is refused here, 1000001 becomes 1.
            MailSupport::Say(NoPlayerText);
        }
        else
        {
            // The serial number is kept and sent without the offset: typing 1000025 stores "25"
            // and queries 25.
            m_SearchContent = std::to_string(number - SnOffset);
            SendRoleBaseInfoQueryReq(std::string(), number - SnOffset, 0);
        }
    }
    else if (type == "AttachMoney")
    {
        int64_t amount = 0;
        if (Platform::Runtime::TryParse(typed, amount))
        {
            // A negative amount is raised as 0, so -5 gives 0; text that isn't a number raises
            // nothing.
            MailSupport::Raise(GM::MailAddAttachment, std::max<int64_t>(amount, 0));
        }
    }
    else if (type == "ModifySubject")
    {
        MailSupport::Raise(GM::CommonInputNotify, typed, *elementId);
    }
}

} // namespace CorvaGame
