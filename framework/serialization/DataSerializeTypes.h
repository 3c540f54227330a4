#pragma once

// The registry entries of the values that the serialisation hub serves: the engine's value types,
// the framework's curve, the sprite record, the asset kinds, the pair of two texts, the wrapper
// records of the keyed byte form, the row interface and the common base of all enumerations.
// Engine types that another layer registered first are kept as they are.

#include "platform/runtime/TypeRegistry.h"

namespace CorvaFramework
{

class DataSerializeTypes
{
public:
    // Once per process; any thread.
    static void Register();
    // "System.Enum": the registry key of the serializer of any enumeration.
    static const Platform::Runtime::TypeInfo& AnyEnum();
};

} // namespace CorvaFramework
