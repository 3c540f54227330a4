#pragma once
// A compiled pattern over UTF-16 text (PCRE2's 16-bit library), so match positions are the UTF-16
// positions the rich-text ranges count. The dot matches line breaks too. Every match runs under match
// and depth limits; a search that reaches one throws RegexLimitError and the caller shows the text
// plain.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaFramework
{

class RegexLimitError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct RegexMatch
{
    size_t index = 0;  // UTF-16 position of the match
    size_t length = 0; // UTF-16 units
    // Groups 1.. as (position, length); an unset group has position npos.
    std::vector<std::pair<size_t, size_t>> groups;

    std::u16string_view Group(std::u16string_view subject, size_t n) const;
};

class RichTextRegex
{
public:
    // Limits of one search; far above what a chat line needs.
    static constexpr uint32_t MatchLimit = 50000;
    static constexpr uint32_t DepthLimit = 1000;

    explicit RichTextRegex(std::u16string_view pattern);
    ~RichTextRegex();
    RichTextRegex(const RichTextRegex&) = delete;
    RichTextRegex& operator=(const RichTextRegex&) = delete;

    // Appends every non-overlapping match, left to right.
    void Matches(std::u16string_view subject, std::vector<RegexMatch>& out) const;
    // Every match replaced by `replacement`, in which $1, $2 insert the groups.
    std::u16string Replace(std::u16string_view subject, std::u16string_view replacement) const;
    bool IsMatch(std::u16string_view subject) const;

    // Work allowed for the searches of one text, in units scanned; each search takes what is left of
    // the subject after its start. Lazy patterns over many starts are quadratic without it.
    class Budget
    {
    public:
        explicit Budget(size_t units);
        ~Budget();
        Budget(const Budget&) = delete;
        Budget& operator=(const Budget&) = delete;
    };

private:
    struct State;
    std::unique_ptr<State> m_State;
};

} // namespace CorvaFramework
