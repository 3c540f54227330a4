#pragma once
// The completeness rule shared by the routing descriptions' tests: a landed row has every handler
// installed; a pending row (a manager still to land) misses at least one, and only its landed managers'
// handlers are in.

#include <cstdint>
#include <string>
#include <string_view>

#include "game/net/GameServerRouting.h"

#include <gtest/gtest.h>

namespace CorvaTest
{

template <class IsInstalled>
void ExpectInstalledUnlessPending(const CorvaGame::GameServerRoute& route, IsInstalled isInstalled)
{
    std::size_t installed = 0;
    for (const std::string_view slot : route.Slots())
    {
        const bool in = isInstalled(route.id, slot);
        installed += in ? 1 : 0;
        EXPECT_TRUE(in || route.IsPending())
            << route.id << " " << route.message << " " << slot << ": landed but not installed";
    }
    if (route.IsPending() && !route.Slots().empty())
    {
        EXPECT_LT(installed, route.Slots().size())
            << route.id << " " << route.message << ": every handler installed, so its pending mark goes";
    }
}

} // namespace CorvaTest
