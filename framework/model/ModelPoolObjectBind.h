#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

namespace CorvaFramework
{

// A guard on a pooled object: while `Data` is set, the object is the pool's alone, so its destruction
// by anyone else is reported. The pool sets it while the object lies idle and empties it before it
// hands the object out or releases it.
class ModelPoolObjectBind : public Platform::Engine::Behaviour
{
public:
    std::string Data;

protected:
    void OnDestroy() override;
};

} // namespace CorvaFramework
