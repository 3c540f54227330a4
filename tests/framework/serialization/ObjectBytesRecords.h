#pragma once
// The wrapper records of the keyed byte form as the object-bytes tests and fuzz target use them:
// the real records, registered by the serialisation hub's type registration.

#include <optional>
#include <string>

#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/DataSerializeTypes.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace ObjectBytesRecords
{

using CorvaFramework::CColor32;
using CorvaFramework::CKeyframe;
using CorvaFramework::CString2;
using CorvaFramework::CVector2;
using CorvaFramework::CVector3;
using CorvaFramework::CVector4;
using Text = std::optional<std::string>;

inline void Register()
{
    CorvaFramework::DataSerializeTypes::Register();
}

} // namespace ObjectBytesRecords
