/*
 * Restocks the receive thread's spares in batches and finds or makes a buffer when the in-line
 * Alloc finds no fit.
 */
#include "framework/net/RecvSlab.h"

namespace CorvaFramework
{

void RecvSlab::Refill()
{
    if (m_SkipRefills > 0)
    {
        --m_SkipRefills;
        return;
    }
    m_Pool.TakeSpares(kRefill, m_Packages, m_Buffers);
    if (m_Packages.empty() && m_Buffers.empty())
    {
        m_SkipRefills = kRefill;
    }
}

std::vector<uint8_t> RecvSlab::AllocOther(size_t size)
{
    if (m_Packages.empty() && m_Buffers.empty())
    {
        Refill();
        if (!m_Packages.empty() && m_Packages.back()->body.size() >= size)
        {
            std::vector<uint8_t> kept;
            // Only the body is taken; the package stays in stock, bodiless, for the next Lend or
            // LendInPlace.
            kept.swap(m_Packages.back()->body);
            return kept;
        }
    }
    if (!m_Buffers.empty())
    {
        std::vector<uint8_t> last = std::move(m_Buffers.back());
        m_Buffers.pop_back();
        // Already popped, so a short one is freed here.
        if (last.size() >= size)
        {
            return last;
        }
    }
    return ProtocolPackagePool::NewBody(size);
}

} // namespace CorvaFramework
