// The error facade over defined, undefined, negative, ERR_COUNT and out-of-range codes: names,
// descriptions (null versus empty), notify types, the failures of each form and the log lines.
#include "protocol/errors/Error.h"

#include "framework/log/CDebug.h"
#include "tests/fixtures/CDebugCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <latch>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace CorvaGame;
using CorvaFramework::LogArgs;
using CorvaTest::CDebugCapture;
using Lines = std::vector<std::string>;

namespace
{

// No notify type in the table is negative, so -1 cannot be mistaken for an expected result.
constexpr int kCastError = -1; // the integer notify-type form fails with the invalid cast

// The expected answers of all forms for one code. The forms differ most for a gap such as 100: its
// name is "100", the integer description is empty, the typed one is null, the typed notify type is
// 0, and the integer notify type throws.
struct Case
{
    int32_t code;
    bool defined;
    const char* name;      // CodeName
    const char* intDesc;   // GetErrorCodeDesc(int)
    bool outOfRange;       // every typed lookup fails; the columns below do not apply
    const char* typedDesc; // GetDesc(EErrCode); null for a slot without a row
    int typedNotify;       // GetNotifyType(EErrCode)
    int intNotify;         // GetErrorCodeNotifyType(int), or kCastError
    const char* line;      // the line of Printf(EErrCode)
};

// clang-format off
const Case kCases[] = {
    // Defined codes with rows.
    {0, true, "ERR_OK", "", false, "", 1, 1, "[ERR_ERR_OK] : "},
    {1, true, "ERR_SYSTEM", "系统错误", false, "系统错误", 1, 1, "[ERR_ERR_SYSTEM] : 系统错误"},
    {5, true, "ERR_DATABASEERR", "数据库异常，请稍后再试", false, "数据库异常，请稍后再试", 1, 1,
     "[ERR_ERR_DATABASEERR] : 数据库异常，请稍后再试"},
    {65, true, "ERR_IS_OFF_ACTIVE_MOVE", "自动移动已关闭", false, "自动移动已关闭", 5, 5,
     "[ERR_ERR_IS_OFF_ACTIVE_MOVE] : 自动移动已关闭"},
    {66, true, "ERR_EXCHANGE_CANCEL", "货币兑换取消", false, "货币兑换取消", 0, 0,
     "[ERR_ERR_EXCHANGE_CANCEL] : 货币兑换取消"},
    {1134, true, "ERR_SKILL_OVER_PRIME_LEVEL", "普通心法等级不能高于主心法等级", false,
     "普通心法等级不能高于主心法等级", 4, 4, "[ERR_ERR_SKILL_OVER_PRIME_LEVEL] : 普通心法等级不能高于主心法等级"},
    {3530, true, "ERR_GUILD_END", "", false, "", 1, 1, "[ERR_ERR_GUILD_END] : "},
    {22008, true, "ERR_QUEST_ACCEPT_LEVEL", "无法接取任务，%s的等级不满足", false, "无法接取任务，%s的等级不满足",
     5, 5, "[ERR_ERR_QUEST_ACCEPT_LEVEL] : 无法接取任务，%s的等级不满足"},
    {25603, true, "ERR_WELF_SIGN_SUPPLYMENT_REACH_MAX", "补签次数已达最大值", false, "补签次数已达最大值", 2, 2,
     "[ERR_ERR_WELF_SIGN_SUPPLYMENT_REACH_MAX] : 补签次数已达最大值"},
    {25808, true, "ERR_PVE_NO_TEAM", "需要组队才能参加挑战", false, "需要组队才能参加挑战", 5, 5,
     "[ERR_ERR_PVE_NO_TEAM] : 需要组队才能参加挑战"},
    // ERR_COUNT is defined but lies past the table: empty text, notify type 0.
    {25809, true, "ERR_COUNT", "", false, "", 0, 0, "[ERR_ERR_COUNT] : "},
    // Undefined codes inside the table: no row, so a null description.
    {67, false, "67", "", false, nullptr, 0, kCastError, "[ERR_67] : "},
    {100, false, "100", "", false, nullptr, 0, kCastError, "[ERR_100] : "},
    {999, false, "999", "", false, nullptr, 0, kCastError, "[ERR_999] : "},
    // Undefined codes past the table: the empty text.
    {25810, false, "25810", "", false, "", 0, kCastError, "[ERR_25810] : "},
    {30000, false, "30000", "", false, "", 0, kCastError, "[ERR_30000] : "},
    {INT32_MAX, false, "2147483647", "", false, "", 0, kCastError, "[ERR_2147483647] : "},
    // Negative codes lie before the table.
    {-1, false, "-1", "", true, nullptr, 0, kCastError, nullptr},
    {INT32_MIN, false, "-2147483648", "", true, nullptr, 0, kCastError, nullptr},
};
// clang-format on

std::optional<std::string> Desc(const char* text)
{
    // Keeps null and empty apart: null becomes an empty optional, "" an optional that holds an
    // empty string. A std::string must not be built from a null pointer, hence the test first.
    return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

// Takes a plain function pointer, which a lambda without captures converts to. An exception of
// another type is not caught here and fails the calling test.
void ExpectCastError(int32_t code, void (*call)(int32_t))
{
    try
    {
        call(code);
        ADD_FAILURE() << "no cast error for " << code;
    }
    catch (const ErrorCodeCastException& e)
    {
        EXPECT_STREQ(e.what(), "Undefined ErrorCode .");
        // The message has no number in it, so the code has to travel in the exception itself.
        EXPECT_EQ(e.ErrorCode(), code);
    }
}

} // namespace

TEST(ErrorCodes, EveryFormOverTheCaseTable)
{
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.code);
        const auto e = static_cast<EErrCode>(c.code);
        // A new capture for each case, so the lines expected below come from this code alone.
        CDebugCapture log;

        EXPECT_EQ(Error::IsErrorCodeDefined(c.code), c.defined);
        EXPECT_EQ(Error::CodeName(e), c.name);
        // The integer form has an empty text, not null, for undefined codes, and does not throw
        // for negative ones.
        EXPECT_EQ(Error::GetErrorCodeDesc(c.code), std::optional<std::string>(c.intDesc));
        if (c.defined)
        {
            EXPECT_EQ(Error::GetErrorCode(c.code), e);
        }
        else
        {
            ExpectCastError(c.code, [](int32_t code) { Error::GetErrorCode(code); });
        }
        if (c.intNotify == kCastError)
        {
            ExpectCastError(c.code, [](int32_t code) { Error::GetErrorCodeNotifyType(code); });
        }
        else
        {
            EXPECT_EQ(Error::GetErrorCodeNotifyType(c.code), static_cast<ErrNotifyType>(c.intNotify));
        }

        // Two equal integers compare as equal only if the code is defined; this also holds when
        // just one side is an integer. Two typed values are compared without that check.
        EXPECT_EQ(Error::ErrorCodeEquals(c.code, c.code), c.defined);
        EXPECT_EQ(Error::ErrorCodeEquals(c.code, e), c.defined);
        EXPECT_EQ(Error::ErrorCodeEquals(e, c.code), c.defined);
        EXPECT_TRUE(Error::ErrorCodeEquals(e, e));

        // Negative codes: the typed lookups have no slot to read and throw, so the remaining
        // columns are skipped.
        if (c.outOfRange)
        {
            EXPECT_THROW(Error::GetDesc(e), ErrCodeIndexOutOfRange);
            // Expected as the standard type here, so callers that catch std::out_of_range get this
            // failure too.
            EXPECT_THROW(Error::GetDesc(c.code), std::out_of_range);
            EXPECT_THROW(Error::GetErrorCodeDesc(e), ErrCodeIndexOutOfRange);
            EXPECT_THROW(Error::GetNotifyType(e), ErrCodeIndexOutOfRange);
            EXPECT_THROW(Error::GetNotifyType(c.code), ErrCodeIndexOutOfRange);
            EXPECT_THROW(Error::GetErrorNotifyTypeByCode(e), ErrCodeIndexOutOfRange);
            EXPECT_THROW(Error::Printf(e), ErrCodeIndexOutOfRange);
            // Throws although the caller brings a text, since the prefix still needs the code's
            // own description.
            EXPECT_THROW(Error::Printf(e, "{0}", {1}), ErrCodeIndexOutOfRange);
            EXPECT_THROW(Error::PrintfErrorCode(e), ErrCodeIndexOutOfRange);
            Error::PrintfErrorCode(c.code); // undefined: no lookup at all
            // Nothing was logged, so the failing calls throw before they write a line.
            EXPECT_EQ(log.Texts(), Lines{});
            continue;
        }

        const std::optional<std::string> typed = Desc(c.typedDesc);
        const auto notify = static_cast<ErrNotifyType>(c.typedNotify);
        EXPECT_EQ(Error::GetDesc(e), typed);
        // GetDesc with an integer follows the typed lookup, not GetErrorCodeDesc with an integer:
        // for 100 it gives null, where the other gives "".
        EXPECT_EQ(Error::GetDesc(c.code), typed);
        EXPECT_EQ(Error::GetErrorCodeDesc(e), typed);
        EXPECT_EQ(Error::GetNotifyType(e), notify);
        EXPECT_EQ(Error::GetNotifyType(c.code), notify);
        EXPECT_EQ(Error::GetErrorNotifyTypeByCode(e), notify);

        Error::PrintfErrorCode(c.code);
        // The integer form of PrintfErrorCode is silent for undefined codes. The exact list also
        // shows that the queries above logged nothing.
        EXPECT_EQ(log.Texts(), c.defined ? Lines{c.line} : Lines{});
        log.Clear();
        // These three print undefined codes as well, for example "[ERR_100] : ", so the log is
        // cleared first and three equal lines are expected.
        Error::PrintfErrorCode(e);
        Error::Printf(e);
        Error::Printf(c.code);
        EXPECT_EQ(log.Texts(), (Lines{c.line, c.line, c.line}));
    }
}

TEST(ErrorCodes, EqualityNeedsDefinedIntegers)
{
    EXPECT_TRUE(Error::ErrorCodeEquals(5, 5));
    EXPECT_FALSE(Error::ErrorCodeEquals(100, 100));
    EXPECT_TRUE(Error::ErrorCodeEquals(static_cast<EErrCode>(100), static_cast<EErrCode>(100)));
    EXPECT_FALSE(Error::ErrorCodeEquals(1, 2));
    EXPECT_FALSE(Error::ErrorCodeEquals(1, 100));
    EXPECT_TRUE(Error::ErrorCodeEquals(1, EErrCode::ERR_SYSTEM));
    EXPECT_FALSE(Error::ErrorCodeEquals(EErrCode::ERR_OK, 1));
    // The same value on both sides, yet false, because one side is an integer and 100 is not
    // defined. With both sides typed, as above, it is true.
    EXPECT_FALSE(Error::ErrorCodeEquals(100, static_cast<EErrCode>(100)));
    EXPECT_TRUE(Error::ErrorCodeEquals(25809, EErrCode::ERR_COUNT));
}

TEST(ErrorCodes, CallerTextIsFormattedBehindTheBracketedPrefix)
{
    CDebugCapture log;
    Error::Printf(EErrCode::ERR_SYSTEM, "role {0} failed", {42});
    // Doubled braces come out as single ones, so the line ends in "{done}".
    Error::PrintfErrorCode(1, "{0}/{1} {{done}}", {"a", 2.5});
    Error::PrintfErrorCode(EErrCode::ERR_OK, "enter {0}", {"ok"});
    // An undefined integer prints nothing, even with a caller's text, while the typed form of the
    // same code on the next line does. That is why seven calls leave six lines.
    Error::PrintfErrorCode(100, "never {0}", {1});
    Error::PrintfErrorCode(static_cast<EErrCode>(100), "typed {0}", {1});
    Error::PrintfErrorCode(25809, "count");
    // The table's placeholders stay unfilled; only the caller's text takes the arguments.
    Error::Printf(EErrCode::ERR_QUEST_ACCEPT_LEVEL, "{0}", {"x"});
    EXPECT_EQ(log.Texts(), (Lines{
                               "[ERR_ERR_SYSTEM : 系统错误] : role 42 failed",
                               "[ERR_ERR_SYSTEM : 系统错误] : a/2.5 {done}",
                               "[ERR_ERR_OK : ] : enter ok",
                               "[ERR_100 : ] : typed 1",
                               "[ERR_ERR_COUNT : ] : count",
                               "[ERR_ERR_QUEST_ACCEPT_LEVEL : 无法接取任务，%s的等级不满足] : x",
                           }));
}

TEST(ErrorCodes, LinesFollowTheLogLevelAndDecoration)
{
    CDebugCapture log;
    // These lines are ordinary log lines, not errors, so this level drops them although they
    // describe error codes.
    CorvaFramework::CDebug::LogLv = CorvaFramework::LogLevel::OnlyError;
    Error::PrintfErrorCode(1);
    Error::Printf(EErrCode::ERR_SYSTEM, "{0}", {1});
    EXPECT_EQ(log.Texts(), Lines{});

    CorvaFramework::CDebug::LogLv = CorvaFramework::LogLevel::All;
    // With this switched off the logger adds text of its own around the line, so the checks below
    // look for the line inside the text and make sure it is not the whole of it.
    CorvaFramework::CDebug::IsEditorUse = false;
    Error::PrintfErrorCode(0);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, CorvaFramework::LogKind::Log);
    EXPECT_NE(lines[0].text, "[ERR_ERR_OK] : ");
    EXPECT_NE(lines[0].text.find("[ERR_ERR_OK] : "), std::string::npos);
}

TEST(ErrorCodes, GenericFormsConvertToAThirtyTwoBitCode)
{
    CDebugCapture log;
    EXPECT_EQ(Error::GetDesc(int64_t{22008}), std::optional<std::string>("无法接取任务，%s的等级不满足"));
    EXPECT_EQ(Error::GetDesc(std::string("1")), std::optional<std::string>("系统错误"));
    EXPECT_EQ(Error::GetDesc(Platform::Runtime::Boxed(int16_t{66})),
              std::optional<std::string>("货币兑换取消"));
    EXPECT_EQ(Error::GetDesc(uint16_t{100}), std::nullopt);
    EXPECT_EQ(Error::GetNotifyType(uint16_t{1134}), ErrNotifyType::PROMPT_IN_PC_WAVE_IN_MOBILE);
    // The enumeration value is converted to its number 2 and used as an error code; the result is
    // the notify type of code 2, not the value passed in.
    EXPECT_EQ(Error::GetNotifyType(ErrNotifyType::ONLY_POPUP), ErrNotifyType::ONLY_PROMPT); // code 2
    EXPECT_EQ(Error::GetNotifyType(30000), ErrNotifyType::NO_PORMPT_NO_POPUP);
    EXPECT_EQ(Error::GetDesc(30000), std::optional<std::string>(""));
    EXPECT_EQ(Error::GetDesc(0.6), std::optional<std::string>("系统错误")); // rounded to 1
    EXPECT_THROW(Error::GetDesc(int64_t{1} << 40), Platform::Runtime::BoxedOverflowError);
    // 2147483648 is one above the largest int32. It has to be refused as an overflow; wrapped to a
    // negative code it would end in the index error instead.
    EXPECT_THROW(Error::GetNotifyType(uint32_t{0x80000000u}), Platform::Runtime::BoxedOverflowError);
    EXPECT_THROW(Error::GetDesc(std::string("abc")), Platform::Runtime::BoxedCastError);
    EXPECT_THROW(Error::Printf(int64_t{-3000000000}), Platform::Runtime::BoxedOverflowError);
    // -1 fits into 32 bits, so the conversion succeeds and the table lookup is what fails.
    EXPECT_THROW(Error::GetDesc(-1), ErrCodeIndexOutOfRange);

    Error::Printf(int64_t{25809}, "{0}", {7});
    Error::Printf(uint8_t{1});
    Error::Printf(100);
    // Three lines for the three calls above; the Printf that overflowed earlier wrote none.
    EXPECT_EQ(log.Texts(), (Lines{"[ERR_ERR_COUNT : ] : 7", "[ERR_ERR_SYSTEM] : 系统错误", "[ERR_100] : "}));
}

TEST(ErrorCodes, FirstUseFromSeveralThreadsBuildsOneTable)
{
    constexpr int kThreads = 4;
    // Each thread counts down and waits, so the four lookups start together instead of one after
    // another.
    std::latch start(kThreads);
    // Holds addresses, because equal texts would not show whether two tables were built. Sized in
    // advance, so each thread writes its own element and the vector does not grow under them.
    std::vector<const std::optional<std::string>*> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                start.arrive_and_wait();
                seen[static_cast<size_t>(i)] = &Error::GetDesc(EErrCode::ERR_SYSTEM);
            });
    }
    for (std::thread& t : threads)
    {
        // All threads must be joined before the results are read, and before the vector destroys
        // them.
        t.join();
    }
    for (const auto* desc : seen)
    {
        // The same address from each thread means that they all read the same table.
        EXPECT_EQ(desc, seen[0]);
    }
    EXPECT_EQ(*seen[0], std::optional<std::string>("系统错误"));
}
