#pragma once
// The crafting manager: the crafting windows' requests to the server and its two answers, the checks
// and red points of the crafting pages with their read-once preselection slots, and the gem inlay
// rules with the per-equipment cache of fitting gems. Items are found only through the item manager.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/app/BaseDataManager.h"
#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{
class BaseMessage;
class ReceivedValueLine;
} // namespace CorvaFramework

namespace NetworkProtocol
{
class ItemOprAck;
class ProduceAck;
} // namespace NetworkProtocol

class item_equip;
class item_material;

namespace CorvaGame
{

class EnhanceDataManager : public BaseDataManager<EnhanceDataManager>
{
public:
    // One server rule: which gem types fit an equipment type, subtype (0 every) and sex (0 either).
    class GemInlayRule
    {
    public:
        int32_t EquipType = 0;
        int32_t EquipSubType = 0;
        int32_t Sex = 0;
        std::vector<int32_t> GemType;
    };

    // The server's rule list never grows past this; later entries are dropped with one line.
    static constexpr size_t MaxGemInlayRules = 1024;

    EnhanceDataManager();

    void Initialization() override;
    void Clear() override;

    // ---- requests and answers (EnhanceDataManager.cpp) -------------------------------------------
    void OnProduceReq(const CorvaFramework::BaseMessage& message);
    void OnRepairReq(const CorvaFramework::BaseMessage& message);
    void OnEnhanceReq(const CorvaFramework::BaseMessage& message);
    void OnGemEmbedReq(const CorvaFramework::BaseMessage& message);
    void OnGemDigReq(const CorvaFramework::BaseMessage& message);
    void OnGemMergeReq(const CorvaFramework::BaseMessage& message);
    void OnGemQuickMergeReq(const CorvaFramework::BaseMessage& message);
    void OnEquipInheritReq(const CorvaFramework::BaseMessage& message);
    void OnEquipRefineryReq(const CorvaFramework::BaseMessage& message);
    void OnCookOrMakeDrugReq(const CorvaFramework::BaseMessage& message);

    void OnRecv_ItemOprAck(const NetworkProtocol::ItemOprAck& protocol);
    void OnRecv_ProduceAck(const NetworkProtocol::ProduceAck& protocol);

    // ---- crafting checks and red points (EnhanceCrafting.cpp) -------------------------------------
    bool CheckCanPruduce(uint16_t formulaFoodId) const;
    bool CheckCanPruduceByType(uint8_t type) const;
    bool CheckRedPointCanProduce(uint16_t formulaEquipId) const;
    bool CheckRedPointCanEnhance(uint64_t guid) const;
    bool CheckRedPointCanRepair(uint64_t guid) const;
    bool CheckRedPointCanMerge(uint16_t id) const;
    bool CheckRedPointCanEmbed(uint64_t EquipGuid, uint64_t GemGuid);
    bool CheckRedPointCanEmbed(uint64_t guid);
    bool CheckRedPointCanRefineryReel(int32_t pos, int32_t type) const;
    bool CheckRedPointInProuceSubPage(int32_t level) const;
    bool CheckRedPointInEnhanceSubPage(int32_t type);
    bool CheckRedPointInRepairSubPage(int32_t type) const;
    bool CheckRedPointInEquipPage();
    bool CheckRedPointInMergeSubPage(int32_t level) const;
    bool CheckRedPointInEmbedSubPage(int32_t type);
    bool CheckRedPointInGemPage();
    uint64_t GetFirstRedPointGuidInEquipUI() const { return m_firstRedPointGuid; }
    std::vector<uint16_t> GetReelsInBag(int32_t type) const;
    int32_t GetReelsCountByID(int32_t reelID) const;
    std::optional<std::string> GetReelsGuidByID(int32_t reelID) const;

    // Read-once slots: each Get answers the stored value and sets the slot back to 0.
    void SetEnhanceDefaultFirstGuid(uint64_t guid) { m_defaultFirstGuid = guid; }
    uint64_t GetEnhanceDefaultFirstGuid() { return TakeSlot(m_defaultFirstGuid); }
    void SetEnhanceDefaultFirstId(uint16_t id) { m_defaultFirstId = id; }
    uint16_t GetEnhanceDefaultFirstId() { return TakeSlot(m_defaultFirstId); }
    void SetDefaultFirstGemGuid(uint64_t guid) { m_defaultFirstGemGuid = guid; }
    uint64_t GetDefaultFirstGemGuid() { return TakeSlot(m_defaultFirstGemGuid); }
    void SetDefaultFirstReelGuid(uint64_t guid) { m_firstReelGuid = guid; }
    uint64_t GetDefaultFirstGReelGuid() { return TakeSlot(m_firstReelGuid); }
    void SetLivingSkillItemId(uint16_t id) { m_foodItemId = id; }
    uint16_t GetLivingSkillItemId() { return TakeSlot(m_foodItemId); }

    // ---- gem inlay rules (EnhanceGemRules.cpp) ----------------------------------------------------
    // `table` is the decoded "table" array of the server's form (a list of objects), or null.
    void SetGemInlayRule(bool newRuleSwitch, const Platform::Runtime::Boxed& table);
    bool CheckCanEmbedGem(uint16_t itemEquipId, uint16_t gemId);
    std::vector<uint32_t> GetEquipCanEmbedGemExtra1(uint16_t itemEquipId) const;
    bool CheckCanEmbedGemByRule(const item_equip* itemEquipData, const item_material* gemData) const;

    // State read by tests.
    bool InitGemInlayRule() const { return m_InitGemInlayRule; }
    bool NewGemInlayRuleSwitch() const { return m_newGemInlayRuleSwitch; }
    const std::vector<GemInlayRule>& GemInlayRules() const { return m_GemInlayRules; }
    const std::map<uint16_t, std::vector<uint16_t>>& CanEmbedDic() const { return m_canEmbedDic; }

private:
    template <class T> static T TakeSlot(T& slot)
    {
        const T value = slot;
        slot = 0;
        return value;
    }
    // `line` is the calling handler's line for a parameter that does not read.
    void SendItemOpr(CorvaFramework::ReceivedValueLine& line, const CorvaFramework::BaseMessage& message,
                     uint8_t oprType, const char* request) const;

    uint64_t m_firstRedPointGuid = 0;
    uint64_t m_defaultFirstGuid = 0;
    uint16_t m_defaultFirstId = 0;
    uint64_t m_defaultFirstGemGuid = 0;
    uint64_t m_firstReelGuid = 0;
    uint16_t m_foodItemId = 0;
    bool m_InitGemInlayRule = false;
    std::map<uint16_t, std::vector<uint16_t>> m_canEmbedDic;
    // Equipment ids already reported without their rows: one line per kind, not per call. Kept by Clear,
    // as the tables are.
    std::set<uint16_t> m_rowlessEquipReported;
    std::vector<GemInlayRule> m_GemInlayRules;
    bool m_newGemInlayRuleSwitch = false;
};

// Installs the manager in the feature registry and its two rows of the game server module.
void RegisterEnhanceServices();

} // namespace CorvaGame
