/*
 * Hands construction and Copy to the shared change map, which here holds 32-bit values by
 * role_attr id.
 */
#include "framework/utility/DataChangeDetectionAttribute.h"

namespace CorvaGame
{

DataChangeDetectionAttribute::DataChangeDetectionAttribute(int maxPoolCount)
    : ChangeDetectionMap("DataChangeDetection_", maxPoolCount)
{
}

void DataChangeDetectionAttribute::Copy(const DataChangeDetectionAttribute& data)
{
    CopyFrom(data);
}

} // namespace CorvaGame
