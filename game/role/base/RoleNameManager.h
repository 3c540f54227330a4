#pragma once
// The name plate's companions: the manager that asks the plate script for mark texts, the name offsets of
// fight actors by model and the fading of chat bubbles; and the pooled record that carries one deferred
// plate change through a plate's queue.

#include "framework/message/BaseMessage.h"
#include "framework/utility/ObjectPool.h"
#include "game/app/BaseDataManager.h"
#include "game/role/base/RoleTypes.h"
#include "platform/engine/math/Vector3.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace CorvaGame
{

// The plate item types; dictionaries keyed by them compare the integer value.
enum class TopName : int32_t
{
    Start = 1,
    Buff = 1,
    HeadTitle = 2,
    Team = 3,
    Dance = 4,
    Fight = 5,
    Npc = 6,
    Chat1 = 7,
    Chat2 = 8,
    Chat3 = 9,
    InFight = 10,
    Stall = 11,
    CountDown = 12,
    Total = 13,
};

// The member name of an item type ("Team"); empty for Total and values outside the items.
const char* TopNameText(TopName type);

enum class RoleNameDataType : int32_t
{
    None = 0,
    TitleId = 1,
    Chat = 2,
    Top = 3,
    Name = 4,
    PkValue = 5,
    FightType = 6,
    RoleType = 7,
    NameVisible = 8,
    TitleName = 9,
    FlyText = 10,
    BloodVisible = 11,
    Hp = 12,
    Command = 13,
    SkillName = 14,
    TipsInfo = 15,
    Buff = 16,
    Init = 17,
};

// The tips of a fight actor's in-fight block.
enum class eTipsType : int32_t
{
    ACT_FAILED = 1,
    MISS = 2,
    IN_PREPARE = 3,
    OffLine = 4,
    Finish = 5,
};

// The floating numbers fight presentation asks a plate for; only some kinds are shown.
enum class eFlyText : int32_t
{
    DEMAGE = 0,
    DEMAGE_CR = 1,
    DRUG_NUM = 2,
    DRUG_NUM_CR = 3,
    ADD_HP_NUM = 4,
    ADD_HP_NUM_CR = 5,
    ADD_MP_NUM = 6,
    ADD_MP_NUM_CR = 7,
    DEMAGE_MP = 8,
    DEMAGE_MP_CR = 9,
    Count = 10,
};

// One deferred plate change. A record from the pool keeps the other fields of its last use; each setter
// fills the fields its type reads.
class RoleNameData
{
public:
    static constexpr int PoolMax = 100;

    RoleNameDataType type = RoleNameDataType::None;
    std::string value;
    uint16_t titleid = 0;
    TopName topName = TopName::Total;
    std::string colorStr;
    int32_t pkValue = 0;
    int32_t fighterType = -1;
    eRoleType roleType = eRoleType::Count;
    bool IsShow = false;
    uint32_t titlecolorStr = 0;
    int32_t currentHp = 0;
    int32_t maxHp = 0;
    eTipsType tipstype = eTipsType{};
    eFlyText eFlyTextType = eFlyText::Count;
    uint16_t BuffID = 0;

    static std::shared_ptr<RoleNameData> Create();
    // Back to the pool; a double return throws std::logic_error as the pool does.
    static void Delete(std::shared_ptr<RoleNameData> record);
    // Records the pool holds for reuse.
    static int PooledCount();
};

// The mark texts and the offset map are members of the one instance rather than class statics, and
// DoNameAlpha takes the bubble's GUI id text, which is all the script is given of it.
class RoleNameManager : public BaseDataManager<RoleNameManager>
{
public:
    static constexpr const char* Script = "RoleNameLogic";
    static constexpr const char* DefaultDanceName = "#IMAGE3408500000#";
    // The direction a fight actor's name moves, times its model's factor.
    static constexpr Platform::Engine::Vector3 RoleNameOff{0.0f, 0.5f, -0.86f};

    void Initialization() override;
    void Clear() override;

    const std::string& GetTeamSpName();
    const std::string& GetFightName();
    const std::string& GetDanceSpName();
    bool GetRoleNameOffByModel(int modelId, float& off);
    // Hands a new chat bubble, named by its id text, to the script that fades it.
    void DoNameAlpha(const std::string& id);

private:
    void OnReloadScript(const CorvaFramework::BaseMessage& message);
    const std::string& Cached(std::string& cache, const char* function);

    std::string TeamSpName;
    std::string FightName;
    std::string DanceName = DefaultDanceName;
    // Made on first use, dropped on every script reload. Without a script state it stays empty.
    std::optional<std::map<int, float>> RoleNameOffByModel;
};

} // namespace CorvaGame
