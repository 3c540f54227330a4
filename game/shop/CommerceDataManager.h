#pragma once
// The commerce exchange: the two-level catalogue of goods (main type, subtype) from the exchange rows and
// its names from the global configuration, the latest market data per good, the windows' price, buy and
// sell requests (an accidental double sell is dropped), and the answers passed on to the exchange window.
// Lists and records handed out are the manager's own, shared and read-only. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/app/BaseDataManager.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class ExchangeItemListAck;
class ExchangeItemOperateAck;
class EXCHANGE_ITEM_INFO;
} // namespace NetworkProtocol

namespace CorvaGame
{

// The current market data of one good.
struct ClientExchangeItemInfo
{
    uint16_t item_id = 0;
    uint32_t buy_price = 0;
    uint32_t sell_price = 0;
    int16_t sell_rise_fall = 0;
    uint32_t count_limit = 0;
    uint8_t buy_sell_limit = 0;

    ClientExchangeItemInfo() = default;
    explicit ClientExchangeItemInfo(const NetworkProtocol::EXCHANGE_ITEM_INFO& info);
};

class CommerceDataManager : public BaseDataManager<CommerceDataManager>
{
public:
    using GoodList = std::vector<uint16_t>;
    using GoodListPtr = std::shared_ptr<const GoodList>;
    using InfoPtr = std::shared_ptr<const ClientExchangeItemInfo>;

    // Operation types of a trade request.
    static constexpr uint8_t OperateBuy = 1;
    static constexpr uint8_t OperateSell = 2;
    // A second sell of the same item within this many ticks of 100 ns (50 us) of the local clock is the
    // same request sent twice and is dropped; a later one is a sale of its own.
    static constexpr int64_t DuplicateSellTicks = 500;
    // A price request names at most this many goods: its count travels in 8 bits.
    static constexpr size_t MaxGoodsPerRequest = 255;
    static constexpr const char* UnknownName = "未知名称";

    void Initialization() override;
    // Forgets the market data only; the catalogue, its names and the last sale stay for the run.
    void Clear() override;

    // ---- catalogue and queries --------------------------------------------------------------------
    void LoadCommerceData();
    // "type:name" per main type, ascending; loads first when no names exist.
    std::vector<std::string> GetMainType();
    std::vector<int32_t> GetMainTypeWithoutXml() const;
    // "subtype:name" per subtype, ascending; none when the main type has no names.
    std::optional<std::vector<std::string>> GetSubtype(int32_t mainType) const;
    // The subtypes in the order of their first row; empty when the main type has none.
    std::vector<int32_t> GetSubtypeWithoutXml(int32_t mainType) const;
    InfoPtr GetExchangeItemRealtimeInfo(int32_t id) const;
    // The goods to show (the catalogue's own list without a search text, else every good whose name
    // contains it), after asking the server for their prices.
    GoodListPtr GetShowExchangeItems(uint16_t mainType, uint16_t subtype,
                                     const std::optional<std::string>& searchContent);
    // GUIDs of the bag and token bag items that are exchange goods.
    std::vector<uint64_t> GetCanSellItems() const;

    // ---- requests ---------------------------------------------------------------------------------
    void SendExchangeItemListReq(const GoodList& items);
    void SendExchangeItemOperate(uint8_t operateType, uint64_t id, uint16_t num, uint32_t price);

    // ---- server answers ---------------------------------------------------------------------------
    void OnRecv_ExchangeItemListAck(const NetworkProtocol::ExchangeItemListAck& protocol);
    void OnRecv_ExchangeItemOperateAck(const NetworkProtocol::ExchangeItemOperateAck& protocol);

    uint64_t LastSellOutId() const { return m_LastSellOutId; }

private:
    void LoadFromDB();
    void LoadFromGameGlobalConfig();
    void OnExchangeItemListReqMsg(const CorvaFramework::BaseMessage& message);
    void OnExchangeItemOperateMsg(const CorvaFramework::BaseMessage& message);
    bool IsDuplicateSell(uint64_t guid, int64_t now) const;

    std::map<uint16_t, std::map<uint16_t, std::shared_ptr<GoodList>>> m_DBInfo;
    std::map<uint16_t, std::vector<uint16_t>> m_TypeInfo;
    std::map<uint16_t, std::string> m_MainTypeName;
    std::map<uint16_t, std::map<uint16_t, std::string>> m_SubtypeName;
    std::unordered_map<int32_t, std::shared_ptr<ClientExchangeItemInfo>> m_RealtimeInfo;
    std::unordered_map<uint16_t, std::string> m_ItemNameMap;
    uint64_t m_LastSellOutId = 0;
    int64_t m_LastSellOutTick = 0;
};

// Installs the manager in the feature registry and its answer rows of the game server module.
void RegisterCommerceServices();

} // namespace CorvaGame
