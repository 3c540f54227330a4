#include "framework/text/Utf16.h"
#include "framework/utility/WordFilterUtility.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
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

// A single-pass multi-pattern matcher (Aho-Corasick over the UTF-8 bytes) of the same words.
class WordMatcher
{
public:
    explicit WordMatcher(const std::vector<std::string>& words)
    {
        m_Nodes.emplace_back();
        for (const std::string& word : words)
        {
            int32_t node = 0;
            for (const char c : word)
            {
                const auto byte = static_cast<uint8_t>(c);
                int32_t next = Child(node, byte);
                if (next < 0)
                {
                    next = static_cast<int32_t>(m_Nodes.size());
                    m_Nodes[static_cast<size_t>(node)].edges.push_back({byte, next});
                    m_Nodes.emplace_back();
                }
                node = next;
            }
            ++m_Nodes[static_cast<size_t>(node)].matches;
        }
        // Failure links in breadth-first order; the root's moves become a full table.
        std::vector<int32_t> queue;
        for (int b = 0; b < 256; ++b)
        {
            const int32_t child = Child(0, static_cast<uint8_t>(b));
            m_Root[static_cast<size_t>(b)] = child < 0 ? 0 : child;
            if (child > 0)
            {
                queue.push_back(child);
            }
        }
        for (size_t at = 0; at < queue.size(); ++at)
        {
            const Node& node = m_Nodes[static_cast<size_t>(queue[at])];
            for (const auto& [byte, child] : node.edges)
            {
                int32_t fail = node.fail;
                while (fail != 0 && Child(fail, byte) < 0)
                {
                    fail = m_Nodes[static_cast<size_t>(fail)].fail;
                }
                const int32_t to = fail == 0 ? m_Root[byte] : Child(fail, byte);
                Node& target = m_Nodes[static_cast<size_t>(child)];
                target.fail = to == child ? 0 : to;
                target.matches += m_Nodes[static_cast<size_t>(target.fail)].matches;
                queue.push_back(child);
            }
        }
    }

    // Every occurrence of every word, overlapping ones included.
    size_t Count(std::string_view text) const
    {
        size_t found = 0;
        int32_t node = 0;
        for (const char c : text)
        {
            const auto byte = static_cast<uint8_t>(c);
            int32_t next;
            while ((next = node == 0 ? m_Root[byte] : Child(node, byte)) < 0)
            {
                node = m_Nodes[static_cast<size_t>(node)].fail;
            }
            node = next;
            found += m_Nodes[static_cast<size_t>(node)].matches;
        }
        return found;
    }

private:
    struct Node
    {
        std::vector<std::pair<uint8_t, int32_t>> edges;
        int32_t fail = 0;
        uint32_t matches = 0;
    };

    int32_t Child(int32_t node, uint8_t byte) const
    {
        for (const auto& [b, child] : m_Nodes[static_cast<size_t>(node)].edges)
        {
            if (b == byte)
            {
                return child;
            }
        }
        return -1;
    }

    std::vector<Node> m_Nodes;
    std::array<int32_t, 256> m_Root{};
};

void BM_WordFilter_Baseline(benchmark::State& state)
{
    const std::string_view text = ChatText();
    const WordMatcher matcher(Words());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(matcher.Count(text));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WordFilter_Baseline)->Unit(benchmark::kMillisecond);

} // namespace
