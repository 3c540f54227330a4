/*
 * Finds listed words and long digit runs in a text and reports or replaces them. Text is converted
 * to UTF-16 and folded to one width and case, then Scan walks the folded copy against a word tree
 * and hands each match to a callback. Matches are positions that also fit the unfolded text, so
 * replacements are made there and the rest keeps its original form. The tree and the provider of
 * its words live in one static state; the tree is built at the first check or filter of a
 * non-empty text and kept until ClearWordNodes.
 */
#include "framework/utility/WordFilterUtility.h"

#include "framework/text/TextEncoding.h"
#include "framework/text/Utf16.h"
#include "framework/utility/WordNode.h"

#include <limits>
#include <memory>

namespace CorvaGame
{

using namespace CorvaFramework;

SensitiveWordTableNotLoaded::SensitiveWordTableNotLoaded()
    : std::out_of_range("the sensitive-word table has no row")
{
}

namespace
{

// A null wordNodes means that no tree has been built; a tree built from an empty list is not null
// and counts as loaded.
struct WordFilterState
{
    std::unique_ptr<WordNode> wordNodes;
    WordFilterUtility::SensitiveWordsProvider provider;
};

WordFilterState& State()
{
    static WordFilterState state;
    return state;
}

bool isNum(char16_t character)
{
    return character >= u'0' && character <= u'9';
}

bool isAlphabet(char16_t character)
{
    return (character >= u'a' && character <= u'z') || (character >= u'A' && character <= u'Z');
}

bool isCHS(char16_t character)
{
    return character >= 0x4E00 && character <= 0x9FA5;
}

// Whatever is not a digit, Latin letter or character in the isCHS range may be skipped in
// matching, including spaces, accented letters and surrogate halves.
bool checkSpecialSym(char16_t character)
{
    return !isNum(character) && !isAlphabet(character) && !isCHS(character);
}

// Lower-cases one unit. Only mappings that end on a letter, digit or Chinese character can change a
// match; every other lower-case mapping turns one skipped symbol into another, so these suffice.
char16_t ToLowerUnit(char16_t unit)
{
    if (unit >= u'A' && unit <= u'Z')
        return static_cast<char16_t>(unit + (u'a' - u'A'));
    if (unit == 0x0130) // capital I with dot above
        return u'i';
    if (unit == 0x212A) // Kelvin sign
        return u'k';
    return unit;
}

// Full-width forms to half-width, then lower case; one unit for one unit, so indices carry over.
std::u16string Fold(std::u16string text)
{
    for (char16_t& unit : text)
    {
        if (unit == 0x3000)
            unit = u' ';
        else if (unit >= 0xFF01 && unit <= 0xFF5E)
            unit = static_cast<char16_t>(unit - 0xFEE0);
        // Case comes after width, so a full-width capital A (0xFF21) first becomes 0x41 and then a
        // small a.
        unit = ToLowerUnit(unit);
    }
    return text;
}

// Normalisation also makes sure the tree exists, as every check and filter goes through it.
std::u16string ToDBC(const std::u16string& input)
{
    WordFilterUtility::InitSensitiveWords();
    return Fold(input);
}

void BuildTree(std::span<const std::string> words)
{
    // Built aside and stored only when complete, so an exception while adding words leaves the
    // state unchanged.
    auto root = std::make_unique<WordNode>();
    for (const std::string& word : words)
        root->Add(Fold(Utf16::FromUtf8(word)));
    State().wordNodes = std::move(root);
}

int32_t ToIndex(size_t index)
{
    // RNode holds 32-bit positions, so a larger index throws instead of wrapping to a negative
    // one.
    if (index > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw std::length_error("text too long for the word filter");
    return static_cast<int32_t>(index);
}

// Walks the normalised text and reports each match in order (RNode type 1: digit run, 0: word) until
// `onMatch` returns false. Equivalent to trying every position that no earlier match consumed, but a
// run of skipped symbols or digits is looked at once, so hostile texts stay linear.
template <class OnMatch> void Scan(std::u16string_view dbc, int32_t filterNum, OnMatch&& onMatch)
{
    // The tree must exist by now; callers ensure it by obtaining the folded text from ToDBC.
    const WordNode& root = *State().wordNodes;
    const size_t size = dbc.size();
    size_t digitRunEnd = 0;
    size_t a = 0;
    while (a < size)
    {
        const char16_t unit = dbc[a];
        // A filterNum below 1 turns digit runs off, and digits then match only as parts of words.
        if (filterNum >= 1 && isNum(unit))
        {
            // The end found for a run stays valid while the walk is inside it, so a run that is
            // too short is not measured again at each digit.
            if (a >= digitRunEnd)
            {
                digitRunEnd = a;
                while (digitRunEnd < size && isNum(dbc[digitRunEnd]))
                    ++digitRunEnd;
            }
            const size_t runLength = digitRunEnd - a;
            // A run needs two digits even when filterNum is 1. With filterNum 3, "12345" is one
            // match of length 5, while "12" falls through and is tried as the start of a word.
            if (runLength >= 2 && runLength >= static_cast<size_t>(filterNum))
            {
                if (!onMatch(WordFilterUtility::RNode{ToIndex(a), ToIndex(runLength), 1}))
                    return;
                a = digitRunEnd;
                continue;
            }
        }
        // A match from a skipped symbol is the match from the next unskipped unit, widened back to it.
        size_t from = a;
        while (from < size && checkSpecialSym(dbc[from]))
            ++from;
        // The end index is that of the last matched unit, and a negative one means no match.
        const std::ptrdiff_t end = from < size ? root.checkAndGetEndIndex(dbc, from, checkSpecialSym) : -1;
        if (end >= 0)
        {
            // With "bad" listed, "**bad" scanned from 0 has from = 2 and end = 4, so next is 5 and
            // the match covers all five units, leading symbols included.
            const size_t next = static_cast<size_t>(end) + 1;
            if (!onMatch(WordFilterUtility::RNode{ToIndex(a), ToIndex(next - a), 0}))
                return;
            a = next;
        }
        else
        {
            // After skipped symbols the walk stops at from itself, not behind it, because a digit
            // run may begin there and has not been tested yet. Otherwise it moves on by one unit,
            // which guarantees progress.
            a = from > a ? from : a + 1;
        }
    }
}

std::u16string ReplacementFor(std::optional<std::string_view> text)
{
    return text ? Utf16::FromUtf8(*text) : std::u16string();
}

// Replaces each recorded match (ascending, never overlapping) by the whole text for its type.
std::u16string replaceString(std::u16string_view charArry, const std::vector<WordFilterUtility::RNode>& nodes,
                             std::optional<std::string_view> replaceStr,
                             std::optional<std::string_view> numReplace)
{
    // Each kind of match borrows the other's text when its own is missing; with neither given,
    // matches are cut out.
    const std::u16string digitText = ReplacementFor(numReplace ? numReplace : replaceStr);
    const std::u16string wordText = ReplacementFor(replaceStr ? replaceStr : numReplace);
    std::u16string result;
    result.reserve(charArry.size());
    size_t copied = 0;
    for (const WordFilterUtility::RNode& match : nodes)
    {
        const auto start = static_cast<size_t>(match.start);
        // Copies the stretch between the previous match and this one. The subtraction relies on
        // ascending, non-overlapping matches, as Scan reports them.
        result.append(charArry.substr(copied, start - copied));
        result.append(match.type == 1 ? digitText : wordText);
        copied = start + static_cast<size_t>(match.len);
    }
    result.append(charArry.substr(copied));
    return result;
}

} // namespace

void WordFilterUtility::SetSensitiveWordsProvider(SensitiveWordsProvider provider)
{
    // A tree that is already built stays in use; the new provider is asked only after
    // ClearWordNodes.
    State().provider = std::move(provider);
}

void WordFilterUtility::InitSensitiveWords()
{
    WordFilterState& state = State();
    if (state.wordNodes)
        return;
    std::optional<std::vector<std::string>> words;
    if (state.provider)
        words = state.provider();
    // Only a missing provider or a missing result throws; an empty list builds a tree without
    // words.
    if (!words)
        throw SensitiveWordTableNotLoaded();
    BuildTree(*words);
}

void WordFilterUtility::InitSensitiveWords(std::span<const std::string> words)
{
    // The words are ignored while a tree exists, so replacing a list takes ClearWordNodes first.
    if (!State().wordNodes)
        BuildTree(words);
}

void WordFilterUtility::ClearWordNodes()
{
    State().wordNodes.reset();
}

bool WordFilterUtility::CheckSensitiveWord(std::optional<std::string_view> sourceText, int32_t filterNum)
{
    // Absent or empty text returns before the tree is needed, so it cannot raise
    // SensitiveWordTableNotLoaded.
    if (!sourceText || sourceText->empty())
        return false;
    const std::u16string dbc = ToDBC(Utf16::FromUtf8(*sourceText));
    bool found = false;
    Scan(dbc, filterNum,
         [&found](const RNode&)
         {
             // One match settles the answer, and returning false ends the scan.
             found = true;
             return false;
         });
    return found;
}

std::string WordFilterUtility::FilterWordsWithChar(std::optional<std::string_view> sourceText,
                                                   char16_t replaceChar, int32_t filterNum,
                                                   std::optional<std::string_view> numReplace)
{
    if (!sourceText || sourceText->empty())
        return {};
    // Kept apart from the folded copy so that unmatched text comes back with its own case and
    // width.
    std::u16string output = Utf16::FromUtf8(*sourceText);
    const std::u16string dbc = ToDBC(output);
    std::vector<RNode> digitRuns;
    Scan(dbc, filterNum,
         [&](const RNode& match)
         {
             // Digit runs wait when they have a text of their own, since it may differ in length
             // and would shift later positions. Filling with replaceChar keeps the length: a match
             // of 3 units becomes 3 replacement characters, so the waiting positions still fit.
             if (match.type == 1 && numReplace)
                 digitRuns.push_back(match);
             else
                 output.replace(static_cast<size_t>(match.start), static_cast<size_t>(match.len),
                                static_cast<size_t>(match.len), replaceChar);
             return true;
         });
    if (digitRuns.empty())
        return Utf16::ToUtf8(output);
    // The list holds digit runs only, so the absent word text plays no part here.
    return Utf16::ToUtf8(replaceString(output, digitRuns, std::nullopt, numReplace));
}

std::string WordFilterUtility::FilterWordsWithStr(std::optional<std::string_view> sourceText,
                                                  std::optional<std::string_view> replaceStr,
                                                  int32_t filterNum,
                                                  std::optional<std::string_view> numReplace)
{
    if (!sourceText || sourceText->empty())
        return {};
    const std::u16string text = Utf16::FromUtf8(*sourceText);
    const std::u16string dbc = ToDBC(text);
    std::vector<RNode> matches;
    // Scanning finishes before anything is replaced, because both texts can change the length.
    Scan(dbc, filterNum,
         [&matches](const RNode& match)
         {
             matches.push_back(match);
             return true;
         });
    // With digit matching on, digit runs take the word text when no text of their own is given.
    const std::optional<std::string_view> digitText = filterNum >= 1 && !numReplace ? replaceStr : numReplace;
    return Utf16::ToUtf8(replaceString(text, matches, replaceStr, digitText));
}

std::string WordFilterUtility::gb2312_utf8(std::string_view text)
{
    const TextEncoding& gb2312 = TextEncoding::GB2312();
    // The bytes are decoded by the same encoding that produced them; the word tree is not
    // involved.
    return gb2312.GetString(gb2312.GetBytes(text));
}

} // namespace CorvaGame
