/*
 * Runs short Lua snippets in a new state for each test and compares what they give as text, to pin
 * which modules a script can require and how those modules behave. The fixture turns an
 * expression's value, or the error a chunk raises, into a string, so that most checks are a
 * snippet next to its expected text. The cjson and socket modules can be required only after the
 * state has opened them, so their tests check the refusal first and open the module afterwards.
 * The profiler test relies on the line numbers inside its own script.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/lua/LuaTestState.h"

using namespace Platform::Lua;

namespace
{

class LuaModulesTest : public ::testing::Test
{
protected:
    std::string Text(const std::string& expression)
    {
        return test.Eval<std::string>(expression).value_or("<none>");
    }
    std::string ErrorOf(const std::string& chunk)
    {
        return Text("select(2, pcall(function() " + chunk + " end))");
    }

    Testing::TestState test;
};

TEST_F(LuaModulesTest, DistributionModulesAreRequiredWithoutTheFileSystem)
{
    EXPECT_EQ(Text("tostring(require('lpeg').match(require('lpeg').C(require('lpeg').R('az')^1), 'abc1'))"),
              "abc");
    // cjson only once opened.
    EXPECT_NE(ErrorOf("require('cjson')").find("no script 'cjson' in the script cache"), std::string::npos)
        << ErrorOf("require('cjson')");
    EXPECT_NE(ErrorOf("require('cjson.safe')"), "<none>");
    // Must come after the two refusals above, since opening cjson makes both names available for
    // the rest of this state's life.
    test.state->OpenCJson();
    EXPECT_EQ(Text("require('cjson').encode({ 1, 2, 'x' })"), "[1,2,\"x\"]");
    EXPECT_EQ(Text("tostring(require('cjson').decode('{\"a\":{\"b\":[true]}}').a.b[1])"), "true");
    // cjson.safe answers nil for broken text, where plain cjson raises an error, as the next check
    // expects.
    EXPECT_EQ(Text("tostring(require('cjson.safe').decode('{broken'))"), "nil");
    EXPECT_NE(ErrorOf("require('cjson').decode('{broken')"), "<none>");
}

TEST_F(LuaModulesTest, LuaSocketIsRequiredOnlyOnceOpened)
{
    // The message names 'core' and not 'socket.core': the cache is searched by the last part of a
    // dotted name.
    EXPECT_NE(ErrorOf("require('socket.core')").find("no script 'core' in the script cache"),
              std::string::npos);
    EXPECT_NE(ErrorOf("require('mime.core')"), "<none>");
    test.state->OpenSockets();
    EXPECT_EQ(Text("type(require('socket.core').gettime())"), "number");
    EXPECT_EQ(Text("require('mime.core').b64('hi')"), "aGk=");
}

TEST_F(LuaModulesTest, StructPacksAndUnpacksTheUsualFormats)
{
    // unpack gives the values and then the position after the last byte read. '>h' on bytes 255
    // 254 is 0xFFFE, so -2, and reading goes on at 3. In 'Bc0' the byte 2 is used up as the length
    // of the text, which leaves "hi" and 4. '!4bi4d' pads b to 4 and aligns d to at most 4, so its
    // size is 4 + 4 + 8 = 16, while '>bxhl' has no padding and counts 1 + 1 + 2 + 8.
    const std::pair<const char*, const char*> cases[] = {
        {"struct.pack('>I2', 258):byte(1, -1)", "1"},
        {"table.concat({ struct.pack('<I2i4', 258, -2):byte(1, -1) }, ' ')", "2 1 254 255 255 255"},
        {"table.concat({ struct.unpack('>h', '\\255\\254') }, ' ')", "-2 3"},
        {"table.concat({ struct.unpack('<BHI3', '\\1\\2\\0\\3\\0\\0') }, ' ')", "1 2 3 7"},
        {"table.concat({ struct.unpack('s', struct.pack('s', 'abc')) }, ' ')", "abc 5"},
        {"table.concat({ struct.unpack('c3', 'xyzw') }, ' ')", "xyz 4"},
        {"table.concat({ struct.unpack('Bc0', '\\2hiX') }, ' ')", "hi 4"},
        {"table.concat({ struct.unpack('>d', struct.pack('>d', 2.5)) }, ' ')", "2.5 9"},
        {"table.concat({ struct.unpack('<f', struct.pack('<f', 0.5)) }, ' ')", "0.5 5"},
        {"table.concat({ struct.unpack('I2', '\\0\\0\\5\\0', 3) }, ' ')", "5 5"},
        {"tostring(struct.size('!4bi4d'))", "16"},
        {"tostring(#struct.pack('!4bi4', 1, 2))", "8"},
        {"tostring(struct.size('>bxhl'))", "12"},
    };
    ASSERT_TRUE(test.Run("struct = require('struct')"));
    for (const auto& [expression, text] : cases)
        EXPECT_EQ(Text("tostring((function() return " + std::string(expression) + " end)())"), text)
            << expression;
    // Concatenations above keep only the first value of byte(); check a whole record too.
    EXPECT_EQ(Text("table.concat({ struct.pack('>I2', 258):byte(1, -1) }, ' ')"), "1 2");
}

TEST_F(LuaModulesTest, StructRejectsShortDataAndBadFormats)
{
    ASSERT_TRUE(test.Run("struct = require('struct')"));
    // Each row breaks one rule. '\200' before c0 promises 200 bytes where two follow, a lone c0
    // has no number before it to take its length from, and 's' needs a closing zero when read and
    // no inner zero when packed.
    const std::pair<const char*, const char*> cases[] = {
        {"struct.unpack('I4', 'abc')", "data string too short"},
        {"struct.unpack('c9', 'abc')", "data string too short"},
        {"struct.unpack('Bc0', '\\200ab')", "data string too short"},
        {"struct.unpack('s', 'no zero')", "unfinished string"},
        {"struct.unpack('c0', 'ab')", "needs a previous size"},
        {"struct.unpack('I2', 'ab', 9)", "offset out of the data"},
        {"struct.unpack('i9', string.rep('a', 9))", "out of the limits"},
        {"struct.pack('c99999999999', 'a')", "count too large"},
        {"struct.pack('c5', 'abc')", "string too short"},
        {"struct.pack('!3i', 1)", "power of two"},
        {"struct.pack('q', 1)", "invalid format option 'q'"},
        {"struct.size('s')", "no fixed size"},
        {"struct.pack('s', 'a\\0b')", "contains zeros"},
    };
    for (const auto& [chunk, error] : cases)
        EXPECT_NE(ErrorOf(chunk).find(error), std::string::npos) << chunk << " -> " << ErrorOf(chunk);
}

TEST_F(LuaModulesTest, PbAnswersAClearError)
{
    // Requiring pb succeeds, so a script that loads it at the top still runs; the error comes with
    // the first decode.
    EXPECT_EQ(Text("type(require('pb'))"), "table");
    EXPECT_NE(
        ErrorOf("require('pb').decode('msg', '')").find("pb.decode: protocol buffers are not available"),
        std::string::npos);
}

} // namespace

namespace
{

TEST_F(LuaModulesTest, TheProfilerCountsCallsOnlyWhileStarted)
{
    ASSERT_TRUE(test.Run(R"lua(
function Work() return 1 end
local function helper() local one = Work() return one end
Work()
local profiler = require('profiler')
profiler:start()
for i = 1, 3 do helper() end
profiler.stop()
Work()
REPORT = profiler:report()
KEYS = {} for k, v in pairs(REPORT) do KEYS[#KEYS + 1] = k .. "=" .. v end table.sort(KEYS) KEYS = table.concat(KEYS, ";")
)lua"));
    // Each counted function once, by name and where it was defined; the call that stops is the last.
    EXPECT_EQ(Text("KEYS"), "Work test:2=3;helper test:3=3;stop [C]:-1=1");
    ASSERT_TRUE(test.Run("require('profiler').start()"));
    ASSERT_TRUE(test.Run("require('profiler').stop()"));
    EXPECT_EQ(Text("tostring(require('profiler').report()['Work test:2'])"), "nil") << "start clears";
}

} // namespace
