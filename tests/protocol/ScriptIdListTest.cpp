// The id lists window scripts hand over: each part read as the runtime reads an unsigned 64-bit number.

#include "protocol/messages/ScriptIdList.h"
#include "tests/fixtures/IntegerTextCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using NetworkProtocol::ScriptIdList;

TEST(ScriptIdListTest, EachPartTakesTheRuntimesIntegerForms)
{
    for (const CorvaTest::IntegerTextCase& c : CorvaTest::IntegerTextCases())
    {
        const auto ids = ScriptIdList::ParseIds("7;" + c.text + ";9", ';');
        if (c.read)
        {
            ASSERT_TRUE(ids.has_value()) << '"' << c.text << '"';
            EXPECT_EQ(*ids, (std::vector<uint64_t>{7, static_cast<uint64_t>(c.value), 9})) << '"' << c.text << '"';
        }
        else if (c.text.find_first_not_of(" \t") == std::string::npos)
        {
            // An empty or blank part is skipped, not refused.
            EXPECT_EQ(ids, (std::vector<uint64_t>{7, 9}));
        }
        else
        {
            EXPECT_FALSE(ids.has_value()) << '"' << c.text << '"';
        }
    }
}

} // namespace
