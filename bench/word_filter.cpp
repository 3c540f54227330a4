/*
 * Measures how fast a megabyte of synthetic chat is masked, once by the framework's word filter
 * and once by a table-driven automaton written here as a yardstick. Both runs take the same word
 * list and the same text, built on first use from fixed seeds and kept in function-local statics,
 * so neither is part of the timing. The automaton is built from the words in its constructor and
 * then just read: text is decoded to UTF-16, masked in place and encoded again. After its timed
 * loop, the automaton's output is compared with the filter's, and any difference fails the run.
 */
#include "framework/text/Utf16.h"
#include "framework/utility/WordFilterUtility.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

using namespace CorvaGame;

// Also the upper bound of the word picks in ChatText, so the list must hold exactly this many
// entries.
constexpr size_t kWordCount = 10000;
// A lower bound: the text ends with the first full line that reaches 1,048,576 bytes.
constexpr size_t kTextBytes = 1 << 20;

std::string RandomChinese(std::mt19937& random, int count)
{
    // The same range the automaton classes as kOther. A character outside it would be skipped in
    // texts, and a word holding it could not match.
    std::uniform_int_distribution<int> character(0x4E00, 0x9FA5);
    std::string text;
    for (int i = 0; i < count; ++i)
        CorvaFramework::Utf16::AppendUtf8(text, static_cast<char32_t>(character(random)));
    return text;
}

std::string RandomLatin(std::mt19937& random, int count)
{
    std::uniform_int_distribution<int> letter('a', 'z');
    std::string text;
    for (int i = 0; i < count; ++i)
        text.push_back(static_cast<char>(letter(random)));
    return text;
}

// Two thirds Chinese words of two to four characters, the rest Latin words of four to eight letters.
const std::vector<std::string>& Words()
{
    // Built on the first call and shared by both benchmarks. The fixed seed repeats the list from
    // run to run, but the standard leaves the distributions' algorithm open, so another standard
    // library may give other words.
    static const std::vector<std::string> words = []
    {
        std::mt19937 random(2024);
        std::uniform_int_distribution<int> chineseLength(2, 4);
        std::uniform_int_distribution<int> latinLength(4, 8);
        std::vector<std::string> list;
        list.reserve(kWordCount);
        // Indices 2, 5, 8 and so on up to 9,998 give 3,333 Latin words; the other 6,667 are
        // Chinese. Duplicates are not filtered out.
        for (size_t i = 0; i < kWordCount; ++i)
            list.push_back(i % 3 == 2 ? RandomLatin(random, latinLength(random))
                                      : RandomChinese(random, chineseLength(random)));
        return list;
    }();
    return words;
}

// Chat lines of Chinese, Latin words, numbers and punctuation; one line in twenty carries a word.
const std::string& ChatText()
{
    static const std::string text = []
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> piece(0, 9);
        std::uniform_int_distribution<int> length(1, 6);
        std::uniform_int_distribution<size_t> word(0, kWordCount - 1);
        // Nine in ten of these numbers have the full eight digits, the shortest run that both
        // benchmarks mask.
        std::uniform_int_distribution<int> number(0, 99999999);
        const char* marks[] = {
            "", " ", ", ", "!", "? ", "\xEF\xBC\x8C", "\xE3\x80\x82"}; // full-width , and .
        std::string chat;
        // Room for the last line's overshoot. A line is at most 8 parts of 18 + 3 bytes, a 12-byte
        // word and the line break: 181 bytes.
        chat.reserve(kTextBytes + 256);
        for (int line = 0; chat.size() < kTextBytes; ++line)
        {
            for (int part = 0; part < 8; ++part)
            {
                // 0 to 5 give Chinese, 6 and 7 Latin, 8 a number, and 9 nothing but the mark that
                // follows.
                const int kind = piece(random);
                if (kind < 6)
                    chat += RandomChinese(random, length(random));
                else if (kind < 8)
                    chat += RandomLatin(random, length(random));
                else if (kind < 9)
                    chat += std::to_string(number(random));
                // Ten values over seven marks: 7, 8 and 9 wrap to the first three, so those come
                // up twice as often as the others.
                chat += marks[static_cast<size_t>(piece(random)) % std::size(marks)];
            }
            if (line % 20 == 0)
                chat += Words()[word(random)];
            chat += '\n';
        }
        return chat;
    }();
    return text;
}

void BM_WordFilter(benchmark::State& state)
{
    // The word list belongs to the filter, not to this run, so it is cleared before loading and
    // again at the end to leave nothing for the next benchmark.
    WordFilterUtility::ClearWordNodes();
    WordFilterUtility::InitSensitiveWords(Words());
    const std::string& text = ChatText();
    std::string cleaned;
    for (auto _ : state)
    {
        cleaned = WordFilterUtility::FilterWordsWithChar(text, u'*', 8, std::nullopt);
        benchmark::DoNotOptimize(cleaned.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    // The chat is generated without any '*', so each one counted is a masked unit. The count comes
    // from the last iteration's output.
    state.counters["masked"] = static_cast<double>(std::count(cleaned.begin(), cleaned.end(), '*'));
    WordFilterUtility::ClearWordNodes();
}
BENCHMARK(BM_WordFilter)->Unit(benchmark::kMillisecond);

// The same masking done by a table-driven automaton of its own: a class table gives each UTF-16 unit,
// folded as the filter folds it (full-width forms, letter case), its kind (skipped, digit, other) and its
// symbol in the words' alphabet, and a double-array trie over those symbols finds the shortest word from
// a place. It masks as the filter does: the leftmost match first, a word's skipped units and the skipped
// units before it included, runs of at least `digitRun` digits masked whole. Texts are valid UTF-8.
class MaskingAutomaton
{
public:
    // Works in four passes: class every UTF-16 unit, build a map-based trie of the folded words,
    // number the units the trie uses, then lay the trie out breadth first as a double array. A
    // digitRun below 2 is raised to 2, so a lone digit is never masked as a run.
    MaskingAutomaton(const std::vector<std::string>& words, size_t digitRun)
        : m_DigitRun(std::max<size_t>(digitRun, 2)), m_Kind(0x10000), m_Symbol(0x10000, kAbsent)
    {
        for (uint32_t unit = 0; unit < 0x10000; ++unit)
        {
            const char16_t folded = Fold(static_cast<char16_t>(unit));
            m_Kind[unit] = folded >= u'0' && folded <= u'9' ? kDigit
                           : (folded >= u'a' && folded <= u'z') || (folded >= 0x4E00 && folded <= 0x9FA5) ? kOther
                                                                                                           : kSkip;
        }
        // A plain trie first, keyed by folded unit; a word holding a skipped unit can never match.
        std::vector<std::map<char16_t, int32_t>> trie(1);
        // Runs parallel to the trie: ends[n] is 1 where a word finishes at node n.
        std::vector<uint8_t> ends(1, 0);
        for (const std::string& word : words)
        {
            std::u16string units = Decode(word);
            for (char16_t& unit : units)
                unit = Fold(unit);
            if (units.empty() || std::any_of(units.begin(), units.end(), [&](char16_t u) { return m_Kind[u] == kSkip; }))
                continue;
            int32_t node = 0;
            for (const char16_t unit : units)
            {
                auto [at, added] = trie[static_cast<size_t>(node)].try_emplace(unit, static_cast<int32_t>(trie.size()));
                if (added)
                {
                    trie.emplace_back();
                    ends.push_back(0);
                }
                node = at->second;
            }
            ends[static_cast<size_t>(node)] = 1;
        }
        // Numbering starts at 1 because 0 stands for a unit that no word uses.
        uint16_t symbols = 0;
        std::vector<uint16_t> symbolOf(0x10000, 0);
        for (const auto& children : trie)
            for (const auto& [unit, child] : children)
                if (symbolOf[unit] == 0)
                    symbolOf[unit] = ++symbols;
        // Indexed by the raw unit, so Mask needs no folding: 'A', 'a' and the full-width forms of
        // both share one symbol.
        for (uint32_t unit = 0; unit < 0x10000; ++unit)
        {
            const uint16_t symbol = symbolOf[Fold(static_cast<char16_t>(unit))];
            if (symbol != 0 && m_Kind[unit] != kSkip)
                m_Symbol[unit] = symbol;
        }
        // Double array: the child of state s by symbol c sits at base[s] + c and has check == s.
        m_Base.assign(1, 0);
        m_Check.assign(1, kRootCheck);
        m_End.assign(1, 0);
        std::vector<std::pair<int32_t, int32_t>> queue{{0, 0}}; // (trie node, state)
        size_t firstFree = 1;
        for (size_t at = 0; at < queue.size(); ++at)
        {
            // Copied, not referenced: the loop below appends to the queue, which may move its
            // storage.
            const auto [node, state] = queue[at];
            const auto& children = trie[static_cast<size_t>(node)];
            // A leaf keeps base 0. That is never used, since a leaf ends a word and the search
            // returns on reaching it.
            if (children.empty())
                continue;
            std::vector<int32_t> codes;
            for (const auto& [unit, child] : children)
                codes.push_back(symbolOf[unit]);
            while (firstFree < m_Check.size() && m_Check[firstFree] != kFree)
                ++firstFree;
            const int32_t lowest = *std::min_element(codes.begin(), codes.end());
            int32_t base = std::max<int32_t>(1, static_cast<int32_t>(firstFree) - lowest);
            // Every child must land on a free slot under one base: with base 1, codes 3 and 5 need
            // slots 4 and 6. The search ends because slots past the end count as free.
            while (!Fits(base, codes))
                ++base;
            m_Base[static_cast<size_t>(state)] = base;
            size_t i = 0;
            for (const auto& [unit, child] : children)
            {
                // The map is walked in the same order as when codes was filled, so codes[i]
                // belongs to this child.
                const auto slot = static_cast<size_t>(base + codes[i++]);
                Grow(slot + 1);
                m_Check[slot] = state;
                m_End[slot] = ends[static_cast<size_t>(child)];
                queue.emplace_back(child, static_cast<int32_t>(slot));
            }
        }
    }

    // Tries three things at each place: a long digit run, a word, or moving on. With the word
    // "ab", the text "x a-b!" becomes "x****!": x starts no word, then the space, a, the dash and
    // b are masked together, and the final mark stays. Every masked UTF-16 unit becomes one '*'.
    std::string Mask(std::string_view text) const
    {
        std::u16string units = Decode(text);
        const size_t size = units.size();
        size_t a = 0;
        size_t digitRunEnd = 0;
        while (a < size)
        {
            if (m_Kind[units[a]] == kDigit)
            {
                // The end of a run is remembered, so a short run that is walked digit by digit is
                // scanned once.
                if (a >= digitRunEnd)
                {
                    digitRunEnd = a;
                    while (digitRunEnd < size && m_Kind[units[digitRunEnd]] == kDigit)
                        ++digitRunEnd;
                }
                // Tested before the words, so at a digit a long run wins over a word starting
                // there. Just adjacent digits count: "1234 5678" is two runs of four and stays
                // under a limit of 8.
                if (digitRunEnd - a >= m_DigitRun)
                {
                    std::fill(units.begin() + static_cast<std::ptrdiff_t>(a),
                              units.begin() + static_cast<std::ptrdiff_t>(digitRunEnd), u'*');
                    a = digitRunEnd;
                    continue;
                }
            }
            size_t from = a;
            while (from < size && m_Kind[units[from]] == kSkip)
                ++from;
            const size_t end = from < size ? ShortestWordEnd(units, from) : kNone;
            if (end != kNone)
            {
                std::fill(units.begin() + static_cast<std::ptrdiff_t>(a),
                          units.begin() + static_cast<std::ptrdiff_t>(end + 1), u'*');
                a = end + 1;
            }
            else
            {
                // Every start within the skipped stretch leads to the same first unit, so the
                // whole stretch can be jumped. With nothing skipped, one step guarantees progress.
                a = from > a ? from : a + 1;
            }
        }
        return Encode(units);
    }

private:
    // Digits, Latin letters and the main Chinese range take part in matching once folded.
    // Everything else is skipped, line breaks included, so a match can run across lines.
    enum Kind : uint8_t
    {
        kSkip,
        kDigit,
        kOther
    };
    static constexpr uint16_t kAbsent = 0;
    static constexpr int32_t kFree = -1;
    // Neither free nor a state number, so slot 0 is never given to a child or taken for one.
    static constexpr int32_t kRootCheck = -2;
    static constexpr size_t kNone = static_cast<size_t>(-1);

    static char16_t Fold(char16_t unit)
    {
        if (unit == 0x3000)
            unit = u' ';
        else if (unit >= 0xFF01 && unit <= 0xFF5E)
            unit = static_cast<char16_t>(unit - 0xFEE0);
        if (unit >= u'A' && unit <= u'Z')
            return static_cast<char16_t>(unit + (u'a' - u'A'));
        if (unit == 0x0130)
            return u'i';
        if (unit == 0x212A)
            return u'k';
        return unit;
    }

    static std::u16string Decode(std::string_view text)
    {
        std::u16string units;
        // Enough for any text: one to three bytes give one unit, four bytes give two.
        units.reserve(text.size());
        for (size_t i = 0; i < text.size();)
        {
            const auto lead = static_cast<uint8_t>(text[i]);
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // The shifted mask keeps the lead byte's payload, 0x0F for three bytes. E4 B8 80 gives
            // 0x4, then 0x138, then 0x4E00.
            char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
            for (size_t k = 1; k < length; ++k)
                point = (point << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
            if (point >= 0x10000)
            {
                // U+1F600 leaves 0xF600, which splits into D83D and DE00.
                units.push_back(static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10)));
                units.push_back(static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
            }
            else
            {
                units.push_back(static_cast<char16_t>(point));
            }
            i += length;
        }
        return units;
    }

    static std::string Encode(std::u16string_view units)
    {
        std::string text;
        text.reserve(units.size() * 3);
        for (size_t i = 0; i < units.size(); ++i)
        {
            char32_t point = units[i];
            // A surrogate pair is joined into one code point, and the increment inside the sum
            // steps over its second half.
            if (point >= 0xD800 && point < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                units[i + 1] < 0xE000)
                point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
            if (point < 0x80)
                text.push_back(static_cast<char>(point));
            else if (point < 0x800)
            {
                text.push_back(static_cast<char>(0xC0 | (point >> 6)));
                text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
            }
            else if (point < 0x10000)
            {
                text.push_back(static_cast<char>(0xE0 | (point >> 12)));
                text.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
                text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
            }
            else
            {
                text.push_back(static_cast<char>(0xF0 | (point >> 18)));
                text.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
                text.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
                text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
            }
        }
        return text;
    }

    // The last unit of the shortest word that starts at `from` (skipped units passed over), or kNone.
    size_t ShortestWordEnd(std::u16string_view units, size_t from) const
    {
        // Starts at the root and returns at the first word end, so with "ab" and "abc" both
        // listed, "abc" is never reached.
        int32_t state = 0;
        for (size_t i = from; i < units.size(); ++i)
        {
            const char16_t unit = units[i];
            if (m_Kind[unit] == kSkip)
                continue;
            const uint16_t symbol = m_Symbol[unit];
            if (symbol == kAbsent)
                return kNone;
            // The computed slot may lie past the array or belong to another state's child; the
            // check entry tells whether the step exists.
            const auto next = static_cast<size_t>(m_Base[static_cast<size_t>(state)] + symbol);
            if (next >= m_Check.size() || m_Check[next] != state)
                return kNone;
            if (m_End[next] != 0)
                return i;
            state = static_cast<int32_t>(next);
        }
        return kNone;
    }

    bool Fits(int32_t base, const std::vector<int32_t>& codes) const
    {
        for (const int32_t code : codes)
        {
            const auto slot = static_cast<size_t>(base + code);
            if (slot < m_Check.size() && m_Check[slot] != kFree)
                return false;
        }
        return true;
    }

    // Keeps the three arrays at one length, so an index tested against m_Check is valid in the
    // other two.
    void Grow(size_t size)
    {
        if (m_Check.size() < size)
        {
            m_Base.resize(size, 0);
            m_Check.resize(size, kFree);
            m_End.resize(size, 0);
        }
    }

    // The tables below have an entry for each of the 65,536 unit values, so any unit indexes them
    // without a bounds test.
    size_t m_DigitRun;
    std::vector<uint8_t> m_Kind;
    std::vector<uint16_t> m_Symbol;
    std::vector<int32_t> m_Base;
    std::vector<int32_t> m_Check;
    std::vector<uint8_t> m_End;
};

void BM_WordFilter_TableAutomaton(benchmark::State& state)
{
    const std::string_view text = ChatText();
    const MaskingAutomaton automaton(Words(), 8);
    std::string cleaned;
    for (auto _ : state)
    {
        cleaned = automaton.Mask(text);
        benchmark::DoNotOptimize(cleaned.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    // The same masking as the filter's: checked once, outside the timing.
    WordFilterUtility::ClearWordNodes();
    // Loaded after the timed loop with the same words and settings as in BM_WordFilter, so the two
    // outputs can be compared byte for byte.
    WordFilterUtility::InitSensitiveWords(Words());
    if (cleaned != WordFilterUtility::FilterWordsWithChar(text, u'*', 8, std::nullopt))
        state.SkipWithError("the automaton masks differently from the filter");
    WordFilterUtility::ClearWordNodes();
    state.counters["masked"] = static_cast<double>(std::count(cleaned.begin(), cleaned.end(), '*'));
}
BENCHMARK(BM_WordFilter_TableAutomaton)->Unit(benchmark::kMillisecond);

} // namespace
