#pragma once
// A stand-by update-check service: it always reports that nothing differs.

#include <functional>

#include "framework/base/Singleton.h"

namespace CorvaFramework
{

class UpdateModule : public Singleton<UpdateModule>
{
public:
    enum class Pattern : int
    {
        Normal = 0,
        Immediate = 1,
    };

    // Keeps the callback and calls it at once with false (no differences).
    void CheckDifferenceList(std::function<void(bool)> callback);
    Pattern Mode() const { return m_Mode; }

private:
    Pattern m_Mode = Pattern::Normal;
    std::function<void(bool)> m_Call;
};

} // namespace CorvaFramework
