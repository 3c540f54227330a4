#include "framework/base/ClassState.h"

#include <mutex>
#include <vector>

namespace CorvaFramework
{

namespace
{
struct Resets
{
    std::mutex lock;
    std::vector<std::function<void()>> functions;
};
// Never destroyed: a singleton first made by a destructor at exit still registers.
Resets& All()
{
    static Resets& resets = *new Resets;
    return resets;
}
} // namespace

void ClassState::Register(std::function<void()> reset)
{
    std::lock_guard<std::mutex> guard(All().lock);
    All().functions.push_back(std::move(reset));
}

void ClassState::ResetAll()
{
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> guard(All().lock);
        functions = All().functions;
    }
    for (auto& reset : functions)
    {
        reset();
    }
}

} // namespace CorvaFramework
