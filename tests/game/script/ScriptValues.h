#pragma once
// Script values checked one by one: a case lists each Lua expression beside the text it should give, one
// chunk runs the case's statements and returns every expression's text, and a value that differs is
// named by its expression rather than lost in one long line.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

namespace CorvaTest
{

struct ScriptValue
{
    std::string expression; // Lua, evaluated after the case's statements, left to right
    std::string expected;   // its tostring
};

// `statements`, then one return of the expressions' texts, joined by the unit separator (which no
// expected text holds).
inline std::string ValuesChunk(const std::string& statements, const std::vector<ScriptValue>& values)
{
    std::string chunk = statements + R"lua(
local function texts(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  return table.concat(parts, "\31")
end
return texts()lua";
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        chunk += (i == 0 ? "" : ",\n  ") + values[i].expression;
    }
    return chunk + ")";
}

// Compares what ValuesChunk's chunk returned with the values, each by its expression.
inline void ExpectValues(const std::optional<std::string>& returned, const std::vector<ScriptValue>& values,
                         std::source_location where = std::source_location::current())
{
    const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "script values");
    ASSERT_TRUE(returned.has_value());
    std::vector<std::string> texts;
    std::size_t start = 0;
    for (std::size_t end; (end = returned->find('\x1f', start)) != std::string::npos; start = end + 1)
    {
        texts.push_back(returned->substr(start, end - start));
    }
    texts.push_back(returned->substr(start));
    // A script error comes back as one text.
    ASSERT_EQ(texts.size(), values.size()) << *returned;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        EXPECT_EQ(texts[i], values[i].expected) << "value " << i + 1 << ": " << values[i].expression;
    }
}

} // namespace CorvaTest
