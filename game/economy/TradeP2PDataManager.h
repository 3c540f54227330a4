#pragma once
// The mirror of one trade between the player and another player: both offers (items, pets, gold), each
// side's lock and confirmation, the partner, and the answers of the lookups the trade window makes (an
// item or a pet by GUID, the last player card). The server runs the trade; the client forwards the
// window's requests and applies the server's notices. Lists handed out are the manager's own and are
// emptied in place. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/BaseDataManager.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class ItemQueryNtf;
class PetQueryNtf;
class PlayerQueryNtf;
class TradeP2PArrangeNtf;
class TradeP2PClearNtf;
class TradeP2PCloseNtf;
class TradeP2PConfirmeNtf;
class TradeP2PGoldNtf;
class TradeP2PLockNtf;
class TradeP2PNtf;
class TradeP2POpenNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

class m_ITEM_INFO;
class Pet_Detail_Info;
struct QueryRoleAttr;

class TradeP2PDataManager : public BaseDataManager<TradeP2PDataManager>
{
public:
    using ItemPtr = std::shared_ptr<m_ITEM_INFO>;
    using PetPtr = std::shared_ptr<Pet_Detail_Info>;
    using ItemList = std::vector<ItemPtr>;
    using PetList = std::vector<PetPtr>;

    // `remove` and `type` of an arrangement.
    static constexpr uint8_t ArrangePut = 0;
    static constexpr uint8_t ArrangeTakeOff = 1;
    static constexpr uint8_t ArrangeItem = 0;
    static constexpr uint8_t ArrangePet = 1;
    static constexpr const char* PartnerConfirmedText = "对方已经确认交易";

    void Initialization() override;
    // Empties the mirror and hands every record back to its pool; raises nothing.
    void Clear() override;

    // ---- notices ----------------------------------------------------------------------------------
    void OnRev_TradeP2PNtf(const NetworkProtocol::TradeP2PNtf& protocol);
    void OnRev_TradeP2POpenNtf(const NetworkProtocol::TradeP2POpenNtf& protocol);
    void OnRev_TradeP2PArrangeNtf(const NetworkProtocol::TradeP2PArrangeNtf& protocol);
    void OnRev_TradeP2PGoldNtf(const NetworkProtocol::TradeP2PGoldNtf& protocol);
    void OnRev_TradeP2PClearNtf(const NetworkProtocol::TradeP2PClearNtf& protocol);
    void OnRev_TradeP2PLockNtf(const NetworkProtocol::TradeP2PLockNtf& protocol);
    void OnRev_TradeP2PConfirmeNtf(const NetworkProtocol::TradeP2PConfirmeNtf& protocol);
    void OnRev_TradeP2PCloseNtf(const NetworkProtocol::TradeP2PCloseNtf& protocol);
    void OnRev_TradeP2PQueryItemNtf(const NetworkProtocol::ItemQueryNtf& protocol);
    void OnRev_TradeP2PQueryPetNtf(const NetworkProtocol::PetQueryNtf& protocol);
    // Row 89's second handler: every player card, whoever asked for it.
    void OnRecv_PlayerQueryNtf(const NetworkProtocol::PlayerQueryNtf& protocol);

    // ---- queries ----------------------------------------------------------------------------------
    uint64_t GetAnotherGuidInTradeP2P() const { return m_anotherGuid; }
    const std::string& GetAnotherNameInTradeP2P() const { return m_anotherName; }
    std::shared_ptr<QueryRoleAttr> GetAnotherInfoInTradeP2P() const { return m_anotherInfo; }
    std::shared_ptr<const ItemList> GetMyItemInfosInTrading() const { return m_my_ItemInfos; }
    std::shared_ptr<const ItemList> GetAnotherItemInfosInTrading() const { return m_another_ItemInfos; }
    std::shared_ptr<const PetList> GetMyPetInfosInTrading() const { return m_my_petInfos; }
    std::shared_ptr<const PetList> GetAnotherPetInfosInTrading() const { return m_another_petInfos; }
    PetPtr GetQueryPetInfo() const { return m_queryPetInfo; }
    ItemPtr GetQueryItemInfo() const { return m_queryItemInfo; }
    int64_t GetMyGoldInTrading() const { return m_my_gold; }
    int64_t GetAnotherGoldInTrading() const { return m_another_gold; }
    bool GetMyLockStateInTrading() const { return m_my_isLock; }
    bool GetAnotherLockStateInTrading() const { return m_another_isLock; }
    bool GetMyConfrimedStateInTrading() const { return m_my_confirmed; }
    bool GetAnotherConfrimedStateInTrading() const { return m_another_confirmed; }

private:
    // One side of the trade, as the side test picks it.
    struct Side
    {
        ItemList& items;
        PetList& pets;
        int64_t& gold;
        bool& isLock;
        bool& confirmed;
        bool mine;
    };

    void OnTradeP2PReq(const CorvaFramework::BaseMessage& message);
    void OnTradeP2PRsp(const CorvaFramework::BaseMessage& message);
    void OnTradeP2PClose(const CorvaFramework::BaseMessage& message);
    void OnTradeP2PArrange(const CorvaFramework::BaseMessage& message);
    void OnQueryByGuid(const CorvaFramework::BaseMessage& message);
    void OnTradeP2PGold(const CorvaFramework::BaseMessage& message);
    void OnTradeP2PClearReq(const CorvaFramework::BaseMessage& message);
    void OnTradeP2PLock(const CorvaFramework::BaseMessage& message);
    void OnTradeP2PConfirm(const CorvaFramework::BaseMessage& message);

    // The player's side for the own GUID, the partner's for the partner's; none for any other.
    std::optional<Side> SideOf(uint64_t playerGuid);
    static void SendDecline(uint64_t inviter);
    static void CleanItems(ItemList& items);
    static void CleanPets(PetList& pets);

    uint64_t m_anotherGuid = 0;
    std::string m_anotherName;
    std::shared_ptr<QueryRoleAttr> m_anotherInfo;
    std::shared_ptr<ItemList> m_my_ItemInfos = std::make_shared<ItemList>();
    std::shared_ptr<ItemList> m_another_ItemInfos = std::make_shared<ItemList>();
    std::shared_ptr<PetList> m_my_petInfos = std::make_shared<PetList>();
    std::shared_ptr<PetList> m_another_petInfos = std::make_shared<PetList>();
    PetPtr m_queryPetInfo;
    ItemPtr m_queryItemInfo;
    int64_t m_my_gold = 0;
    int64_t m_another_gold = 0;
    bool m_my_isLock = false;
    bool m_another_isLock = false;
    bool m_my_confirmed = false;
    bool m_another_confirmed = false;
};

// Installs the trade and mall managers in the feature registry and their rows of the game server module.
void RegisterTradeServices();

} // namespace CorvaGame
