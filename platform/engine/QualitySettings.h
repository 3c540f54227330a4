#pragma once

namespace Platform::Engine
{

// The current engine's quality level: an index into the build's table of LevelCount levels, the first
// one until set, afresh with every engine. Main thread; throws std::logic_error without an engine.
class QualitySettings
{
public:
    static constexpr int LevelCount = 6;

    static int GetQualityLevel();
    // A level outside the table is clamped into it. applyExpensiveChanges applies the level's costly
    // changes (anti-aliasing and the like) at once, which the engine counts.
    static void SetQualityLevel(int level, bool applyExpensiveChanges);
    // How many level changes applied their costly changes at once.
    static int ExpensiveChangeCount();

    QualitySettings() = delete;
};

} // namespace Platform::Engine
