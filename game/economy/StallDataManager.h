#pragma once
// The stall: the own stall (its name, up to 15 items and 15 pets for sale, the offline setting) with its
// prepare, open, offline and close requests; every player's stall state on the signboards; the trading
// records; the walks to a stall place; and the stall being looked at, with purchases, pet details and the
// looked-at and followed marks. The server decides prices, fees and places. The put-away lists and the
// trading records are shared, entries and lists alike, and are only ever changed in place, so a holder
// of a list sees it change and a holder of an entry keeps reading it after it left the list. Main
// thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/utility/Tile.h"
#include "game/app/BaseDataManager.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class TradeStallBuyNtf;
class TradeStallCloseNtf;
class TradeStallNtf;
class TradeStallQueryNtf;
class TradeStallQueryPetInfoAck;
class TradeStallQueryRecordAck;
class TradeStallReadyNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

class m_ITEM_INFO;
class Pet_Detail_Info;
class Role;
struct m_PET_BRIEF_INFO;

// One good put up for sale on the own stall.
struct PutAway_Info
{
    uint64_t guid = 0;
    int64_t price = 0;
    uint16_t amount = 0;
};

// One line of the trading records, ready for display.
struct TradingRecord_Info
{
    uint8_t type = 0;
    std::string time;
    std::string buyer_name;
    std::string price;
    std::string info;
};

class StallDataManager : public BaseDataManager<StallDataManager>
{
public:
    using PutAwayPtr = std::shared_ptr<PutAway_Info>;
    using PutAwayList = std::vector<PutAwayPtr>;
    using RecordPtr = std::shared_ptr<TradingRecord_Info>;
    using RecordList = std::vector<RecordPtr>;

    static constexpr size_t MaxPutAway = 15;
    static constexpr const char* DefaultStallName = "杂货铺";
    // The ready answer's error for a position that is no stall place.
    static constexpr int32_t NotStallPlace = 1625;
    static constexpr uint16_t ChangAnMapId = 210;

    StallDataManager();
    ~StallDataManager() override;

    // ---- the own stall (StallDataManager.cpp) ------------------------------------------------------
    // Registers the window requests and the signboard hooks.
    void Initialization() override;
    void Clear() override;

    void OnStallReadyReq(const CorvaFramework::BaseMessage& message);
    void OnStallReq(const CorvaFramework::BaseMessage& message);
    void OnStallCloseReq(const CorvaFramework::BaseMessage& message);
    void OnStallQueryRecordReq(const CorvaFramework::BaseMessage& message);
    void OnStallOfflineReq(const CorvaFramework::BaseMessage& message);

    void OnRev_StallReadyNtf(const NetworkProtocol::TradeStallReadyNtf& protocol);
    void OnRev_StallNtf(const NetworkProtocol::TradeStallNtf& protocol);
    void OnRev_StallCloseNtf(const NetworkProtocol::TradeStallCloseNtf& protocol);
    void OnRev_StallQueryRecordAck(const NetworkProtocol::TradeStallQueryRecordAck& protocol);

    bool CheckItemIsPutAway(uint64_t guid) const;
    bool CheckPetIsPutAway(uint64_t guid) const;
    // Drops the goods that have left the bags (the pets the player no longer has) first.
    std::shared_ptr<const PutAwayList> GetPutAwayItemInfos();
    std::shared_ptr<const PutAwayList> GetPutAwayPetInfos();
    // Ignored once 15 goods are listed, even for a listed one.
    void ModifyPutAwayItemInfo(uint64_t guid, int64_t price, uint16_t amount);
    void ModifyPutAwayPetInfo(uint64_t guid, int64_t price, uint16_t amount);
    void RemovePutAwayItemInfoByIndex(int32_t index);
    void RemovePutAwayPetInfoByIndex(int32_t index);
    // Null out of range.
    std::shared_ptr<const PutAway_Info> GetPutAwayItemInfoByIndex(int32_t index) const;
    std::shared_ptr<const PutAway_Info> GetPutAwayPetInfoByIndex(int32_t index) const;
    // The income if everything sells; wraps in 64 bits.
    int64_t GetPredictTotalSellPrice() const;
    void SetStallName(const std::string& name);
    const std::string& GetStallName() const { return m_stallName; }
    uint8_t GetOfflineStallState() const { return m_offlineState; }
    void SetOfflineStallState(uint8_t state);
    // "HH:mm:00" of the minutes, the hours modulo 24.
    std::string GetOfflineStallTime() const;
    void SetOfflineStallTime(uint32_t time) { m_offlineStallTime = time; }
    void SetDefaultPutAwayItemGuid(uint64_t itemGuid) { m_defaultPutAwayItemGuid = itemGuid; }
    // Read once: answers the guid and forgets it.
    uint64_t GetDefaultPutAwayItemGuid();
    std::shared_ptr<const RecordList> GetTradingRecordInfos() const { return m_tradingRecordInfos; }
    void InitMyStall();

    // The time of day of a record's instant (seconds since 1970 UTC) in the local zone, "HH时mm分ss秒".
    static std::string RecordTime(uint32_t seconds);

    // ---- the walks (StallWalk.cpp) -----------------------------------------------------------------
    void MoveToStallRegion();
    void MoveToChangAnStallRegion();
    // The place of a map's stall region list nearest to `here`, rows converted for the current map; the
    // earlier of equally near places; none when no entry of the list is a place.
    static std::optional<CorvaFramework::Tile> NearestStallPlace(const std::string& region,
                                                                 CorvaFramework::Tile here, uint16_t mapId);

    // ---- the stall being looked at (StallBrowse.cpp) -----------------------------------------------
    void OnStallClick(uint64_t guid);
    void OnStallQueryReq(const CorvaFramework::BaseMessage& message);
    void OnStallQueryReq(uint64_t guid);
    void OnStallBuyReq(const CorvaFramework::BaseMessage& message);
    void OnStallQueryPetInfoReq(const CorvaFramework::BaseMessage& message);
    void OnRev_StallQueryNtf(const NetworkProtocol::TradeStallQueryNtf& protocol);
    void OnRev_StallQueryPetInfoAck(const NetworkProtocol::TradeStallQueryPetInfoAck& protocol);
    void OnRev_StallBuyNtf(const NetworkProtocol::TradeStallBuyNtf& /*protocol*/) {}

    uint64_t GetQueryPlayerGuid() const { return m_query_playerGuid; }
    const std::string& GetQueryStallName() const { return m_query_stallName; }
    int32_t GetQueryItemInfosCount() const { return static_cast<int32_t>(m_query_ItemInfos.size()); }
    int32_t GetQueryPetInfosCount() const { return static_cast<int32_t>(m_query_PetInfos.size()); }
    std::shared_ptr<const m_ITEM_INFO> GetQueryItemInfoByIndex(int32_t index) const;
    std::shared_ptr<const m_PET_BRIEF_INFO> GetQueryPetInfoByIndex(int32_t index) const;
    int64_t GetQueryItemPriceByIndex(int32_t index) const;
    int64_t GetQueryPetPriceByIndex(int32_t index) const;
    uint16_t GetQueryItemAmountByIndex(int32_t index) const;
    uint16_t GetQueryPetAmountByIndex(int32_t index) const;
    std::shared_ptr<const Pet_Detail_Info> GetQueryPetDetailInfo() const { return m_query_petDetailInfo; }
    // 2 followed, 1 looked at since entering the game, 0 neither.
    int32_t GetStallSubState(uint64_t guid) const;
    void AddSpecialFocusPlayerGuid(uint64_t guid);
    void RemoveSpecialFocusPlayerGuid(uint64_t guid);
    void InitQueryStall();

private:
    static bool Holds(const std::vector<uint64_t>& guids, uint64_t guid);
    static void Modify(std::vector<uint64_t>& guids, PutAwayList& infos, uint64_t guid, int64_t price,
                       uint16_t amount);
    static void RemoveAt(std::vector<uint64_t>& guids, PutAwayList& infos, int32_t index);
    // The role of the guid, the own role included; with `exceptSelf`, never the own role.
    static Role* FindRole(uint64_t guid, bool exceptSelf);
    static uint64_t SelfId();
    static void SetSignboard(Role* role, const std::string& text);
    static void SetStallAttribute(Role* role, int32_t state);
    void DropPetDetail();

    std::string m_stallName;
    std::vector<uint64_t> m_putAwayItemGuids;
    std::shared_ptr<PutAwayList> m_putAwayItemInfos = std::make_shared<PutAwayList>();
    std::vector<uint64_t> m_putAwayPetGuids;
    std::shared_ptr<PutAwayList> m_putAwayPetInfos = std::make_shared<PutAwayList>();
    uint8_t m_offlineState = 0;
    uint32_t m_offlineStallTime = 0;
    uint64_t m_defaultPutAwayItemGuid = 0;
    std::shared_ptr<RecordList> m_tradingRecordInfos = std::make_shared<RecordList>();

    uint64_t m_query_playerGuid = 0;
    std::string m_query_stallName;
    std::vector<std::shared_ptr<m_ITEM_INFO>> m_query_ItemInfos;
    std::vector<int64_t> m_query_ItemPrices;
    std::vector<uint16_t> m_query_ItemAmounts;
    std::vector<std::shared_ptr<m_PET_BRIEF_INFO>> m_query_PetInfos;
    std::vector<int64_t> m_query_PetPrices;
    std::vector<uint16_t> m_query_PetAmounts;
    std::shared_ptr<Pet_Detail_Info> m_query_petDetailInfo;
    std::vector<uint64_t> m_hasClickPlayerGuids;
    std::vector<uint64_t> m_specialFocusPlayerGuid;
    bool m_waitOpenQueryUI = false;
};

// Installs the stall manager in the feature registry and its rows of the game server module.
void RegisterStallServices();

} // namespace CorvaGame
