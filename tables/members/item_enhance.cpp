/*
 * Picks an attribute's raise for a level out of ten separate columns, through a table of pointers
 * built on each call.
 */
#include "tables/items.h"

#include <array>

namespace
{

constexpr int32_t kLevels = 10;

template <class Raises> int32_t RaiseAt(const Raises& raises, int32_t level)
{
    // Levels count from 1 and the array from 0: level 1 reads index 0, level 10 index 9; 0 and 11
    // give 0.
    return level >= 1 && level <= kLevels ? *raises[static_cast<size_t>(level - 1)] : 0;
}

} // namespace

int32_t item_enhance::GetAttr1(int32_t level) const
{
    const std::array<const int32_t*, kLevels> raises = {&Att1Up1, &Att1Up2, &Att1Up3, &Att1Up4, &Att1Up5,
                                                        &Att1Up6, &Att1Up7, &Att1Up8, &Att1Up9, &Att1Up10};
    return RaiseAt(raises, level);
}

int32_t item_enhance::GetAttr2(int32_t level) const
{
    const std::array<const int32_t*, kLevels> raises = {&Att2Up1, &Att2Up2, &Att2Up3, &Att2Up4, &Att2Up5,
                                                        &Att2Up6, &Att2Up7, &Att2Up8, &Att2Up9, &Att2Up10};
    return RaiseAt(raises, level);
}
