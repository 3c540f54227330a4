/*
 * Runs compiled PCRE2 patterns over UTF-16 text under two kinds of limit: match and depth limits
 * for one search, and a work budget shared by the searches of a thread while a Budget object
 * lives. Matches charges the budget before each search and collects the results, Replace builds
 * its output from that list, and IsMatch makes a single search. The searches of one object
 * overwrite the same match data, so it must not be used on two threads at once.
 */
#include "framework/richtext/RichTextRegex.h"

// Has to stand before the include, since pcre2.h reads it to choose the code unit width.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <optional>

namespace CorvaFramework
{

namespace
{
PCRE2_SPTR16 Units(std::u16string_view text)
{
    return reinterpret_cast<PCRE2_SPTR16>(text.data());
}

// Units left for the current text; none set means unbounded (the per-search limits still hold).
thread_local std::optional<size_t> t_Budget;

void Spend(size_t units)
{
    if (!t_Budget)
    {
        return;
    }
    // Tested before the subtraction because the unsigned count would wrap. With 10 units left a
    // search of 10 still runs and leaves 0; the next one throws, as each search costs at least one
    // unit.
    if (*t_Budget < units)
    {
        throw RegexLimitError("rich-text patterns reached the work budget of the text");
    }
    *t_Budget -= units;
}

[[noreturn]] void ThrowFor(int rc)
{
    // Running out of memory or JIT stack is treated like a limit, so callers meet one exception
    // type for exhausted resources.
    if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT || rc == PCRE2_ERROR_HEAPLIMIT ||
        rc == PCRE2_ERROR_NOMEMORY || rc == PCRE2_ERROR_JIT_STACKLIMIT)
    {
        throw RegexLimitError("rich-text pattern reached its match limit");
    }
    throw std::runtime_error("rich-text pattern failed: " + std::to_string(rc));
}
} // namespace

std::u16string_view RegexMatch::Group(std::u16string_view subject, size_t n) const
{
    if (n == 0)
    {
        return subject.substr(index, length);
    }
    // Group 1 is stored at position 0. A number the pattern does not have and a group that took no
    // part both give an empty view.
    if (n > groups.size() || groups[n - 1].first == std::u16string_view::npos)
    {
        return {};
    }
    return subject.substr(groups[n - 1].first, groups[n - 1].second);
}

struct RichTextRegex::State
{
    pcre2_code_16* code = nullptr;
    pcre2_match_context_16* context = nullptr;
    pcre2_match_data_16* data = nullptr;

    // The PCRE2 free functions accept null, so this also cleans up after a constructor that threw
    // before every pointer was set.
    ~State()
    {
        pcre2_match_data_free_16(data);
        pcre2_match_context_free_16(context);
        pcre2_code_free_16(code);
    }
};

RichTextRegex::RichTextRegex(std::u16string_view pattern) : m_State(std::make_unique<State>())
{
    int error = 0;
    PCRE2_SIZE offset = 0;
    m_State->code = pcre2_compile_16(Units(pattern), pattern.size(), PCRE2_DOTALL, &error, &offset, nullptr);
    if (!m_State->code)
    {
        throw std::invalid_argument("rich-text pattern does not compile");
    }
    // Compiled to machine code where the library can; the interpreter serves otherwise.
    (void)pcre2_jit_compile_16(m_State->code, PCRE2_JIT_COMPLETE);
    m_State->context = pcre2_match_context_create_16(nullptr);
    pcre2_set_match_limit_16(m_State->context, MatchLimit);
    pcre2_set_depth_limit_16(m_State->context, DepthLimit);
    // Sized from the pattern: one pair for the whole match and one per group, which Matches relies
    // on when it reads the pair count.
    m_State->data = pcre2_match_data_create_from_pattern_16(m_State->code, nullptr);
}

// Defined here because unique_ptr can delete State only where the type is complete.
RichTextRegex::~RichTextRegex() = default;

void RichTextRegex::Matches(std::u16string_view subject, std::vector<RegexMatch>& out) const
{
    size_t start = 0;
    // The end position is searched too, since a pattern may match empty there.
    while (start <= subject.size())
    {
        // From position 40 of a 100-unit subject this charges 61.
        Spend(subject.size() - start + 1);
        const int rc = pcre2_match_16(m_State->code, Units(subject), subject.size(), start, 0, m_State->data,
                                      m_State->context);
        if (rc == PCRE2_ERROR_NOMATCH)
        {
            return;
        }
        if (rc < 0)
        {
            ThrowFor(rc);
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_16(m_State->data);
        const uint32_t pairs = pcre2_get_ovector_count_16(m_State->data);
        RegexMatch match;
        match.index = ovector[0];
        match.length = ovector[1] - ovector[0];
        for (uint32_t g = 1; g < pairs; ++g)
        {
            // The return code is one more than the highest group that was set; later groups, and
            // unset ones before it, get a placeholder so that group numbers keep their positions.
            if (g < static_cast<uint32_t>(rc) && ovector[2 * g] != PCRE2_UNSET)
            {
                match.groups.emplace_back(ovector[2 * g], ovector[2 * g + 1] - ovector[2 * g]);
            }
            else
            {
                match.groups.emplace_back(std::u16string_view::npos, 0);
            }
        }
        // An empty match would be found again forever at the same place, so the search moves on
        // one unit. "x*" over "ab" matches at 0, 1 and 2, then start becomes 3 and the loop ends.
        start = match.length == 0 ? ovector[1] + 1 : ovector[1];
        out.push_back(std::move(match));
    }
}

RichTextRegex::Budget::Budget(size_t units)
{
    t_Budget = units;
}

RichTextRegex::Budget::~Budget()
{
    // Leaves the thread with no budget rather than an earlier one, so two Budget objects must not
    // overlap on a thread. Running in a destructor, it also takes effect when a search throws.
    t_Budget.reset();
}

bool RichTextRegex::IsMatch(std::u16string_view subject) const
{
    Spend(subject.size() + 1);
    const int rc =
        pcre2_match_16(m_State->code, Units(subject), subject.size(), 0, 0, m_State->data, m_State->context);
    if (rc == PCRE2_ERROR_NOMATCH)
    {
        return false;
    }
    if (rc < 0)
    {
        ThrowFor(rc);
    }
    return true;
}

std::u16string RichTextRegex::Replace(std::u16string_view subject, std::u16string_view replacement) const
{
    std::vector<RegexMatch> matches;
    Matches(subject, matches);
    if (matches.empty())
    {
        return std::u16string(subject);
    }
    std::u16string out;
    out.reserve(subject.size() + matches.size() * replacement.size());
    size_t cursor = 0;
    for (const RegexMatch& match : matches)
    {
        out.append(subject.substr(cursor, match.index - cursor));
        for (size_t i = 0; i < replacement.size(); ++i)
        {
            const char16_t c = replacement[i];
            // Just one digit is read: "$12" inserts group 1 and then "2", and "$0" inserts the
            // whole match. A "$" without a digit after it is copied as it is.
            if (c == u'$' && i + 1 < replacement.size() && replacement[i + 1] >= u'0' && replacement[i + 1] <= u'9')
            {
                out.append(match.Group(subject, static_cast<size_t>(replacement[i + 1] - u'0')));
                ++i;
                continue;
            }
            out.push_back(c);
        }
        // Empty matches insert without removing anything: replacing "x*" by "-" in "ab" gives
        // "-a-b-".
        cursor = match.index + match.length;
    }
    out.append(subject.substr(cursor));
    return out;
}

} // namespace CorvaFramework
