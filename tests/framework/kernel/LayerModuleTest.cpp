/*
 * Pins the arithmetic between layers and bit masks in both directions, and the border between
 * engine and user layers, with plain static calls that need no engine.
 */
#include "framework/kernel/LayerModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaFramework::eLayer;
using CorvaFramework::LayerModule;

TEST(LayerModuleTest, MaskToLayerAnswersOnlyExactSingleBitMasksUpToLayer30)
{
    struct Case
    {
        int32_t mask;
        eLayer layer;
    };
    // 32 is 1 << 5, so it gives UI, layer 5. 48 is 16 + 32, two bits, and falls back to Default,
    // as do 0 and -1. Bit 31 is a single bit but lies past the limit of 30. Default is also the
    // true answer for mask 1, so the result alone does not tell a match from a fallback.
    const std::vector<Case> cases = {
        {32, eLayer::UI},
        {1, eLayer::Default},
        {1 << 9, eLayer::Movie},
        {1 << 30, eLayer::RoleImage4},
        {48, eLayer::Default},
        {0, eLayer::Default},
        {static_cast<int32_t>(1u << 31), eLayer::Default},
        {-1, eLayer::Default},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(LayerModule::MaskToLayer(c.mask), c.layer) << "mask " << c.mask;
    }
    EXPECT_EQ(static_cast<int32_t>(LayerModule::MaskToLayer(1 << 3)), 3)
        << "a layer the client does not name";
}

TEST(LayerModuleTest, LayerToMaskShiftsByTheLayerModulo32AndJoinsLists)
{
    EXPECT_EQ(LayerModule::LayerToMask(eLayer::RoleImage4), 1073741824);
    EXPECT_EQ(LayerModule::LayerToMask(static_cast<eLayer>(31)), static_cast<int32_t>(0x80000000u));
    // 33 modulo 32 is 1, and 1 << 1 is 2.
    EXPECT_EQ(LayerModule::LayerToMask(static_cast<eLayer>(33)), 2);
    const std::vector<eLayer> defaultAndUi = {eLayer::Default, eLayer::UI};
    // The masks are joined by their bits: 1 for Default and 32 for UI make 33.
    EXPECT_EQ(LayerModule::LayerToMask(defaultAndUi), 33);
    EXPECT_EQ(LayerModule::LayerToMask(std::vector<eLayer>{}), 0);
    EXPECT_EQ(LayerModule::LayerToMask(eLayer::UI), LayerModule::UI_MASK);
    EXPECT_EQ(LayerModule::LayerToMask(eLayer::Default), LayerModule::DEFAULT_MASK);
}

TEST(LayerModuleTest, UserLayersStartAfterTheEngineLayers)
{
    EXPECT_TRUE(LayerModule::IsUserLayer(eLayer::Movie));
    EXPECT_FALSE(LayerModule::IsUserLayer(eLayer::UI));
    EXPECT_FALSE(LayerModule::IsUserLayer(static_cast<eLayer>(7)));
    EXPECT_TRUE(LayerModule::IsUserLayer(static_cast<eLayer>(8)));
}

} // namespace
} // namespace CorvaTest
