#pragma once
// Prints on stdout the log lines that show the world arriving: the map entered ("EnterMap=..."), the
// scene manager's start of its load, each role the role manager adds or removes, and the window
// driver's notes of the own role's appearance and of the scene entered.
// Log lines come from any thread; each is printed whole.

#include <string>
#include <string_view>

#include "platform/engine/EngineLog.h"

namespace CorvaClient
{

class WorldLines
{
public:
    WorldLines();

    // The part of a log line from the first shown prefix on, or empty when it has none.
    static std::string_view ShownPart(std::string_view line);

private:
    Platform::Engine::LogSubscription m_Subscription;
};

} // namespace CorvaClient
