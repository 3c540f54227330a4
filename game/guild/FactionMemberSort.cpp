#include "game/guild/FactionMemberSort.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "framework/text/Utf16.h"
#include "game/guild/GuildPinYin.h"

namespace CorvaGame
{

namespace
{

// The five groups of the name order, by the first byte of the name as 7-bit ASCII: every character
// above 127 reads as "?", which files the name with the Chinese names, as a real question mark does.
enum class NameGroup
{
    Digits,
    Upper,
    Lower,
    Chinese,
    Other,
};

NameGroup GroupOf(const std::string& name)
{
    if (name.empty())
    {
        return NameGroup::Other;
    }
    const auto first = static_cast<unsigned char>(name.front());
    if (first >= '0' && first <= '9')
    {
        return NameGroup::Digits;
    }
    if (first >= 'A' && first <= 'Z')
    {
        return NameGroup::Upper;
    }
    if (first >= 'a' && first <= 'z')
    {
        return NameGroup::Lower;
    }
    return first == '?' || first >= 0x80 ? NameGroup::Chinese : NameGroup::Other;
}

// A Chinese-group member: its key (none when the first character has no syllable), the place that
// breaks ties between equal keys (the counter of the group), and the member.
struct KeyedMember
{
    std::optional<std::string> key;
    size_t order = 0;
    std::shared_ptr<const Guild_Member_Info> member;
    std::string sortKey; // the key's collation key, made once per sort
};

std::string FirstCharacter(const std::string& name)
{
    const CorvaFramework::Utf16::DecodedChar first = CorvaFramework::Utf16::DecodeAt(name, 0);
    return name.substr(0, std::max<size_t>(first.byteLength, 1));
}

// Members whose first characters read alike stand together: the first met keeps the bare syllable,
// a later one takes the syllable followed by its place in the group. A member without a key goes
// last in either direction; members are told apart by their place, so no key collision loses one.
GuildMemberList ChineseGroup(const GuildMemberList& members, bool descending)
{
    std::vector<KeyedMember> keyed;
    std::vector<std::string> bareKeys;
    size_t counter = 0;
    for (const auto& member : members)
    {
        ++counter;
        KeyedMember entry{
            GuildPinYin::GetPY_ByChinese(FirstCharacter(member->player_name)), counter, member, {}};
        if (entry.key.has_value())
        {
            if (std::find(bareKeys.begin(), bareKeys.end(), *entry.key) != bareKeys.end())
            {
                entry.key = *entry.key + std::to_string(counter);
            }
            else
            {
                bareKeys.push_back(*entry.key);
            }
        }
        if (entry.key.has_value())
        {
            entry.sortKey = GuildCollationKey(*entry.key);
        }
        keyed.push_back(std::move(entry));
    }
    std::sort(keyed.begin(), keyed.end(),
              [descending](const KeyedMember& a, const KeyedMember& b)
              {
                  if (a.key.has_value() != b.key.has_value())
                  {
                      return a.key.has_value();
                  }
                  const int byKey = a.sortKey.compare(b.sortKey);
                  if (byKey != 0)
                  {
                      return descending ? byKey > 0 : byKey < 0;
                  }
                  return descending && a.key.has_value() ? a.order > b.order : a.order < b.order;
              });
    GuildMemberList group;
    group.reserve(keyed.size());
    for (KeyedMember& entry : keyed)
    {
        group.push_back(std::move(entry.member));
    }
    return group;
}

// Each name's collation key is made once, then the keys are compared as bytes.
void SortByName(GuildMemberList& group, bool descending)
{
    std::vector<std::pair<std::string, std::shared_ptr<const Guild_Member_Info>>> keyed;
    keyed.reserve(group.size());
    for (auto& member : group)
    {
        keyed.emplace_back(GuildCollationKey(member->player_name), std::move(member));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [descending](const auto& a, const auto& b)
                     { return descending ? a.first > b.first : a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
    {
        group[i] = std::move(keyed[i].second);
    }
}

void Append(GuildMemberList& view, const GuildMemberList& group)
{
    view.insert(view.end(), group.begin(), group.end());
}

GuildMemberList ByName(const GuildMemberList& members, bool descending)
{
    GuildMemberList digits, upper, lower, chinese, other;
    for (const auto& member : members)
    {
        switch (GroupOf(member->player_name))
        {
        case NameGroup::Digits:
            digits.push_back(member);
            break;
        case NameGroup::Upper:
            upper.push_back(member);
            break;
        case NameGroup::Lower:
            lower.push_back(member);
            break;
        case NameGroup::Chinese:
            chinese.push_back(member);
            break;
        case NameGroup::Other:
            other.push_back(member);
            break;
        }
    }
    for (GuildMemberList* group : {&digits, &upper, &lower, &other})
    {
        SortByName(*group, descending);
    }
    GuildMemberList view;
    view.reserve(members.size());
    // The opposite view is not the reverse: the Chinese names come before the others both ways.
    if (descending)
    {
        Append(view, ChineseGroup(chinese, true));
        Append(view, other);
        Append(view, lower);
        Append(view, upper);
        Append(view, digits);
    }
    else
    {
        Append(view, digits);
        Append(view, upper);
        Append(view, lower);
        Append(view, ChineseGroup(chinese, false));
        Append(view, other);
    }
    return view;
}

// Online members by logout descending, then offline ones by logout ascending (the longest offline
// first); the opposite is the exact reverse.
GuildMemberList ByOutLineTime(const GuildMemberList& members, bool opposite)
{
    GuildMemberList online, offline;
    for (const auto& member : members)
    {
        (member->IsOnline() ? online : offline).push_back(member);
    }
    // Online ones by logout descending, offline ones ascending; the opposite turns both.
    const auto byLogout = [](bool descending)
    {
        return [descending](const auto& a, const auto& b)
        {
            return descending ? a->last_logout_time > b->last_logout_time
                              : a->last_logout_time < b->last_logout_time;
        };
    };
    std::stable_sort(online.begin(), online.end(), byLogout(!opposite));
    std::stable_sort(offline.begin(), offline.end(), byLogout(opposite));
    GuildMemberList view;
    view.reserve(members.size());
    Append(view, opposite ? offline : online);
    Append(view, opposite ? online : offline);
    return view;
}

template <typename Key> GuildMemberList ByKey(const GuildMemberList& members, Key key, bool descending)
{
    GuildMemberList view = members;
    std::stable_sort(view.begin(), view.end(),
                     [&key, descending](const auto& a, const auto& b)
                     { return descending ? key(*a) > key(*b) : key(*a) < key(*b); });
    return view;
}

} // namespace

GuildMemberList FactionMemberSort::Sorted(const GuildMemberList& members, GuildMemberOrder order)
{
    GuildMemberList present;
    present.reserve(members.size());
    std::copy_if(members.begin(), members.end(), std::back_inserter(present),
                 [](const auto& member) { return member != nullptr; });
    const auto level = [](const Guild_Member_Info& m) { return m.level; };
    const auto school = [](const Guild_Member_Info& m) { return m.job; };
    const auto position = [](const Guild_Member_Info& m) { return m.guild_job; };
    const auto contribution = [](const Guild_Member_Info& m) { return m.total_contrb; };
    const auto joined = [](const Guild_Member_Info& m) { return m.join_time; };
    switch (order)
    {
    case GuildMemberOrder::Name:
        return ByName(present, false);
    case GuildMemberOrder::NameOpposite:
        return ByName(present, true);
    case GuildMemberOrder::Level:
        return ByKey(present, level, true);
    case GuildMemberOrder::LevelOpposite:
        return ByKey(present, level, false);
    case GuildMemberOrder::School:
        return ByKey(present, school, false);
    case GuildMemberOrder::SchoolOpposite:
        return ByKey(present, school, true);
    case GuildMemberOrder::Position:
        return ByKey(present, position, true);
    case GuildMemberOrder::PositionOpposite:
        return ByKey(present, position, false);
    case GuildMemberOrder::Contribution:
        return ByKey(present, contribution, true);
    case GuildMemberOrder::ContributionOpposite:
        return ByKey(present, contribution, false);
    case GuildMemberOrder::JoinTime:
        return ByKey(present, joined, false);
    case GuildMemberOrder::JoinTimeOpposite:
        return ByKey(present, joined, true);
    case GuildMemberOrder::OutLineTime:
        return ByOutLineTime(present, false);
    case GuildMemberOrder::OutLineTimeOpposite:
        return ByOutLineTime(present, true);
    }
    return present;
}

GuildMemberList FactionMemberSort::Filtered(const GuildMemberList& members, std::string_view text)
{
    GuildMemberList view;
    for (const auto& member : members)
    {
        if (member != nullptr && member->player_name.find(text) != std::string::npos)
        {
            view.push_back(member);
        }
    }
    return view;
}

// The comparison of the runtime's current culture, which the client takes as the invariant one everywhere
// (numbers, dates): the root collation, at its default strength (tertiary, punctuation not ignored).
int GuildCollationCompare(std::string_view a, std::string_view b)
{
    return GuildCollationKey(a).compare(GuildCollationKey(b));
}

std::string GuildCollationKey(std::string_view text)
{
    // Made once: a collator is costly to open, and its const use needs no lock.
    static const std::unique_ptr<const icu::Collator> collator = []
    {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        return std::unique_ptr<const icu::Collator>(U_SUCCESS(status) ? made.release() : nullptr);
    }();
    if (collator == nullptr)
    {
        // Only without ICU's data, which the library carries: code-point order still sorts.
        return std::string(text);
    }
    const icu::UnicodeString utf16 =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string key(std::max<size_t>(text.size() * 4, 32), '\0');
    for (;;)
    {
        const int32_t length = collator->getSortKey(utf16, reinterpret_cast<uint8_t*>(key.data()),
                                                    static_cast<int32_t>(key.size()));
        if (length <= static_cast<int32_t>(key.size()))
        {
            // The length counts the closing zero byte, which the byte comparison does not need.
            key.resize(length > 0 ? static_cast<size_t>(length) - 1 : 0);
            return key;
        }
        key.resize(static_cast<size_t>(length));
    }
}

} // namespace CorvaGame
