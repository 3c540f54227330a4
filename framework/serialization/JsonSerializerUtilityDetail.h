#pragma once
// Shared by the JSON reader, the conversion and the writer; not part of the interface.

#include "platform/runtime/Boxed.h"

namespace CorvaFramework::JsonDetail
{

// PopulateObject with the nesting depth reached so far; `instance` may be null.
Platform::Runtime::Boxed Populate(const Platform::Runtime::TypeInfo& type,
                                  const Platform::Runtime::Boxed& value, Platform::Runtime::Boxed* instance,
                                  int depth);

} // namespace CorvaFramework::JsonDetail
