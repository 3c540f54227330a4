// The number a template behaviour's setting gives: read as the runtime reads a float, and refused when
// it cannot place a layout (beyond the largest magnitude either way, or not finite).
#include "platform/engine/TemplateSettingsBehaviour.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Platform::Engine::LargestTemplateNumber;
using Platform::Engine::ReadTemplateNumber;

TEST(TemplateNumberTest, ANumberBeyondTheLargestEitherWayOrNotFiniteIsRefused)
{
    const struct
    {
        const char* text;
        bool read;
        float value;
    } cases[] = {
        {"12.5", true, 12.5F},
        {"-7", true, -7.0F},
        {"100000", true, LargestTemplateNumber},
        {"-100000", true, -LargestTemplateNumber},
        {"100001", false, 0},
        {"-100001", false, 0},
        {"1e9", false, 0},
        {"-1e9", false, 0},
        {"-3.4e38", false, 0},
        {"Infinity", false, 0},
        {"-Infinity", false, 0},
        {"NaN", false, 0},
        {"", false, 0},
        {"wide", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        float value = 99.0F;
        EXPECT_EQ(ReadTemplateNumber(c.text, value), c.read);
        // A refused text leaves the value as it was.
        EXPECT_FLOAT_EQ(value, c.read ? c.value : 99.0F);
    }
}

} // namespace
