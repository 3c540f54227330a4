// Which gem fits which equipment: the item tables' columns by default, the server's rule list once its
// form switches them on; the fitting gems cached per equipment id.

#include <algorithm>

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "game/growth/EnhanceDataManager.h"
#include "game/item/ItemDefine.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/NumberText.h"
#include "tables/items.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

namespace
{

// Cast once to the width used for comparing with the Type column, and shared by the rule check and
// the table scan below.
constexpr auto GemMaterialType = static_cast<uint8_t>(Logic_define::material_type::material_gem_item);

// The value's text form read as a decimal int32.
std::optional<int32_t> Int32Of(const Boxed& value)
{
    int32_t parsed = 0;
    // Going through the text form lets the number 12 and the text "12" both read as 12, while
    // "1.5" gives none. Null is tested before its text is asked for.
    if (value.IsNull() || !Platform::Runtime::TryParse(value.ToString(), parsed))
    {
        return std::nullopt;
    }
    return parsed;
}

// Returns a pointer into the dictionary, or null when the key is absent. It may be used only while
// the entry is alive.
const Boxed* Member(const Platform::Runtime::BoxedDictionary& entry, const char* key)
{
    return entry.Find(Boxed(key));
}

// One rule from one entry of the server's table; none when it is not an object of the four keys with
// decimal int32 values.
std::optional<EnhanceDataManager::GemInlayRule> RuleOf(const Boxed& value)
{
    const auto entry = value.AsDictionary();
    if (!entry)
    {
        return std::nullopt;
    }
    const Boxed* equipType = Member(*entry, "Equip_Type");
    const Boxed* equipSubType = Member(*entry, "Equip_SubType");
    const Boxed* sex = Member(*entry, "Sex");
    const Boxed* gemTypes = Member(*entry, "Gem_Type");
    // A missing key ends here, because all four pointers are dereferenced just below.
    if (equipType == nullptr || equipSubType == nullptr || sex == nullptr || gemTypes == nullptr)
    {
        return std::nullopt;
    }
    const auto list = gemTypes->AsList();
    const std::optional<int32_t> type = Int32Of(*equipType);
    const std::optional<int32_t> subType = Int32Of(*equipSubType);
    const std::optional<int32_t> sexValue = Int32Of(*sex);
    // Everything but the gem types is checked before the rule is built. An empty gem list passes:
    // it makes a valid rule that fits no gem.
    if (!list || !type || !subType || !sexValue)
    {
        return std::nullopt;
    }
    EnhanceDataManager::GemInlayRule rule;
    rule.EquipType = *type;
    rule.EquipSubType = *subType;
    rule.Sex = *sexValue;
    rule.GemType.reserve(list->Count());
    for (const Boxed& gem : list->Items())
    {
        const std::optional<int32_t> gemType = Int32Of(gem);
        if (!gemType)
        {
            // One unreadable gem type rejects the whole rule, so a rule never takes effect with
            // part of its list.
            return std::nullopt;
        }
        rule.GemType.push_back(*gemType);
    }
    return rule;
}

} // namespace

// An entry that does not read ends the update with one line; the rules before it stay in force. The
// list keeps at most MaxGemInlayRules rules.
void EnhanceDataManager::SetGemInlayRule(bool newRuleSwitch, const Boxed& table)
{
    // Set before anything that can fail. From here on CheckCanEmbedGem gives real answers, even if
    // the table turns out to be unreadable.
    m_InitGemInlayRule = true;
    m_newGemInlayRuleSwitch = newRuleSwitch;
    if (!newRuleSwitch)
    {
        // Rules from an earlier form may stay in the list. They have no effect, as
        // CheckCanEmbedGemByRule reads the list only while the switch is on.
        return;
    }
    // The new table replaces the old one and is not merged with it. If it is not a list, the
    // switch is on with no rules, and no gem passes the rule check.
    m_GemInlayRules.clear();
    const auto entries = table.AsList();
    if (!entries)
    {
        static CorvaFramework::ReceivedValueLine s_notList;
        s_notList.Error("EnhanceDataManager: the gem inlay table is not a list; no rule is in force");
        return;
    }
    for (size_t i = 0; i < entries->Count(); ++i)
    {
        // Each earlier entry added exactly one rule, so i equals the list size here. After rules 0
        // to 1023 the limit is met at i = 1024, the first entry to be dropped.
        if (m_GemInlayRules.size() >= MaxGemInlayRules)
        {
            static CorvaFramework::ReceivedValueLine s_tooMany;
            s_tooMany.Error(
                "EnhanceDataManager: the gem inlay table holds more than {0} rules; entries from {1} "
                "on are dropped",
                static_cast<int32_t>(MaxGemInlayRules), static_cast<int32_t>(i));
            break;
        }
        std::optional<GemInlayRule> rule = RuleOf(entries->Items()[i]);
        if (!rule)
        {
            static CorvaFramework::ReceivedValueLine s_unread;
            s_unread.Error("EnhanceDataManager: gem inlay rule {0} does not read; the rules after it are "
                           "not read",
                           static_cast<int32_t>(i));
            // If entry 3 does not read, rules 0 to 2 remain and entry 4 is never looked at.
            return;
        }
        m_GemInlayRules.push_back(std::move(*rule));
    }
}

bool EnhanceDataManager::CheckCanEmbedGemByRule(const item_equip* itemEquipData,
                                                const item_material* gemData) const
{
    // The null tests must come before the Type test, which dereferences gemData.
    if (itemEquipData == nullptr || gemData == nullptr || gemData->Type != GemMaterialType)
    {
        return false;
    }
    // Sex is taken from the item row of the same id, not from the equipment row. A missing item
    // row means no fit in both modes, although only the rule list uses Sex.
    const auto itemRow = itemDataPool::Instance().Get(itemEquipData->Id);
    if (itemRow == nullptr)
    {
        return false;
    }
    if (m_newGemInlayRuleSwitch)
    {
        for (const GemInlayRule& rule : m_GemInlayRules)
        {
            // All four conditions must hold within one rule. A rule with type 3, subtype 0, sex 0
            // and gem types 1 and 4 accepts any piece of type 3 for a gem whose Att1 is 4; for
            // Att1 2 the search goes on to the next rule.
            if (rule.EquipType == itemEquipData->Type &&
                (rule.EquipSubType == 0 || rule.EquipSubType == itemEquipData->SubType) &&
                (rule.Sex == 0 || rule.Sex == itemRow->Sex) &&
                std::find(rule.GemType.begin(), rule.GemType.end(), static_cast<int32_t>(gemData->Att1)) !=
                    rule.GemType.end())
            {
                return true;
            }
        }
        // While the switch is on there is no fallback to the table columns.
        return false;
    }
    // Without the server's rules the gem's own columns decide, and an InlaySubType of 0 matches
    // every subtype.
    return itemEquipData->Type == gemData->InlayType &&
           (gemData->InlaySubType == 0 || gemData->InlaySubType == itemEquipData->SubType);
}

bool EnhanceDataManager::CheckCanEmbedGem(uint16_t itemEquipId, uint16_t gemId)
{
    // Until the server's form has come the answer is no, and nothing is cached, so this early
    // answer does not stick.
    if (!m_InitGemInlayRule)
    {
        return false;
    }
    if (const auto cached = m_canEmbedDic.find(itemEquipId); cached != m_canEmbedDic.end())
    {
        // A cached list is complete for its piece, so a gem that is not in it is a definite no.
        return std::find(cached->second.begin(), cached->second.end(), gemId) != cached->second.end();
    }
    // Checked once here rather than per gem. Red points and windows ask again and again, so each piece
    // without its rows is reported once.
    const auto equipRow = item_equipDataPool::Instance().Get(itemEquipId);
    if (equipRow == nullptr || itemDataPool::Instance().Get(itemEquipId) == nullptr)
    {
        // insert reports true only the first time an id is added, which limits the warning to one
        // per id.
        if (m_rowlessEquipReported.insert(itemEquipId).second)
        {
            CDebug::LogWarning(
                "EnhanceDataManager: equipment {0} has no item_equip or item row; no gem fits it",
                static_cast<int32_t>(itemEquipId));
        }
        return false;
    }
    std::vector<uint16_t> fitting;
    bool fits = false;
    // The loop does not stop at gemId: the list is stored as the full answer for this piece, and
    // later calls for other gems rely on it.
    for (const auto& [key, row] : item_materialDataPool::Instance().Data())
    {
        if (row->Type == GemMaterialType && CheckCanEmbedGemByRule(equipRow.get(), row.get()))
        {
            fitting.push_back(key);
            fits = fits || key == gemId;
        }
    }
    // An empty result is not stored, so a piece without fitting gems is scanned again on the next
    // call.
    if (!fitting.empty())
    {
        m_canEmbedDic.emplace(itemEquipId, std::move(fitting));
    }
    // The answer was noted during the scan because fitting may have been moved into the cache by
    // now.
    return fits;
}

// Reads the cache only: a piece not tested yet answers the empty list.
std::vector<uint32_t> EnhanceDataManager::GetEquipCanEmbedGemExtra1(uint16_t itemEquipId) const
{
    std::vector<uint32_t> values;
    const auto cached = m_canEmbedDic.find(itemEquipId);
    if (cached == m_canEmbedDic.end())
    {
        return values;
    }
    for (const uint16_t gemId : cached->second)
    {
        const auto row = item_materialDataPool::Instance().Get(gemId);
        // Keeps each Extra1 value once, in the order first met: gems with 5, 7 and 5 give 5, 7.
        // The cache holds only ids, so each row is looked up again and skipped if it is not found.
        if (row != nullptr && std::find(values.begin(), values.end(), row->Extra1) == values.end())
        {
            values.push_back(row->Extra1);
        }
    }
    return values;
}

} // namespace CorvaGame
