/*
 * Expands the $...$ placeholders of quest text into #...# rich text links, and filters the links
 * of a clicked control. ParseDailogueSpecialSymbol drives the expansion: it collects the distinct
 * placeholders, splits off their parameters, asks the client parser first and the server parser
 * only when that returns nothing, then swaps the value into the text. Both parsers build into the
 * shared member m_ParseData, so two expansions must not run at once on the same object. Goals with
 * counts also read and write the quest's tracking numbers, so expanding text changes state.
 * MaxMarkupBytes caps the growth.
 */
#include "game/quest/QuestDataManager.h"

#include <stdexcept>
#include <unordered_set>

#include "framework/gui/GUIRichText.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "framework/utility/Logic_define.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/world/SceneTool.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/skills.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;
using role_attr = Logic_define::role_attr;

namespace
{

const std::string FullOpen = "（";
const std::string FullClose = "）";

// One goal of a tracking target, read by key.
class Goal
{
public:
    explicit Goal(const Platform::Runtime::BoxedDictionary& table) : m_Table(table) {}

    // Presence alone counts: a key that holds null is still present here, although Num reads it as
    // 0 and Text as empty.
    bool Has(const std::string& key) const { return m_Table.Find(Boxed(key)) != nullptr; }

    // A missing field reads 0, and so does one that is no 32-bit number (logged); the goal goes on.
    int32_t Num(const std::string& key) const
    {
        const Boxed* value = m_Table.Find(Boxed(key));
        if (value == nullptr || value->IsNull())
        {
            return 0;
        }
        // Text goes through TryParse, which reports failure by its result; other types go through
        // ConvertTo, whose exception is caught below. Either failure ends in Unreadable, so a bad
        // field never aborts the whole symbol.
        if (const std::string* text = value->AsString())
        {
            int32_t number = 0;
            return Platform::Runtime::TryParse(*text, number) ? number : Unreadable(key);
        }
        try
        {
            return value->ConvertTo<int32_t>();
        }
        catch (const std::exception&)
        {
            return Unreadable(key);
        }
    }

    // A missing or null field gives an empty string, which callers take as the cue to use the name
    // from the tables instead. Values that are not strings are converted to text.
    std::string Text(const std::string& key) const
    {
        const Boxed* value = m_Table.Find(Boxed(key));
        if (value == nullptr || value->IsNull())
        {
            return {};
        }
        if (const std::string* text = value->AsString())
        {
            return *text;
        }
        return value->ToString();
    }

private:
    static int32_t Unreadable(const std::string& key)
    {
        static CorvaFramework::ReceivedValueLine s_badGoal;
        s_badGoal.Error("ParseServerSpecialSymbol: the goal field \"{0}\" is no 32-bit number; read as 0",
                        CorvaFramework::LogSafeText(key));
        return 0;
    }

    // Held by reference, so a Goal must not outlive its table. The goal loop meets this by
    // building a temporary Goal while it still holds the dictionary.
    const Platform::Runtime::BoxedDictionary& m_Table;
};

// Uses full-width brackets around the pair: 3 of 10 gives （3/10）.
std::string Counter(uint32_t cur, int32_t req)
{
    return FullOpen + std::to_string(cur) + "/" + std::to_string(req) + FullClose;
}

// Looked up again on each call rather than kept. The result can be null, so the caller checks it
// before use.
Role* SelfRole()
{
    return IRoleRegistry::Find(IRoleRegistry::CurrentSelfID());
}

// Replaces every occurrence; false (text unchanged) when the result would pass the cap.
bool ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The result is built apart from the input, so inserted values are not scanned again and a
    // failure leaves the text intact. The search string must not be empty, or the scan would not
    // advance; placeholders have at least their two dollar signs. With "$X$" to "1", "a$X$b$X$"
    // becomes "a1b1".
    std::string out;
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start))
    {
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
        // Checked after each insertion, so a long value repeated many times stops early instead of
        // first building the full oversized text.
        if (out.size() > QuestDataManager::MaxMarkupBytes)
        {
            return false;
        }
    }
    // The tail after the last match may be empty; start then equals the text's size, which append
    // accepts. The tail can also push the result past the cap, hence the second check.
    out.append(text, start, std::string::npos);
    if (out.size() > QuestDataManager::MaxMarkupBytes)
    {
        return false;
    }
    text = std::move(out);
    return true;
}

// Takes the last parameter holding the mark out of the list.
std::string SplitMarkedParam(std::vector<std::string>& params, const char* mark, const char* prefix)
{
    // Counts down so that the last match wins. The decrement sits in the condition, so the
    // unsigned index stops at 0 without wrapping and an empty list skips the loop.
    for (std::size_t i = params.size(); i-- > 0;)
    {
        if (params[i].find(mark) != std::string::npos)
        {
            // The string is copied before the erase destroys the element. The trailing comma lets
            // the caller place the piece directly in front of the next link field: "T=1" with the
            // prefix "AUTOMOVE_INTERRUPT:" gives "AUTOMOVE_INTERRUPT:T=1,".
            std::string result = std::string(prefix) + params[i] + ",";
            params.erase(params.begin() + static_cast<std::ptrdiff_t>(i));
            return result;
        }
    }
    return {};
}

// Text that does not parse reads as 0, without the log line that a bad goal field gets.
int32_t ParamNumber(const std::string& text)
{
    int32_t value = 0;
    return Platform::Runtime::TryParse(text, value) ? value : 0;
}

// The random walkable tile near a point; points and radii outside a map's range keep the point, so
// the arithmetic of the search never overflows.
void ValidPos(int32_t& x, int32_t& y, int32_t r)
{
    constexpr int32_t Limit = 0xFFFF;
    // The limits are inclusive: 0 and 65535 are searched, while -1 or 65536 in any of the three
    // values leaves x and y as they came.
    if (x < 0 || x > Limit || y < 0 || y > Limit || r < 0 || r > Limit)
    {
        return;
    }
    const CorvaFramework::Tile tile = SceneTool::GetValidPos(x, y, r);
    x = tile.x;
    // The tile's z is the y of the link.
    y = tile.z;
}

} // namespace

// Returns the text with its known placeholders replaced; unpaired dollar signs and symbols that
// yield nothing new stay. _JsonItem holds the goals as a list of dictionaries, and _TargetNPC
// serves the symbols that name a quest's NPC.
std::string QuestDataManager::ParseDailogueSpecialSymbol(const std::string& _Info, const Boxed& _JsonItem,
                                                         int32_t _TargetNPC, uint32_t _QuestID)
{
    // The list keeps the order of first appearance and the set drops repeats, since one ReplaceAll
    // call covers all occurrences. Collecting ends before any replacing starts, so dollar signs
    // inside an inserted value add no new entries.
    std::vector<std::string> placeholders;
    std::unordered_set<std::string> seen;
    for (std::size_t c = _Info.find('$'); c != std::string::npos;)
    {
        const std::size_t d = _Info.find('$', c + 1);
        if (d == std::string::npos)
        {
            break;
        }
        std::string placeholder = _Info.substr(c, d - c + 1);
        if (seen.count(placeholder) == 0)
        {
            // Only distinct placeholders count towards the limit. It is tested when a new one
            // turns up, so a text with exactly the maximum number expands in full and logs
            // nothing.
            if (placeholders.size() == MaxMarkupPlaceholders)
            {
                static CorvaFramework::ReceivedValueLine s_tooMany;
                s_tooMany.Error(
                    "ParseDailogueSpecialSymbol: more than {0} placeholders; the rest stay as they are",
                    MaxMarkupPlaceholders);
                break;
            }
            seen.insert(placeholder);
            placeholders.push_back(std::move(placeholder));
        }
        // Continues after the closing sign so that it cannot open the next pair: "$A$ and $B$"
        // gives "$A$" and "$B$", not "$ and $".
        c = _Info.find('$', d + 1);
    }
    std::string text = _Info;
    std::vector<std::string> params;
    for (const std::string& placeholder : placeholders)
    {
        // The splitter only appends, so parameters left from the previous placeholder would
        // otherwise mix with the new ones.
        params.clear();
        const std::string symbol = SplitSpecialSymbolParam(placeholder, params);
        std::string value = ParseClientSpecialSymbol(symbol, params);
        if (value.empty())
        {
            value = ParseServerSpecialSymbol(symbol, _JsonItem, _TargetNPC, _QuestID, params);
        }
        // A value equal to the placeholder is the server parser's sign that it made no link, so
        // the text is left alone. ReplaceAll runs last in the condition because it is the step
        // that changes the text.
        if (!value.empty() && value != placeholder && !ReplaceAll(text, placeholder, value))
        {
            static CorvaFramework::ReceivedValueLine s_tooLong;
            s_tooLong.Error(
                "ParseDailogueSpecialSymbol: the expanded text passes {0} bytes; expansion stopped",
                MaxMarkupBytes);
            // Replacements made so far are kept; this placeholder and the later ones stay
            // unexpanded.
            break;
        }
    }
    return text;
}

// Returns the bare symbol and appends the parameters: "$S(a/b)$" returns "$S$" and adds "a" and
// "b". A text without both dollar signs, or without an opening bracket ahead of the first closing
// one, comes back unchanged and adds nothing.
std::string QuestDataManager::SplitSpecialSymbolParam(const std::string& _Txt,
                                                      std::vector<std::string>& _Params)
{
    if (_Txt.size() > 2 && _Txt.front() == '$' && _Txt.back() == '$')
    {
        const std::size_t open = _Txt.find('(');
        const std::size_t close = _Txt.find(')');
        if (open != std::string::npos && close != std::string::npos && open < close)
        {
            const std::string inner = _Txt.substr(open + 1, close - open - 1);
            std::size_t start = 0;
            for (std::size_t at = inner.find('/'); at != std::string::npos; at = inner.find('/', start))
            {
                _Params.push_back(inner.substr(start, at - start));
                start = at + 1;
            }
            // The piece after the last slash is added even when empty, so "()" gives one empty
            // parameter and "(a/)" gives "a" and an empty one. Later tests on the parameter count
            // see these empty entries.
            _Params.push_back(inner.substr(start));
            return _Txt.substr(0, open) + "$";
        }
    }
    return _Txt;
}

// Handles the symbols that depend on the player's own role. An empty result means either an
// unknown symbol or no value, and sends the caller on to the server parser.
std::string QuestDataManager::ParseClientSpecialSymbol(const std::string& _KeyTxt,
                                                       const std::vector<std::string>& _Params)
{
    Role* self = SelfRole();
    if (self == nullptr || self->Attribute() == nullptr || self->Data() == nullptr)
    {
        return {};
    }
    const RoleAttribute& attribute = *self->Attribute();
    // A lambda, so the table is read only for the symbols that need the role's row.
    const auto roleRow = [&]
    { return roleDataPool::Instance().Get(static_cast<uint16_t>(attribute.Get(role_attr::role_id)), 1); };
    m_ParseData.clear();
    if (_KeyTxt == QuestDataDefine::SPE_SYMBOL_NAME)
    {
        m_ParseData = self->Data()->NickName();
    }
    else if (_KeyTxt == QuestDataDefine::SPE_SYMBOL_SEX)
    {
        if (_Params.size() >= 2)
        {
            const auto row = roleRow();
            // A missing row falls to the second parameter, the same as any sex value other than 1.
            m_ParseData = row != nullptr && row->Sex == 1 ? _Params[0] : _Params[1];
        }
    }
    else if (_KeyTxt == QuestDataDefine::SPE_SYMBOL_LEVEL)
    {
        m_ParseData = std::to_string(attribute.Get(role_attr::role_level));
    }
    else if (_KeyTxt == QuestDataDefine::SPE_SYMBOL_FACTION)
    {
        const int32_t job = attribute.Get(role_attr::role_job);
        if (_Params.empty())
        {
            // The range test comes before the cast to 8 bits; without it a job of 256 would wrap
            // to 0 and fetch another school's row.
            const auto row = job >= 0 && job <= 0xFF
                                 ? role_schoolDataPool::Instance().Get(static_cast<uint8_t>(job))
                                 : nullptr;
            if (row != nullptr)
            {
                m_ParseData = row->Name;
            }
        }
        else if (job > 0 && static_cast<std::size_t>(job) <= _Params.size())
        {
            // Jobs count from 1 and the list from 0: with "(a/b/c)", job 2 picks "b". Job 0 or 4
            // picks nothing and leaves the value empty.
            m_ParseData = _Params[static_cast<std::size_t>(job) - 1];
        }
    }
    else if (_KeyTxt == QuestDataDefine::SPE_SYMBOL_ROLE)
    {
        if (const auto row = roleRow())
        {
            m_ParseData = row->RoleName;
        }
    }
    // Returning before the wrapping keeps "empty" usable as the signal for no value; a link around
    // an empty string would stop the server parser from being tried.
    if (m_ParseData.empty())
    {
        return {};
    }
    return "#NPCLINK<STR:" + m_ParseData + ">#";
}

std::string QuestDataManager::SplitAutoMoveInterruptParam(std::vector<std::string>& _Params)
{
    return SplitMarkedParam(_Params, "T=", "AUTOMOVE_INTERRUPT:");
}

std::string QuestDataManager::SplitAutoMoveTypeParam(std::vector<std::string>& _Params)
{
    return SplitMarkedParam(_Params, "M=", "AUTOMOVE_TYPE:");
}

// Builds one link per usable goal and joins them without a separator, then adds the links that
// need no goal. _Params is changed: the marked parameters are taken out of it.
std::string QuestDataManager::ParseServerSpecialSymbol(const std::string& _KeyTxt, const Boxed& _JsonItem,
                                                       int32_t _TargetNPC, uint32_t _QuestID,
                                                       std::vector<std::string>& _Params)
{
    using D = QuestDataDefine;
    // Both marked parameters must be out before any branch counts or indexes the rest. For
    // "100/200/5/T=1" this leaves exactly x, y and radius. A parameter with both marks goes to the
    // interrupt, which is split first.
    const std::string interrupt = SplitAutoMoveInterruptParam(_Params);
    const std::string type = SplitAutoMoveTypeParam(_Params);
    const uint32_t q = _QuestID;
    const std::string quest = std::to_string(q);
    std::string result;
    const auto append = [&](const std::string& link)
    {
        // Tested before appending, so the result never passes the cap. The exception leaves the
        // goal loop and is caught below, where the links already joined are kept.
        if (result.size() + link.size() > MaxMarkupBytes)
        {
            throw std::length_error("the links pass " + std::to_string(MaxMarkupBytes) + " bytes");
        }
        result += link;
    };
    // The shown count and the required one, which the tracking numbers keep.
    const auto counter = [&](uint32_t id, int32_t count, int32_t req)
    {
        const uint32_t current = FindQuestTrackNum(q, id, static_cast<uint32_t>(count));
        const std::string shown = Counter(current, req);
        // The goal's own count stays shown on later expansions until the server's count arrives.
        SetQuestTrackNumMax(q, id, static_cast<uint32_t>(req), current);
        return shown;
    };
    const auto expandGoal = [&](const Goal& goal)
    {
        // An alias of the shared member, which the loop clears before each goal. Any early return
        // below therefore leaves it empty and the goal adds nothing.
        std::string& link = m_ParseData;
        if (_KeyTxt == D::SPE_SYMBOL_ITEM || _KeyTxt == D::SPE_SYMBOL_FINDITEM)
        {
            // The chosen prefix builds all the field names, so a goal carrying both kinds is read
            // wholly as the random one.
            const std::string p = goal.Has("random_item_id") ? "random_item" : "special_item";
            const int32_t id = goal.Num(p + "_id");
            const int32_t count = goal.Num(p + "_count");
            const int32_t req = goal.Num(p + "_count_required");
            const int32_t dialog = goal.Num(p + "_dialog");
            const auto row = itemDataPool::Instance().Get(static_cast<uint16_t>(id));
            // The row is tested before counter runs, so an id without a table row leaves the
            // tracking numbers untouched. The monster, boss and pet branches keep the same order.
            if (row == nullptr)
            {
                return;
            }
            const std::string shown = counter(static_cast<uint32_t>(id), count, req);
            // Both symbols show the same name and count; only the second form also carries the
            // item id, action type and quest id.
            link = _KeyTxt == D::SPE_SYMBOL_ITEM
                       ? "#NPCLINK<STR:" + row->Name + shown + ">#"
                       : "#ITEMLINK<STR:" + row->Name + shown + ",ITEMID:" + std::to_string(id) +
                             ",ACTTYPE:" + std::to_string(dialog) + ",QUESTID:" + quest + ">#";
        }
        else if (_KeyTxt == D::SPE_SYMBOL_MONSTER)
        {
            const int32_t id = goal.Num("kill_monster_id");
            const int32_t map = goal.Num("kill_map_id");
            const int32_t left = goal.Num("kill_left");
            const int32_t top = goal.Num("kill_top");
            const int32_t width = goal.Num("kill_width");
            const int32_t height = goal.Num("kill_height");
            const int32_t count = goal.Num("kill_count");
            const int32_t req = goal.Num("kill_count_required");
            const auto row = monsterDataPool::Instance().GetOnce(static_cast<uint16_t>(id));
            if (row == nullptr)
            {
                return;
            }
            const std::string shown = counter(static_cast<uint16_t>(id), static_cast<uint16_t>(count), req);
            link = "#MONSTERLINK<STR:" + row->Name + shown + ",MAPID:" + std::to_string(map) +
                   ",LEFT:" + std::to_string(left) + ",TOP:" + std::to_string(top) +
                   ",WIDTH:" + std::to_string(width) + ",HEIGHT:" + std::to_string(height) +
                   ",MONSTERID:" + std::to_string(id) + ",QUESTID:" + quest +
                   ",TARGETNUM:" + std::to_string(req) + ">#";
        }
        else if (_KeyTxt == D::SPE_SYMBOL_KILLNPC)
        {
            const std::string p = goal.Has("generate_boss_id") ? "generate_boss" : "permanent_boss";
            const int32_t id = goal.Num(p + "_id");
            const int32_t count = goal.Num(p + "_kill_count");
            const int32_t req = goal.Num(p + "_kill_count_required");
            const int32_t map = goal.Num(p + "_map_id");
            const int32_t x = goal.Num(p + "_loc_x");
            const int32_t y = goal.Num(p + "_loc_y");
            std::string name = goal.Text(p + "_name");
            const auto row = npcDataPool::Instance().Get(static_cast<uint16_t>(id));
            // The row is required even when the goal brings its own name, which otherwise takes
            // precedence over the table's.
            if (row == nullptr)
            {
                return;
            }
            if (name.empty())
            {
                name = row->Name;
            }
            const std::string shown = counter(static_cast<uint32_t>(id), count, req);
            link = "#NPCLINK<STR:" + name + shown;
            // Map 0 means no position: the link then names the NPC without MAPID, X and Y.
            if (map != 0)
            {
                link +=
                    ",MAPID:" + std::to_string(map) + ",X:" + std::to_string(x) + ",Y:" + std::to_string(y);
            }
            link += ",NPCID:" + std::to_string(id) + ">#";
        }
        else if (_KeyTxt == D::SPE_SYMBOL_PET || _KeyTxt == D::SPE_SYMBOL_FINDPET)
        {
            const std::string p = goal.Has("random_pet_id") ? "random_pet" : "special_pet";
            const int32_t id = goal.Num(p + "_id");
            const int32_t count = goal.Num(p + "_count");
            const int32_t req = goal.Num(p + "_count_required");
            const auto row = petDataPool::Instance().GetOnce(static_cast<uint16_t>(id));
            if (row == nullptr)
            {
                return;
            }
            const std::string shown = counter(static_cast<uint32_t>(id), count, req);
            // Pets share the item link tag, with the pet's id in the ITEMID field.
            link = "#ITEMLINK<STR:" + row->Name + shown + ",ITEMID:" + std::to_string(id) + ">#";
        }
        else if (_KeyTxt == D::SPE_SYMBOL_PROTECTNPC)
        {
            const auto row = npcDataPool::Instance().Get(static_cast<uint16_t>(goal.Num("escort_npc_id")));
            if (row == nullptr)
            {
                return;
            }
            link = "#NPCLINK<STR:" + row->Name + ">#";
        }
        else if (_KeyTxt == D::SPE_SYMBOL_WINNUM)
        {
            const int32_t id = goal.Num("fight_map_id");
            const int32_t count = goal.Num("fight_count");
            const int32_t req = goal.Num("fight_count_required");
            // The fight map's id serves as the key of the tracking number. No table row is needed
            // here, so a goal without these fields still yields a link.
            link = "#NPCLINK<STR:" + counter(static_cast<uint32_t>(id), count, req) + ">#";
        }
        else if (_KeyTxt == D::SPE_SYMBOL_GOTO || _KeyTxt == D::SPE_SYMBOL_USEITEM)
        {
            const int32_t map = goal.Num("goto_map_id");
            const int32_t x = goal.Num("goto_x");
            const int32_t y = goal.Num("goto_y");
            const int32_t useitem = goal.Num("useitem");
            const int32_t npc = goal.Num("npc_id");
            const std::string position =
                ",MAPID:" + std::to_string(map) + ",X:" + std::to_string(x) + ",Y:" + std::to_string(y);
            // Handled before the map test below, so an item link is made even when the goal names
            // no map; it does need the item's row.
            if (_KeyTxt == D::SPE_SYMBOL_USEITEM)
            {
                const auto row = itemDataPool::Instance().Get(static_cast<uint16_t>(useitem));
                if (row == nullptr)
                {
                    return;
                }
                link = "#NPCLINK<STR:" + row->Name + position + ",USEITEMID:" + std::to_string(useitem) +
                       ",TASKID:" + quest + ">#";
                return;
            }
            if (map == 0)
            {
                return;
            }
            std::string place = goal.Text("desc");
            // The goal's own description wins over the map's name. If the map has no row either,
            // the link keeps an empty label but still carries its position.
            if (place.empty())
            {
                if (const auto row = mapDataPool::Instance().Get(static_cast<uint16_t>(map)))
                {
                    place = row->Name;
                }
            }
            link = "#NPCLINK<STR:" + place + position;
            if (npc != 0)
            {
                link += ",NPCID:" + std::to_string(npc);
            }
            link += ">#";
        }
        else if (_KeyTxt == D::SPE_SYMBOL_MAP || _KeyTxt == D::SPE_SYMBOL_MAPPOS)
        {
            // Goal kinds in order of preference, each with its map, x and y fields; null means the
            // kind has no coordinates. A key that is present but reads 0 does not end the search:
            // kill_map_id 0 with fight_map_id 12 gives map 12.
            static const char* const Rows[][3] = {
                {"kill_map_id", "kill_left", "kill_top"},
                {"generate_boss_map_id", "generate_boss_loc_x", "generate_boss_loc_y"},
                {"permanent_boss_map_id", "permanent_boss_loc_x", "permanent_boss_loc_y"},
                {"escort_map_id", "escort_map_id", "escort_map_id"},
                {"fight_map_id", nullptr, nullptr},
            };
            int32_t id = 0;
            int32_t x = 0;
            int32_t y = 0;
            for (const auto& row : Rows)
            {
                if (!goal.Has(row[0]))
                {
                    continue;
                }
                id = goal.Num(row[0]);
                if (row[1] != nullptr && goal.Has(row[1]))
                {
                    x = goal.Num(row[1]);
                }
                if (row[2] != nullptr && goal.Has(row[2]))
                {
                    y = goal.Num(row[2]);
                }
                if (id != 0)
                {
                    break;
                }
            }
            const auto mapRow = id != 0 ? mapDataPool::Instance().Get(static_cast<uint16_t>(id)) : nullptr;
            if (mapRow == nullptr)
            {
                return;
            }
            if (_KeyTxt == D::SPE_SYMBOL_MAPPOS)
            {
                link = "#NPCLINK<STR:" + mapRow->Name + "(" + std::to_string(x) + "," + std::to_string(y) +
                       ")>#";
            }
            else if (_Params.empty())
            {
                link = "#NPCLINK<STR:" + mapRow->Name + ">#";
            }
            else if (_Params.size() >= 3)
            {
                // The point comes from the placeholder's parameters, not from the goal. One or two
                // parameters match no branch and give no link.
                int32_t px = ParamNumber(_Params[0]);
                int32_t py = ParamNumber(_Params[1]);
                const int32_t pr = ParamNumber(_Params[2]);
                // Without a type parameter the point moves to a tile found within the radius; with
                // one it stays as written. The radius goes into the link unchanged in both cases.
                if (type.empty())
                {
                    ValidPos(px, py, pr);
                }
                // The interrupt and type pieces are either empty or end in a comma, so TASKID
                // follows correctly in each case: "R:5,TASKID:" or
                // "R:5,AUTOMOVE_INTERRUPT:T=1,TASKID:".
                link = "#NPCLINK<STR:" + mapRow->Name + ",MAPID:" + std::to_string(id) +
                       ",X:" + std::to_string(px) + ",Y:" + std::to_string(py) + ",R:" + std::to_string(pr) +
                       "," + interrupt + type + "TASKID:" + quest + ">#";
            }
        }
    };
    try
    {
        if (const auto list = _JsonItem.AsList())
        {
            for (const Boxed& element : list->Items())
            {
                const auto table = element.AsDictionary();
                // List entries that are not dictionaries are skipped. If _JsonItem is no list at
                // all, only the branches after the loop can produce a link.
                if (!table)
                {
                    continue;
                }
                // Without this, a goal that returns early would append the previous goal's link a
                // second time.
                m_ParseData.clear();
                expandGoal(Goal(*table));
                append(m_ParseData);
            }
        }
        if (_KeyTxt == D::SPE_SYMBOL_GIVENPC || _KeyTxt == D::SPE_SYMBOL_TAKENPC)
        {
            if (const auto row = npcDataPool::Instance().Get(static_cast<uint16_t>(_TargetNPC)))
            {
                append("#NPCLINK<STR:" + row->Name + ",NPCID:" + std::to_string(_TargetNPC) + ">#");
            }
        }
        else if (_KeyTxt == D::SPE_SYMBOL_SHOWUI && (_Params.size() == 2 || _Params.size() == 3))
        {
            std::string link = "#SHOWUI<STR:" + _Params[0] + ",UIWndName:" + _Params[1];
            // The window index is optional: two parameters give the label and window name, a third
            // adds UIIndex. Any other count gives no link.
            if (_Params.size() == 3)
            {
                link += ",UIIndex:" + _Params[2];
            }
            append(link + ">#");
        }
    }
    catch (const std::exception&)
    {
        static CorvaFramework::ReceivedValueLine s_unparsed;
        s_unparsed.Error("ParseServerSpecialSymbol解析异常!\n");
    }
    // Also drops a link left half built by an exception, so it does not linger in the shared
    // member.
    m_ParseData.clear();
    // Returning the key marks "no link"; for a placeholder without parameters it equals the
    // placeholder itself, so the caller changes nothing.
    return result.empty() ? _KeyTxt : result;
}

// Returns the control's usable links in their own order, or nullopt. The vector is never empty
// when present, so callers need to test only the optional; a null control counts as having no
// links.
std::optional<std::vector<std::string>>
QuestDataManager::GetRichTextUrlInfo(const std::shared_ptr<CorvaFramework::GUIRichText>& control)
{
    std::vector<std::string> targets;
    if (control != nullptr)
    {
        for (const std::string& url : control->GetUrlInfo())
        {
            // A result of -1 marks a link that cannot be followed; any other value keeps it. The
            // distance itself is not used here.
            if (OnCalculatePathFindingTargetDistanceStr(url) != -1)
            {
                targets.push_back(url);
            }
        }
    }
    if (targets.empty())
    {
        CDebug::Log("！点击的对象既没有寻路数据，也没有打开UI数据");
        return std::nullopt;
    }
    return targets;
}

} // namespace CorvaGame
