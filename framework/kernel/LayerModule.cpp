#include "framework/kernel/LayerModule.h"

namespace CorvaFramework
{

int32_t LayerModule::LayerToMask(eLayer layer)
{
    // The shift count wraps at 32, as the runtime's shift does (negative layers included).
    const auto bit = static_cast<uint32_t>(static_cast<int32_t>(layer)) & 31u;
    return static_cast<int32_t>(1u << bit);
}

int32_t LayerModule::LayerToMask(std::span<const eLayer> layers)
{
    int32_t mask = 0;
    for (eLayer layer : layers)
    {
        mask |= LayerToMask(layer);
    }
    return mask;
}

eLayer LayerModule::MaskToLayer(int32_t mask)
{
    for (int32_t layer = 0; layer <= 30; ++layer)
    {
        if ((int32_t{1} << layer) == mask)
        {
            return static_cast<eLayer>(layer);
        }
    }
    return eLayer::Default;
}

} // namespace CorvaFramework
