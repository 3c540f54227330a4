/*
 * Sends packages whose handler fails through a dispatch guard and checks the one console line each
 * failure leaves. A recording module registered with the shared router throws for protocols 7 and
 * 8, the guard turns both throws into a false result, and a console callback collects the logged
 * lines. A named wrapper function around the call serves as a marker: counting its name in a line
 * counts the stack traces there.
 */
#include "framework/net/DispatchGuard.h"
#include "framework/log/CDebug.h"
#include "framework/net/ProtocolRouter.h"
#include "tests/framework/net/NetModuleFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace CorvaTest
{
// A frame with an exported name, so that each stack trace of the line shows it once.
[[gnu::noinline]] bool DispatchFromANamedFrame(CorvaFramework::DispatchGuard& guard,
                                               CorvaFramework::ProtocolPackage& package)
{
    const bool handled = guard.Dispatch(package, package.moudleid, package.protocolid);
    // Work after the call keeps it from becoming a tail call, which would drop this frame from the
    // stack before the handler runs.
    asm volatile("" ::: "memory");
    return handled;
}
} // namespace CorvaTest

namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::LogKind;
using NetModuleTest::RecordingModule;

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // The search resumes behind each match, so matches never overlap. The part must not be empty,
    // or the same position would be found forever.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    {
        ++count;
    }
    return count;
}

// The error line of a package that failed carries the error line's own stack trace, and no second one in
// its text.
TEST(DispatchGuardTest, AThrowingHandlersLineHasOneStackTraceAndAMalformedBodysNone)
{
    CDebug::ResetForTests();
    std::vector<std::pair<LogKind, std::string>> console;
    CDebug::SetConsole([&](LogKind kind, const std::string& line) { console.emplace_back(kind, line); });
    RecordingModule module(2);
    module.throws = {{7, RecordingModule::Throw::StdException}, {8, RecordingModule::Throw::Malformed}};
    CorvaFramework::ProtocolRouter::Instance().AddListener(&module);
    struct Case
    {
        uint16_t protocolid;
        const char* text;
        size_t stacks;
    };
    // Both texts end in the module and protocol ids, as in "--2,7". The first goes on with a blank
    // line and the start of a trace.
    const Case cases[] = {
        {7, ": std.runtime_error : handler failed --2,7\n\n  at ", 1},
        {8, ": CorvaFramework.WireReadError : body too short --2,8\n", 0},
    };
    CorvaFramework::DispatchGuard guard;
    for (const Case& c : cases)
    {
        // Emptied for each case, so that the size check below counts the lines of this package
        // alone.
        console.clear();
        CorvaFramework::ProtocolPackage package(2, c.protocolid);
        EXPECT_FALSE(CorvaTest::DispatchFromANamedFrame(guard, package));
        ASSERT_EQ(console.size(), 1u) << c.protocolid;
        const std::string& line = console[0].second;
        EXPECT_EQ(console[0].first, LogKind::Error);
        EXPECT_NE(line.find(c.text), std::string::npos) << line;
        EXPECT_EQ(Occurrences(line, "CorvaTest::DispatchFromANamedFrame("), c.stacks) << line;
    }
    // The router was given the address of a local module, so its instance is reset while that
    // module still exists.
    CorvaFramework::ProtocolRouter::ResetInstanceForTests();
    std::string pending;
    CDebug::Save(pending);
    CDebug::ResetForTests();
}

} // namespace
