/*
 * Counts references and runs the Destroy hook on the step from 1 to 0, so a further Release to -1
 * does not run it again.
 */
#include "framework/resource/RefObject.h"

namespace CorvaFramework
{

void RefObject::AddRef()
{
    ++m_RefCount;
    m_IsInvalid = false;
}

void RefObject::Release()
{
    const bool last = m_RefCount == 1;
    --m_RefCount;
    if (last)
    {
        Destroy();
        m_IsInvalid = true;
    }
}

} // namespace CorvaFramework
