#pragma once
// The common end of a table package: its unpacked files are registered with the orchestrator as
// changed tables, HasDBUpdate is set, and the configuration manager converts them on its reader
// thread into the live configuration (the area's with `extra`).

#include <string>

#include "framework/config/ConfigFileManager.h"

namespace CorvaGame
{

// Main thread. False when no configuration manager runs: nothing is transferred and `progress` is not
// called.
bool StartUpdateTableTransfer(const std::string& target, const std::string& saveDir, bool extra,
                              CorvaFramework::TranslationProgress progress);

} // namespace CorvaGame
