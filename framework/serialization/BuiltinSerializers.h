#pragma once

// The hub's built-in registry entries, in their order: every served type but the weapon rows'
// dictionary, whose row type the tables layer registers at start-up.

#include <memory>

#include "framework/serialization/IDataSerialize.h"
#include "platform/runtime/TypeRegistry.h"

namespace CorvaFramework
{

using AddSerializer = void (*)(const Platform::Runtime::TypeInfo& type,
                               std::unique_ptr<IDataSerialize> serialize);

void AddBuiltinSerializers(AddSerializer add);

} // namespace CorvaFramework
