#pragma once
// What the client knows of the current login: the chosen server and area, the account's user id and
// connection key, the role summaries and the role being entered, and the operator key the game server
// hands out after entering, which signs the anti-addiction requests and payments. It also converts the
// wire role summary and sends the anti-addiction web requests. One lazy instance; leaving the game does
// not clear it. Main thread, except the web answer, which comes on a web request worker.
//
// The operator key is a secret: it is never logged, shown or archived.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/app/BaseDataManager.h"
#include "platform/runtime/Boxed.h"

namespace NetworkProtocol
{
class ROLE_BRIEF_INFO;
class AgentKeyAck;
} // namespace NetworkProtocol

namespace CorvaGame
{

struct Dye_Info
{
    uint32_t color_plan1 = 0;
    uint32_t color_plan2 = 0;
};

// An array that may be absent, as the login data keeps the account's role summaries: scripts hold the
// array itself, so an entry replaced in place shows in what they hold, while a new array (the next role
// list) leaves a held one as it was. The members of std::optional<std::vector<T>> that callers use keep
// their form; the storage is shared because scripts keep the array.
template <class T> class SharedArray
{
public:
    using Array = std::vector<T>;

    SharedArray() = default;
    SharedArray(std::nullopt_t) {}
    SharedArray(Array array) : m_array(std::make_shared<Array>(std::move(array))) {}
    SharedArray(std::optional<Array> array)
        : m_array(array ? std::make_shared<Array>(std::move(*array)) : nullptr)
    {
    }

    bool has_value() const { return m_array != nullptr; }
    explicit operator bool() const { return has_value(); }
    Array& operator*() const { return *m_array; }
    Array* operator->() const { return m_array.get(); }
    void reset() { m_array.reset(); }
    Array& emplace() { return *(m_array = std::make_shared<Array>()); }
    Array value_or(Array fallback) const { return m_array ? *m_array : std::move(fallback); }
    // The array itself, for those who keep it; null when absent.
    const std::shared_ptr<Array>& Shared() const { return m_array; }

private:
    std::shared_ptr<Array> m_array;
};

// The client's form of a role summary; scripts may hold it.
struct Role_Brief_Info
{
    uint64_t guid = 0;
    std::string name;
    uint32_t level = 0;
    uint32_t sn = 0;
    uint16_t roleid = 0;
    uint8_t job = 0;
    uint8_t status = 0;
    uint32_t gssvrid = 0;
    uint64_t delete_time = 0;
    std::shared_ptr<Dye_Info> dye;
    uint16_t weapon = 0;
    uint16_t amulet = 0;
    uint16_t mount = 0;
    std::string weapon_effect;
    int64_t weapon_effect_id = 0;
};

class GameDataManager : public BaseDataManager<GameDataManager>
{
public:
    using Boxed = Platform::Runtime::Boxed;
    using RoleBrief = std::shared_ptr<Role_Brief_Info>;

    // The AES key and IV texts the operator key is enciphered with (secret); by default the table
    // files' pair.
    static constexpr std::string_view AgentKeySetting = "agent.key.aes.key";
    static constexpr std::string_view AgentIvSetting = "agent.key.aes.iv";

    bool InputLimit = false;
    int32_t GroupID = 0;
    std::string ServerName;
    uint32_t ServerIndex = 0;
    std::vector<uint8_t> RandKey = std::vector<uint8_t>(1);
    uint32_t LoginUserID = 0;
    uint64_t LastSelectRole = 0;
    SharedArray<RoleBrief> RoleBriefInfos;
    std::string CurrentEnterPlayer;
    bool FangChenMi = false;
    uint64_t LastEnterRole = 0;
    bool IsLogicEnterGS = false;
    std::string ServerSecretKey;

    uint32_t AreaID() const { return m_AreaID; }
    // Also the boot configuration's current entry (0 leaves it) and the network module's zone.
    void SetAreaID(uint32_t value);
    const RoleBrief& CurrentBriefInfo() const { return m_CurrentBriefInfo; }
    void SetCurrentBriefInfo(RoleBrief info) { m_CurrentBriefInfo = std::move(info); }

    static RoleBrief GetRole_Brief_Info(const NetworkProtocol::ROLE_BRIEF_INFO& info);
    // The first summary with that guid or name; null when there is none.
    RoleBrief FindRoleBriefByID(uint64_t guid) const;
    RoleBrief FindRoleBriefInfoByName(const std::string& nickName) const;
    // The role table's row for the role template id has Sex 1.
    static bool IsMan(uint16_t RoleID);
    void SetMiscData(const Boxed& key, const Boxed& value);

    void OnReqAgentKey();
    void OnRecv_AgentKeyAck(const NetworkProtocol::AgentKeyAck& protocol);

    // 0 query, 1 identity registration; true when the web request was queued (to an https address, the
    // values in the body).
    bool RequestFangchenmi(int32_t _Type, const std::string& _UserName, const std::string& _Name,
                           const std::string& _ID);
    // The web answer; sends GM FangchenmiRet (operation type, answer) to the scripts.
    void OnResponseWeb(const std::string& _Info);

    void Clear() override {}

private:
    uint32_t m_AreaID = 0;
    std::unordered_map<Boxed, Boxed, Platform::Runtime::BoxedHash> m_MiscellaneousData;
    RoleBrief m_CurrentBriefInfo;
    // Read by the web answer on its worker.
    std::atomic<int32_t> m_FangchenmiOpeType{0};
};

} // namespace CorvaGame
