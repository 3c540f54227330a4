#pragma once
// The face of a feature manager in the logic data registry.

#include <string>
#include <vector>

#include "framework/message/MessageParams.h"

namespace CorvaGame
{

class IBaseDataManager
{
public:
    virtual ~IBaseDataManager() = default;
    virtual const std::string& LogicScript() const = 0;
    virtual void SetLogicScript(const std::string& script) = 0;
    virtual void Clear() = 0;
    virtual void Initialization() = 0;
    // "<LogicScript>.<name>" in the scripts; skipped while LogicScript is empty.
    virtual void CallFunction(const std::string& name) = 0;
    virtual void CallFunctionForParameter(const std::string& name,
                                          const std::vector<CorvaFramework::Boxed>& pars) = 0;
};

} // namespace CorvaGame
