/*
 * Copies each result into storage that grows when needed but never shrinks, and tracks the
 * result's length apart from the capacity.
 */
#include "framework/native/NativeByteArray.h"

#include <cstring>

namespace CorvaFramework
{

void NativeByteArray::Assign(std::span<const uint8_t> bytes)
{
    if (m_storage.size() < bytes.size())
    {
        m_storage.assign(bytes.begin(), bytes.end());
    }
    else if (!bytes.empty())
    {
        std::memcpy(m_storage.data(), bytes.data(), bytes.size());
    }
    m_length = bytes.size();
}

} // namespace CorvaFramework
