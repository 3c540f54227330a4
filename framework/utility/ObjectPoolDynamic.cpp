/*
 * Gives the ObjectPoolDynamic templates one shared, non-template function that throws their type
 * error.
 */
#include "framework/utility/ObjectPoolDynamic.h"

#include <stdexcept>

namespace CorvaFramework::PoolStore
{

void ThrowDynamicTypeError()
{
    throw std::logic_error("Internal error. ObjectPoolDynamic type error!");
}

} // namespace CorvaFramework::PoolStore
