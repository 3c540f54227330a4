#include "framework/text/Utf16.h"
#include "framework/utility/WordFilterUtility.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using namespace CorvaGame;

constexpr size_t kWordCount = 10000;
constexpr size_t kTextBytes = 1 << 20;

std::string RandomChinese(std::mt19937& random, int count)
{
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
    static const std::vector<std::string> words = []
    {
        std::mt19937 random(2024);
        std::uniform_int_distribution<int> chineseLength(2, 4);
        std::uniform_int_distribution<int> latinLength(4, 8);
        std::vector<std::string> list;
        list.reserve(kWordCount);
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
        std::uniform_int_distribution<int> number(0, 99999999);
        const char* marks[] = {
            "", " ", ", ", "!", "? ", "\xEF\xBC\x8C", "\xE3\x80\x82"}; // full-width , and .
        std::string chat;
        chat.reserve(kTextBytes + 256);
        for (int line = 0; chat.size() < kTextBytes; ++line)
        {
            for (int part = 0; part < 8; ++part)
            {
                const int kind = piece(random);
                if (kind < 6)
                    chat += RandomChinese(random, length(random));
                else if (kind < 8)
                    chat += RandomLatin(random, length(random));
                else if (kind < 9)
                    chat += std::to_string(number(random));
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
    state.counters["masked"] = static_cast<double>(std::count(cleaned.begin(), cleaned.end(), '*'));
    WordFilterUtility::ClearWordNodes();
}
BENCHMARK(BM_WordFilter)->Unit(benchmark::kMillisecond);

// Finding every occurrence of each word in the same text, without normalising, skipping or masking.
void BM_WordFilter_Baseline(benchmark::State& state)
{
    const std::string_view text = ChatText();
    for (auto _ : state)
    {
        size_t found = 0;
        for (const std::string& word : Words())
            for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
                ++found;
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WordFilter_Baseline)->Unit(benchmark::kMillisecond);

} // namespace
