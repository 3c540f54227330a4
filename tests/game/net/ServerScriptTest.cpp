// The loopback game server's script reader: what it refuses, with the line, and the shipped login
// script reading as written.

#include <stdexcept>
#include <string>

#include "tests/fixtures/gameserver/ServerScript.h"

#include <gtest/gtest.h>

namespace
{

using CorvaTest::ServerScript;

TEST(ServerScriptTest, AMalformedScriptIsRefusedNamingItsLine)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"  send 1:12", "line 1: an action outside a block"},
        {"on connect\n  sned 1:12", "line 2: unknown action"},
        {"on 1:x\n", "line 1: bad number \"x\""},
        {"on 70000:1\n", "line 1: bad number"},
        {"on connect\n  send 1-12 u8:1", "line 2: expected MODULE:PROTOCOL"},
        {"command a\n  run b", "line 2: no command \"b\""},
        {"on connect\n  send 1:1 str:\"open", "line 2: unclosed quote"},
        {"listen 1", "line 1: unknown statement"},
        {"# a comment\n\non connect\n  drop extra", "line 4: unknown action"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        try
        {
            ServerScript::Parse(c.text);
            ADD_FAILURE() << "accepted";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

TEST(ServerScriptTest, TheLoginScriptReadsWithItsValuesAndCommands)
{
    const auto script =
        ServerScript::Load(std::string(CORVA_SOURCE_DIR) + "/tests/fixtures/gameserver/login.script");
    EXPECT_EQ(script->Get("relogin_code"), "0");
    EXPECT_EQ(script->Get("randkey"), "hex:4B45592D31323334");
    EXPECT_TRUE(script->HasCommand("kick"));
    EXPECT_TRUE(script->HasCommand("drop"));
    EXPECT_FALSE(script->Run("kick")) << "no server attached";
    script->Set("relogin_code", "5");
    EXPECT_EQ(script->Get("relogin_code"), "5");
}

} // namespace
