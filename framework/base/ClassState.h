#pragma once
// Class-wide state (what the client keeps in statics) registers a reset here, so each test case and
// each engine starts from the state at class load.

#include <functional>

namespace CorvaFramework
{

class ClassState
{
public:
    static void Register(std::function<void()> reset);
    static void ResetAll();
};

} // namespace CorvaFramework
