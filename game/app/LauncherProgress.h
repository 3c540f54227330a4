#pragma once
// The launcher's way through the start-up, told to one listener as it goes: the splash, each launcher
// state as it is entered (by its id's name), the framework and the client once created, and the
// client's start. The client program prints them; tests read them. Main thread.

#include <functional>
#include <string>

namespace CorvaGame
{

class LauncherProgress
{
public:
    using Listener = std::function<void(const std::string& step)>;

    static constexpr const char* Splash = "Splash";
    static constexpr const char* FrameworkCreated = "FrameworkCreated";
    static constexpr const char* ClientCreated = "ClientCreated";
    static constexpr const char* ClientStart = "Client.Start";

    // Replaces the listener; none stops the reports. Reset with the class-wide state.
    static void SetListener(Listener listener);
    static void Report(const std::string& step);

    LauncherProgress() = delete;
};

} // namespace CorvaGame
