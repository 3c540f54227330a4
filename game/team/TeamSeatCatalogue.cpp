// The seat catalogue from the seat table, its display order, the grid cells of a formation and the
// server's seat notification with its learned and upgraded bubbles.

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/FeatureSupport.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/team/TeamSeatData.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"
#include "tables/skills.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

namespace
{

// Bounds both the attribute sites read from a seat row and the grid cells returned for a
// formation.
constexpr int32_t SiteCount = 5;
// Sizes the per-level lists and limits how many consecutive keys are scanned for one formation.
constexpr int32_t MaxLevels = 5;
constexpr int32_t CounterCount = 10;
// Zero cannot clash with a real family, because the first two digits of an id of 10 or more give
// 10 to 99.
constexpr uint16_t NoFamily = 0;

// Pointers to the columns of one site, so that one loop can read all five sites of a row. Each att
// column holds an attribute id, and each value is divided by its coef.
struct SiteColumns
{
    uint16_t seat::*att1;
    int32_t seat::*value1;
    int32_t seat::*coef1;
    uint16_t seat::*att2;
    int32_t seat::*value2;
    int32_t seat::*coef2;
};

constexpr SiteColumns kSites[SiteCount] = {
    {&seat::Site1Att1, &seat::Site1Value1, &seat::Site1Value1Coef, &seat::Site1Att2, &seat::Site1Value2,
     &seat::Site1Value2Coef},
    {&seat::Site2Att1, &seat::Site2Value1, &seat::Site2Value1Coef, &seat::Site2Att2, &seat::Site2Value2,
     &seat::Site2Value2Coef},
    {&seat::Site3Att1, &seat::Site3Value1, &seat::Site3Value1Coef, &seat::Site3Att2, &seat::Site3Value2,
     &seat::Site3Value2Coef},
    {&seat::Site4Att1, &seat::Site4Value1, &seat::Site4Value1Coef, &seat::Site4Att2, &seat::Site4Value2,
     &seat::Site4Value2Coef},
    {&seat::Site5Att1, &seat::Site5Value1, &seat::Site5Value1Coef, &seat::Site5Att2, &seat::Site5Value2,
     &seat::Site5Value2Coef},
};

// Runs parallel to kCounterRates: entry n here names a lineup and entry n there gives its rate, so
// both lists must keep the same order.
constexpr uint8_t seat::*kCounterSeats[CounterCount] = {
    &seat::Seat1, &seat::Seat2, &seat::Seat3, &seat::Seat4, &seat::Seat5,
    &seat::Seat6, &seat::Seat7, &seat::Seat8, &seat::Seat9, &seat::Seat10};
constexpr int32_t seat::*kCounterRates[CounterCount] = {
    &seat::Rate1, &seat::Rate2, &seat::Rate3, &seat::Rate4, &seat::Rate5,
    &seat::Rate6, &seat::Rate7, &seat::Rate8, &seat::Rate9, &seat::Rate10};

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The bonus value: a truncating division in 64 bits (INT32_MIN / -1 stays in range once clamped).
int32_t BonusValue(int32_t value, int32_t coef)
{
    // A zero coefficient counts as 1, which avoids a division by zero: 50 with coef 0 stays 50,
    // and 1500 with coef 100 gives 15.
    return ClampToInt32(static_cast<int64_t>(value) / (coef == 0 ? 1 : static_cast<int64_t>(coef)));
}

// The low 32 bits of a seat's experience, as the windows show it.
int32_t LowExp(uint64_t levelExp)
{
    // This cuts bits where ClampToInt32 would saturate: 4294967301, which is 2^32 + 5, reads 5.
    return static_cast<int32_t>(static_cast<uint32_t>(levelExp & 0xFFFFFFFFu));
}

// An id without a row gives an empty name, so the lists built from it keep their length.
std::string AttributeName(uint16_t id)
{
    const auto row = basicDataPool::Instance().Get(id);
    return row != nullptr ? row->Name : std::string();
}

// The first two decimal digits; ids below 10 have no family.
uint16_t FamilyKey(uint16_t id)
{
    if (id < 10)
    {
        return NoFamily;
    }
    // The text needs a named variable because the string_view below points into it. Id 2001 gives
    // "20" and so family 20.
    const std::string text = std::to_string(id);
    uint16_t family = 0;
    return Platform::Runtime::TryParse(std::string_view(text).substr(0, 2), family) ? family : NoFamily;
}

void ShowBubble(const std::string& text)
{
    GameGeneralScriptUtility::SendNotify(NOTIFY::ShowMessageBubble, std::vector<Boxed>{Boxed(text)});
}

// Rows of formations whose level lies outside 1 to 5 take no part; each is named once per build.
std::set<uint16_t> BadLevelRows(const std::vector<uint16_t>& keys)
{
    std::set<uint16_t> bad;
    for (uint16_t key : keys)
    {
        const auto row = seatDataPool::Instance().Get(key);
        // Only rows of Type 0 are checked and reported; other types are left for takesPart to turn
        // away.
        if (row != nullptr && row->Type == 0 && (row->Level < 1 || row->Level > MaxLevels))
        {
            CDebug::LogWarning("seat row " + std::to_string(key) + " has level " +
                               std::to_string(row->Level) + " outside 1 to 5; skipped");
            bad.insert(key);
        }
    }
    return bad;
}

} // namespace

void SeatInfo::Copy(const SeatInfo& info)
{
    // Assignment of the optional vectors copies every array element by element; null stays null.
    LineupID = info.LineupID;
    Name = info.Name;
    Level = info.Level;
    MaxLevel = info.MaxLevel;
    Icon = info.Icon;
    IDs = info.IDs;
    Exp = info.Exp;
    MaxExp = info.MaxExp;
    Att1Names = info.Att1Names;
    Att1Values = info.Att1Values;
    Att2Names = info.Att2Names;
    Att2Values = info.Att2Values;
    AdvGroup = info.AdvGroup;
    DisadvGroup = info.DisadvGroup;
}

// A record whose IDs are still null holds no id.
bool SeatInfo::HasID(int32_t id) const
{
    return IDs.has_value() && std::find(IDs->begin(), IDs->end(), id) != IDs->end();
}

void SEAT_INFO_OfClient::Copy(const NetworkProtocol::SEAT_INFO& info)
{
    id = info.id;
    level = info.level;
    level_exp = info.level_exp;
}

void CopySeatInfo(SEAT_INFO_OfClient& target, const NetworkProtocol::SEAT_INFO& src)
{
    target.Copy(src);
}

// The bus handler is bound to this object, so it has to be unregistered before the object goes.
TeamSeatData::~TeamSeatData()
{
    Release();
}

// Both go together because a build reads the learned seats to fill Level and Exp. m_SeatInitFlag
// is left alone; ResetSeatInitFlag sets it.
void TeamSeatData::Clear()
{
    m_SeatInfos.clear();
    m_SeatLevelExps.Clear();
}

// The id of any level finds its formation, since IDs holds one id per accepted row. It does not
// build the catalogue, so before OnInitSeatConfigData has run the answer is null.
TeamSeatData::SeatPtr TeamSeatData::FindSeat(int32_t id) const
{
    for (const SeatPtr& info : m_SeatInfos)
    {
        if (info->HasID(id))
        {
            return info;
        }
    }
    return nullptr;
}

// Builds one SeatInfo per LineupId, in key order, and does nothing while the catalogue holds
// records. It relies on the rows of a formation standing next to each other in the key list.
void TeamSeatData::OnInitSeatConfigData()
{
    if (!m_SeatInfos.empty())
    {
        return;
    }
    const seatDataPool& pool = seatDataPool::Instance();
    const std::vector<uint16_t> keys = pool.GetAllKeys();
    const std::set<uint16_t> bad = BadLevelRows(keys);
    auto takesPart = [&](const std::shared_ptr<seat>& row)
    { return row != nullptr && row->Type == 0 && bad.count(row->Id) == 0; };

    // Each formation is named after its first row.
    std::map<uint8_t, std::pair<std::string, std::string>> names;
    // This pass runs first because a formation's counters may name a lineup whose rows come later
    // in the key list.
    for (uint16_t key : keys)
    {
        const auto row = pool.Get(key);
        if (takesPart(row) && names.count(row->LineupId) == 0)
        {
            names.emplace(row->LineupId, std::make_pair(row->Name, std::to_string(row->Icon)));
        }
    }

    // A lineup gets one record only: rows of it that turn up again further on are stepped over.
    std::set<uint8_t> handled;
    for (size_t c = 0; c < keys.size();)
    {
        const auto first = pool.Get(keys[c]);
        if (!takesPart(first) || handled.count(first->LineupId) != 0)
        {
            ++c;
            continue;
        }
        handled.insert(first->LineupId);
        auto info = std::make_shared<SeatInfo>();
        info->LineupID = first->LineupId;
        info->Name = first->Name;
        info->Icon = std::to_string(first->Icon);
        // The outer lists have five entries that start null, and only scanned rows fill them. A
        // formation with three adjacent rows ends with three filled entries and two null ones,
        // while Exp has five numbers from the start.
        info->Att1Names.emplace(MaxLevels);
        info->Att2Names.emplace(MaxLevels);
        info->Att1Values.emplace(MaxLevels);
        info->Att2Values.emplace(MaxLevels);
        info->Exp.emplace(MaxLevels, 0);
        std::vector<int32_t> ids;
        std::vector<int32_t> maxExp;
        size_t rowCount = 0;
        // Looks at up to five keys from c on and skips those of other lineups. f is the offset
        // from c, so a skipped row leaves its attribute entry null, while ids and maxExp stay
        // dense.
        for (size_t f = 0; f < static_cast<size_t>(MaxLevels) && c + f < keys.size(); ++f)
        {
            const auto row = pool.Get(keys[c + f]);
            if (row == nullptr || row->LineupId != first->LineupId || bad.count(row->Id) != 0)
            {
                continue;
            }
            ids.push_back(row->Id);
            maxExp.push_back(ClampToInt32(row->UpExp));
            ++rowCount;
            // Exp is placed by level, so a level 3 row fills index 2; the range test keeps the
            // index inside the five entries.
            if (const SEAT_INFO_OfClient* learned = m_SeatLevelExps.Find(row->Id);
                learned != nullptr && row->Level >= 1 && row->Level <= MaxLevels)
            {
                (*info->Exp)[row->Level - 1] = LowExp(learned->level_exp);
            }
            std::vector<std::string> names1(SiteCount);
            std::vector<std::string> names2(SiteCount);
            std::vector<int32_t> values1(SiteCount);
            std::vector<int32_t> values2(SiteCount);
            for (int32_t k = 0; k < SiteCount; ++k)
            {
                const SiteColumns& site = kSites[k];
                // The member access site.value1 binds tighter than .*, so this reads the row
                // column that the site's pointer selects.
                values1[k] = BonusValue((*row).*site.value1, (*row).*site.coef1);
                values2[k] = BonusValue((*row).*site.value2, (*row).*site.coef2);
                names1[k] = AttributeName((*row).*site.att1);
                names2[k] = AttributeName((*row).*site.att2);
            }
            (*info->Att1Names)[f] = std::move(names1);
            (*info->Att2Names)[f] = std::move(names2);
            (*info->Att1Values)[f] = std::move(values1);
            (*info->Att2Values)[f] = std::move(values2);
        }
        // Later ids overwrite earlier ones: when both the first and the second row are learned,
        // the second row's level stays.
        for (int32_t id : ids)
        {
            if (const SEAT_INFO_OfClient* learned = m_SeatLevelExps.Find(static_cast<uint16_t>(id)))
            {
                info->Level = ClampToInt32(learned->level);
            }
        }
        // The move has to follow the loop above, which still reads ids.
        info->IDs = std::move(ids);
        info->MaxExp = std::move(maxExp);
        // The highest level is the number of accepted rows, not the largest Level among them.
        info->MaxLevel = static_cast<int32_t>(rowCount);

        // Counter groups by whole percent, in ascending order.
        std::map<int32_t, std::vector<std::pair<std::string, std::string>>> groups;
        // Counters come from the formation's first row alone, and a counter whose lineup has no
        // usable row is dropped.
        for (int32_t n = 0; n < CounterCount; ++n)
        {
            const auto found = names.find((*first).*kCounterSeats[n]);
            if (found != names.end())
            {
                // The division truncates toward zero, so rates 1500 and 1550 share group 15 and
                // end up in one entry.
                groups[((*first).*kCounterRates[n]) / 100].push_back(found->second);
            }
        }
        info->AdvGroup.emplace();
        info->DisadvGroup.emplace();
        for (const auto& [k, pairs] : groups)
        {
            std::vector<std::string> entry;
            // The sign is dropped from the text because the list chosen below carries it: 15
            // becomes "15%" in AdvGroup and -10 becomes "10%" in DisadvGroup. Group 0 also goes to
            // DisadvGroup.
            entry.push_back(std::to_string(k >= 1 ? k : -static_cast<int64_t>(k)) + "%");
            // An entry is flat text: the percent, then icon and name for each formation. The pairs
            // are stored name first, so the order is turned round here.
            for (const auto& [name, icon] : pairs)
            {
                entry.push_back(icon);
                entry.push_back(name);
            }
            (k >= 1 ? info->AdvGroup : info->DisadvGroup)->push_back(std::move(entry));
        }
        m_SeatInfos.push_back(std::move(info));
        // The next formation starts after the accepted rows: three rows from c = 0 continue at 3.
        // The minimum of 1 guarantees that the loop advances.
        c += std::max<size_t>(rowCount, 1);
    }
}

// The returned list is new on each call, but its records are the catalogue's own, so later level
// changes show through it.
std::vector<TeamSeatData::SeatPtr> TeamSeatData::GetSeatLst()
{
    OnInitSeatConfigData();
    return SortSeatInfos();
}

// Puts the configured default formation first, then the learned ones, then the unlearned ones.
// Within the last two groups the catalogue order stays, because each is a separate pass over it.
std::vector<TeamSeatData::SeatPtr> TeamSeatData::SortSeatInfos() const
{
    int32_t defaultSeat = 0;
    if (const auto row = GameGlobalConfigDataPool::Instance().Get(DefaultSeatConfigKey))
    {
        // A value that does not parse counts as no default, whatever the failed parse left in the
        // variable.
        if (!Platform::Runtime::TryParse(row->Value, defaultSeat))
        {
            defaultSeat = 0;
        }
    }
    std::vector<SeatPtr> sorted;
    sorted.reserve(m_SeatInfos.size());
    int32_t firstLineup = 0;
    // The setting may name any level of the formation. The passes below therefore compare
    // LineupID, which keeps the default from being listed twice.
    if (SeatPtr first = FindSeat(defaultSeat))
    {
        firstLineup = first->LineupID;
        sorted.push_back(first);
    }
    for (const SeatPtr& info : m_SeatInfos)
    {
        if (info->Level >= 1 && info->LineupID != firstLineup)
        {
            sorted.push_back(info);
        }
    }
    for (const SeatPtr& info : m_SeatInfos)
    {
        if (info->Level <= 0 && info->LineupID != firstLineup)
        {
            sorted.push_back(info);
        }
    }
    return sorted;
}

// Turns the first site list of a formation into zero-based cell numbers on a grid five columns
// wide. A missing row or an empty list gives no cells.
std::vector<int32_t> TeamSeatData::GetSeatRawCloInfo(int32_t SeatID) const
{
    std::vector<int32_t> cells;
    const auto row = LineupDataPool::Instance().Get(static_cast<int32_t>(static_cast<uint16_t>(SeatID)));
    // The order of the tests matters: front() may only be called once the list is known not to be
    // empty.
    if (row == nullptr || row->Sites.empty() || row->Sites.front() == nullptr)
    {
        return cells;
    }
    const auto& sites = row->Sites.front()->Sites;
    for (size_t i = 0; i < sites.size() && i < static_cast<size_t>(SiteCount); ++i)
    {
        if (sites[i] != nullptr)
        {
            // Row and Col count from 1: row 1, column 1 gives 0 and row 2, column 3 gives 10 + 3 -
            // 6 = 7. Null sites are skipped, so a cell's position in the result can differ from
            // its site index.
            cells.push_back(ClampToInt32(static_cast<int64_t>(sites[i]->Row) * 5 + sites[i]->Col - 6));
        }
    }
    return cells;
}

// Compares the message with the levels held so far, replaces those, then carries the new ones into
// the catalogue. The comparison and the learned check both need the old values, so the steps
// cannot change places.
void TeamSeatData::OnRecv_SeatInfoNtf(const NetworkProtocol::SeatInfoNtf& rstProtocol)
{
    // The catalogue must exist before the new levels are stored. A build afterwards would fill
    // Level at once, and the learned check below would never see it at 0.
    OnInitSeatConfigData();
    CDebug::Log("收到" + std::to_string(rstProtocol.num) + "条阵法信息，当前阵法：" +
                std::to_string(rstProtocol.cur_seat_id));
    // The announced number may exceed the entries present; the smaller of the two keeps the index
    // in range.
    const size_t count = std::min<size_t>(rstProtocol.num, rstProtocol.seat_info_group.size());

    // Levels are compared by family because each level has its own id: 2001 at level 1 followed by
    // 2002 at level 2 counts as an upgrade of family 20. emplace keeps the first level met for a
    // family.
    std::map<uint16_t, uint32_t> oldByFamily;
    for (const auto& [id, info] : m_SeatLevelExps)
    {
        if (const uint16_t family = FamilyKey(id); family != NoFamily)
        {
            oldByFamily.emplace(family, info.level);
        }
    }
    // With no earlier seats there is nothing to compare, so the first notification after Clear
    // shows no upgrade bubble.
    for (size_t i = 0; i < count && !oldByFamily.empty(); ++i)
    {
        const auto& entry = rstProtocol.seat_info_group[i];
        if (entry == nullptr)
        {
            continue;
        }
        const uint16_t family = FamilyKey(entry->id);
        const auto kept = family != NoFamily ? oldByFamily.find(family) : oldByFamily.end();
        if (kept != oldByFamily.end() && entry->level > kept->second)
        {
            ShowBubble("阵法成功升级");
            // One bubble is enough for a notification, however many formations rose.
            break;
        }
    }

    // The message replaces the whole set, so a seat it does not list is no longer held as learned.
    m_SeatLevelExps.Clear();
    for (size_t i = 0; i < count; ++i)
    {
        if (const auto& entry = rstProtocol.seat_info_group[i])
        {
            SEAT_INFO_OfClient stored;
            CopySeatInfo(stored, *entry);
            m_SeatLevelExps.Set(entry->id, stored);
        }
    }

    for (const SeatPtr& info : m_SeatInfos)
    {
        if (!info->IDs)
        {
            continue;
        }
        for (size_t k = 0; k < info->IDs->size(); ++k)
        {
            const SEAT_INFO_OfClient* learned = m_SeatLevelExps.Find(static_cast<uint16_t>((*info->IDs)[k]));
            if (learned == nullptr)
            {
                continue;
            }
            if (k < info->Exp->size())
            {
                (*info->Exp)[k] = LowExp(learned->level_exp);
            }
            // Must run before Level is overwritten below. A step from 0 to 1 shows the bubble, but
            // not in the first notification, where every known seat would look new.
            if (!m_SeatInitFlag && info->Level == 0 && learned->level == 1)
            {
                // The name comes from the formation's first row, the same one the catalogue takes
                // it from.
                const auto row = seatDataPool::Instance().Get(static_cast<uint16_t>(info->IDs->front()));
                ShowBubble("已习得阵法【" + (row != nullptr ? row->Name : std::string()) + "】");
            }
            info->Level = ClampToInt32(learned->level);
        }
    }
    // Cleared only after the loop, so the whole first notification stays silent; ResetSeatInitFlag
    // brings that state back.
    m_SeatInitFlag = false;
    // Sent last, so that handlers find the new levels already in the catalogue.
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::TeamSeatInfoUpdate);
        bus->Send(GM::TeamInfoUpdate, int32_t{2});
    }
}

} // namespace CorvaGame
