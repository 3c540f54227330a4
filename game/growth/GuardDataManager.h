#pragma once
// The guard manager: the status record of each guard template, the attribute record of each guard GUID,
// the lineups with the current one, the bubbles of the guard and lineup notices, the windows' guard
// requests, and the red points and display order the guard windows read. Everything handed to scripts
// is the manager's own record, never a received message. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/BaseDataManager.h"
#include "game/item/ItemDefine.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class GUARD_INFO;
class GuardInfoNtf;
class GuardOpeAck;
class LineupInfoNtf;
class LineupOpeAck;
class RoleAttrNtf;
} // namespace NetworkProtocol

class guard;

namespace CorvaGame
{

// The record's custom data, an own copy that the manager does not read.
struct Custom_Info
{
    uint16_t num = 0;
    std::vector<uint8_t> buf;
};

// The status of one guard, kept per template id.
struct Guard_Info
{
    uint64_t guid = 0;
    uint64_t role = 0;
    uint16_t template_id = 0;
    uint8_t is_actived = 0;
    uint8_t quality = 0;
    int64_t quality_exp = 0;
    int16_t active_item_cnt = 0;
    std::shared_ptr<Custom_Info> custom = std::make_shared<Custom_Info>();

    Guard_Info() = default;
    explicit Guard_Info(const NetworkProtocol::GUARD_INFO& info);
};

// The attributes of one guard, kept per guard GUID.
struct GuardInfo
{
    uint64_t guid = 0;
    uint16_t id = 0;
    uint32_t level = 0;
    std::string name;
    uint16_t type = 0;
    uint64_t showing_guid = 0;
    uint64_t role = 0;
    uint32_t role_fight_value = 0;
    int64_t role_exp = 0;
    int64_t role_up_exp = 0;
    int32_t role_hp = 0;
    int32_t role_max_hp = 0;
    int32_t role_mp = 0;
    int32_t role_max_mp = 0;
    int32_t role_phy_atk = 0;
    int32_t role_phy_def = 0;
    int32_t role_mag_atk = 0;
    int32_t role_mag_def = 0;
    int32_t role_speed = 0;
    int32_t role_phy_burst_rate = 0;
    int32_t role_mag_burst_rate = 0;
    int32_t role_miss = 0;
    int32_t role_resistance_lv = 0;
    int32_t role_resistance = 0;
    int32_t role_fight_status = 0;
};

// The role attribute ids a guard's attribute record takes.
enum class Guardttr : uint16_t
{
    level = 0,
    id = 1,
    role_hp = 51,
    role_max_hp = 52,
    role_mp = 53,
    role_max_mp = 54,
    role_phy_atk = 59,
    role_phy_def = 60,
    role_mag_atk = 61,
    role_mag_def = 62,
    role_miss = 64,
    role_speed = 65,
    role_phy_burst_rate = 75,
    role_mag_burst_rate = 78,
    role_resistance_lv = 80,
    role_resistance = 81,
    role_fight_value = 89,
    role_fight_status = 215,
};

// One lineup: the guard GUID of each seat in seat order, 0 for an empty seat.
struct LineUp_Info
{
    uint8_t index = 0;
    std::string lineup_name;
    uint16_t seat_id = 0;
    std::vector<uint64_t> guid_array;
};

class GuardDataManager : public BaseDataManager<GuardDataManager>
{
public:
    using GuardPtr = std::shared_ptr<Guard_Info>;
    using AttrPtr = std::shared_ptr<GuardInfo>;
    using LineUpPtr = std::shared_ptr<LineUp_Info>;
    using GuardRow = std::shared_ptr<guard>;

    static constexpr uint8_t InvalidLineupIndex = 10;
    static constexpr uint16_t GuardExpItemId = 31300;
    static constexpr auto consumable_active_guard =
        static_cast<uint8_t>(Logic_define::consumable_type::consumable_active_guard);
    static constexpr const char* GuardWnd = "GuardUI";
    static constexpr const char* CommitItemWnd = "CommitItemUI";

    // ---- lifecycle and notices (GuardDataManager.cpp) -----------------------------------------------
    void Initialization() override;
    void Clear() override;

    void OnRecv_GuardInfoNtf(const NetworkProtocol::GuardInfoNtf& protocol);
    void RecvGuardAttr(const NetworkProtocol::RoleAttrNtf& protocol);
    // The team manager hands the notice over after its own handling.
    void OnRecvLineupInfo(const NetworkProtocol::LineupInfoNtf& protocol);

    // ---- queries (GuardDataManager.cpp) -------------------------------------------------------------
    // The row at level 1, else at level 200; null when neither exists.
    static GuardRow GuardRowOf(uint16_t templateId);
    GuardPtr GetGuardInfo_ById(uint16_t templateId) const;
    GuardPtr GteInfoBy_Guid(const std::optional<std::string>& guid) const;
    GuardPtr GteInfoBy_Guid(uint64_t guid) const;
    // A copy of the stored record; null for a null text or an unknown GUID. A text that is no unsigned
    // 64-bit decimal throws FormatException (or OverflowException).
    AttrPtr GetGuardAttribute_ByGuid(const std::optional<std::string>& guid) const;
    std::optional<std::vector<uint64_t>> GetGuardGuid_Active() const;
    int32_t GuardCount_Have() const;
    int32_t GuardCount_HaveByType(uint8_t type) const;
    static GuardRow GetGuardConfig(uint16_t id);
    static GuardRow GetGuardInfoByKeyName(const std::string& keyName);
    uint8_t GetCurrentLineIndex() const { return m_CurrentLineIndex; }
    LineUpPtr GetLineUpInfoByIndex(uint8_t index) const;
    // The guards' GUIDs by seat of a stored lineup; none when absent (the team's seat data reads it).
    std::optional<std::vector<uint64_t>> GetLineupGuids(uint8_t index) const;
    std::optional<std::vector<uint8_t>> GetLineIndex() const;
    static std::string GetGuardEffectNodePath(int32_t modelId);
    const std::vector<uint64_t>& LineInfo() const { return lineInfo; }

    // ---- requests (GuardRequests.cpp) ---------------------------------------------------------------
    void OnGuardOperate(const CorvaFramework::BaseMessage& message);
    void OnGuardLineUpOperate(const CorvaFramework::BaseMessage& message);
    void OnGuardTrainReq(const CorvaFramework::BaseMessage& message);
    void OnSubmitItem(const CorvaFramework::BaseMessage& message);
    void CommitExpItem();
    void OnRecv_LineupOpeAck(const NetworkProtocol::LineupOpeAck& protocol);
    // The dispatcher's own handling of GuardOpeAck: the error bubble, then GM.RecvGuardOpeAck.
    static void RecvGuardOpeAck(const NetworkProtocol::GuardOpeAck& protocol);

    // ---- quality, calling, red points and order (GuardQuality.cpp) ----------------------------------
    bool CanUpdateGuardQuality(uint16_t templateId) const;
    bool CanCallGuard(uint16_t templateId) const;
    void RefreshGuardQualityState();
    bool GetUpdateQualityState() const { return canUpdateQuality; }
    bool GetCallGuardState() const { return canCallGuard; }
    bool GetGuardRedPointByTemplateId(uint16_t templateId) const;
    bool ShowMainRedPoint() const;
    bool ShowRedPoint_GuardType(uint8_t type) const;
    std::optional<std::vector<GuardRow>> GetGuardList_Have_Sorted() const;
    bool GetUpdateGuardQuality(uint16_t templateId) const;

private:
    void RefreshGuardState(uint16_t templateId);
    // The bubble the lineup notice shows while the guard window is open; none for no change.
    std::optional<std::string> LineupBubble(const NetworkProtocol::LineupInfoNtf& protocol) const;
    void SortGuards(std::vector<GuardRow>& rows) const;

    Platform::Runtime::OrderedDictionary<uint16_t, GuardPtr> guardDic;
    Platform::Runtime::OrderedDictionary<uint64_t, AttrPtr> guardInfoDic;
    std::vector<uint64_t> lineInfo;
    Platform::Runtime::OrderedDictionary<uint8_t, LineUpPtr> lineInfoDic;
    uint8_t m_CurrentLineIndex = InvalidLineupIndex;
    Platform::Runtime::OrderedDictionary<uint16_t, bool> redPointDic_Guard;
    Platform::Runtime::OrderedDictionary<uint8_t, Platform::Runtime::OrderedDictionary<uint16_t, bool>>
        redPointListDic_GuardType;
    Platform::Runtime::OrderedDictionary<uint16_t, bool> updateGuardQualityDic;
    bool canUpdateQuality = false;
    bool canCallGuard = false;
};

// Installs the guard manager in the feature registry, its routing rows and the guard answers of the
// roles (a guard's attribute notice, its effect node).
void RegisterGuardServices();

} // namespace CorvaGame
