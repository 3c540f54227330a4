#pragma once

#include <string>

#include "platform/engine/Behaviour.h"

namespace CorvaFramework
{

// A behaviour without state or code of its own: a host for frame routines and components.
class NoneBehaviour : public Platform::Engine::Behaviour
{
public:
    // A new hidden object (hide flags 53) that survives scene loads, carrying a NoneBehaviour.
    static NoneBehaviour* Create(const std::string& name);
};

} // namespace CorvaFramework
