/*
 * Turns position updates into whole vectors for the shared holder; the single-axis setters pick
 * their axis by member pointer and share one compare-and-store path.
 */
#include "framework/utility/DataChangeDetectionVector3.h"

namespace CorvaFramework
{

using Platform::Engine::Vector3;

DataChangeDetectionVector3::DataChangeDetectionVector3(int maxPoolCount)
    : ChangeDetectionHolder("DataChangeDetectionValue_", maxPoolCount)
{
}

void DataChangeDetectionVector3::SetXYZ(float x, float y, float z)
{
    Set(Vector3(x, y, z));
}

void DataChangeDetectionVector3::SetX(float x)
{
    SetComponent(&Vector3::x, x);
}

void DataChangeDetectionVector3::SetY(float y)
{
    SetComponent(&Vector3::y, y);
}

void DataChangeDetectionVector3::SetZ(float z)
{
    SetComponent(&Vector3::z, z);
}

void DataChangeDetectionVector3::SetComponent(float Vector3::*component, float value)
{
    if (!detail::SameValue(m_Data.*component, value))
    {
        // The other two components come from the held vector, so SetY(5) on (1, 2, 3) stores (1,
        // 5, 3).
        Vector3 next = m_Data;
        next.*component = value;
        Store(next);
    }
}

} // namespace CorvaFramework
