#pragma once

#include "framework/utility/ManualPaceTimer.h"
#include "framework/utility/PaceTimer.h"
#include "framework/utility/Pair.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace CorvaTest
{

// What listeners of change-detecting values were told, in order: "label(arg,arg,...)" entries.
struct ChangeJournal
{
    std::vector<std::string> entries;

    template <class... Args> void Add(const std::string& label, const Args&... args)
    {
        std::ostringstream entry;
        entry << label << '(';
        int i = 0;
        ((entry << (i++ ? "," : "") << Text(args)), ...);
        entry << ')';
        entries.push_back(entry.str());
    }
    // Everything since the last Take, joined by spaces.
    std::string Take()
    {
        std::string text;
        for (const auto& entry : entries)
        {
            text.append(text.empty() ? "" : " ").append(entry);
        }
        entries.clear();
        return text;
    }

private:
    template <class T> static std::string Text(const T& value)
    {
        if constexpr (requires { value.ToString(); })
        {
            return value.ToString();
        }
        else if constexpr (requires { value->ToString(); })
        {
            return value ? value->ToString() : "none";
        }
        else if constexpr (std::is_enum_v<T>)
        {
            return std::to_string(static_cast<long long>(value));
        }
        else if constexpr (std::is_same_v<T, std::string>)
        {
            return value;
        }
        else
        {
            std::ostringstream text;
            text << value;
            return text.str();
        }
    }
};

// A listener that writes every call into a shared journal under its label.
template <class... Args> struct JournalListener
{
    ChangeJournal& journal;
    std::string label;

    void OnChanged(Args... args) { journal.Add(label, args...); }
};

// One row of a scripted scenario: what is done, and what the listeners must have been told by then.
struct ChangeStep
{
    const char* what;
    std::function<void()> action;
    const char* expected;
};

inline void RunSteps(ChangeJournal& journal, const std::vector<ChangeStep>& steps)
{
    for (const auto& step : steps)
    {
        step.action();
        EXPECT_EQ(journal.Take(), step.expected) << step.what;
    }
}

// Each test paces through its own manual timer, installed as the current one.
class PacedTest : public ::testing::Test
{
protected:
    void SetUp() override { CorvaFramework::PaceTimer::Install(&timer); }
    void TearDown() override { CorvaFramework::PaceTimer::Install(nullptr); }

    CorvaFramework::ManualPaceTimer timer;
    ChangeJournal journal;
};

} // namespace CorvaTest
