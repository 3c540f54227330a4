/*
 * Sizes fresh buffers by rounding up: 17 bytes gives 32, zero gives 16.
 */
#include "framework/net/BodyBufferPool.h"

#include <bit>

namespace CorvaFramework
{

std::vector<uint8_t> BodyBufferPool::NewBuffer(size_t size)
{
    return std::vector<uint8_t>(std::bit_ceil(size < MinBufferSize ? MinBufferSize : size));
}

} // namespace CorvaFramework
