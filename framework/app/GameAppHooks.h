#pragma once
// What the application object tells the game about its frame routine. Main thread.

#include <exception>
#include <functional>
#include <string>

namespace CorvaFramework
{

struct GameAppHooks
{
    // An exception that escaped a frame's update and ended the frame routine, after its error line:
    // the exception, its text (type and message) and where it was caught. The problem reporter files a
    // crash report for it.
    std::function<void(const std::exception_ptr& failure, const std::string& text, const std::string& where)>
        UnhandledException;

    // The installed hooks; each test case starts with empty ones.
    static GameAppHooks& Current();
};

} // namespace CorvaFramework
