#pragma once
// The trade mall: the server's current offers by number, its sales chart, the sorted show list of one
// category and price kind, the purchase, list, chart and pet requests, and the detail records of the
// pets on offer the player looked at. Records handed out are the manager's own. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/app/BaseDataManager.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class MALL_ITEM_INFO;
class TradeMallBuyAck;
class TradeMallChartsAck;
class TradeMallListAck;
class TradeMallQueryAck;
} // namespace NetworkProtocol

namespace CorvaGame
{

class Pet_Detail_Info;

// The client copy of one offer.
struct ClientMallItemInfo
{
    uint32_t item_index = 0;
    uint16_t item_id = 0;
    uint8_t item_type = 0;
    uint8_t template_type = 0; // 0: an item
    uint16_t num = 0;
    uint16_t max_num = 0;
    uint8_t value_type = 0;
    uint32_t price = 0;
    uint32_t discount = 0;
    uint32_t time = 0;
    uint8_t is_new = 0;
    uint8_t is_commend = 0;
    uint32_t integral = 0;

    void ConvertFromProtocol(const NetworkProtocol::MALL_ITEM_INFO& info);
};

class MallDataManager : public BaseDataManager<MallDataManager>
{
public:
    using OfferPtr = std::shared_ptr<ClientMallItemInfo>;
    using PetPtr = std::shared_ptr<Pet_Detail_Info>;
    // The chart position of an offer not on the chart.
    static constexpr int32_t NotOnChart = 2147483647;

    void Initialization() override;
    // Empties the offers and the chart and hands the cached pets back to their pool.
    void Clear() override;

    // ---- queries ----------------------------------------------------------------------------------
    // Offer numbers are unsigned on the wire: a negative number names none.
    OfferPtr GetMallItemInfo(int32_t index) const;
    // The first offer, by number, of that template (low 16 bits) and kind (low 8 bits).
    OfferPtr GetMallItemInfoById(int32_t templateId, int32_t templateType) const;
    // The number of the first item offer of that template; 0 when it is not on sale.
    uint32_t IsItemOnSale(int32_t templateId) const;
    // A new list of the numbers of the offers of that category and price kind, sorted for showing. Asks
    // for the list and the chart first while no offers are known. A category or price kind outside the
    // wire's byte matches no offer.
    std::vector<uint32_t> GetShowList(int32_t category, int32_t valueType);
    PetPtr GetMallPetInfo(uint64_t guid) const;

    // ---- server answers ---------------------------------------------------------------------------
    void OnRecv_TradeMallListAck(const NetworkProtocol::TradeMallListAck& protocol);
    void OnRecv_TradeMallChartsAck(const NetworkProtocol::TradeMallChartsAck& protocol);
    void OnRecv_TradeMallBuyAck(const NetworkProtocol::TradeMallBuyAck& protocol);
    void OnRecv_TradeMallQueryAck(const NetworkProtocol::TradeMallQueryAck& protocol);

    const std::vector<OfferPtr>& RankList() const { return m_RankListData; }

private:
    void SendMallListReq();
    void SendMallChartsReq();
    void SendMallBuyReq(uint32_t index, uint16_t amount);
    void SendMallQueryPetReq(uint32_t index);

    void OnMallBuyReqMsg(const CorvaFramework::BaseMessage& message);
    void OnMallMallListReqMsg(const CorvaFramework::BaseMessage& message);
    void OnMallChartsReqMsg(const CorvaFramework::BaseMessage& message);
    void OnMallQueryPetMsg(const CorvaFramework::BaseMessage& message);

    // The last chart position of the offer number, or NotOnChart.
    int32_t ChartPosition(uint32_t index) const;

    // In the order the offers arrived, as the first-match queries read it.
    Platform::Runtime::OrderedDictionary<uint32_t, OfferPtr> m_MallItemData;
    std::vector<OfferPtr> m_RankListData;
    std::map<uint64_t, PetPtr> m_QueryPetInfo;
};

} // namespace CorvaGame
