/*
 * Hands construction and Copy to the shared change map, which here holds 64-bit values by
 * role_attr_ext id.
 */
#include "framework/utility/DataChangeDetectionAttributeEx.h"

namespace CorvaGame
{

DataChangeDetectionAttributeEx::DataChangeDetectionAttributeEx(int maxPoolCount)
    : ChangeDetectionMap("DataChangeDetection_", maxPoolCount)
{
}

void DataChangeDetectionAttributeEx::Copy(const DataChangeDetectionAttributeEx& data)
{
    CopyFrom(data);
}

} // namespace CorvaGame
