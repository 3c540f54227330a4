#pragma once
// The one place a bout's fight script becomes command trees: the decoder installed here gets the
// script's bytes and returns the trees to play, in play order (each a pooled action control, parsed and
// ready to start). It logs its own decode errors and returns what it decoded before them; an error
// that escapes it is logged by the session and the bout then plays nothing. Without a decoder no script
// gives a tree, so every bout ends at once. Class-wide; reset with the class-wide state.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "game/fight/ActionPooled.h"

namespace CorvaGame
{

class ActionsControl;

using FightTrees = std::vector<Pooled<ActionsControl>>;

class FightBoutScript
{
public:
    using Decoder = std::function<FightTrees(std::span<const uint8_t> script)>;

    static void SetDecoder(Decoder decoder);
    // The installed decoder, so a caller can wrap it; empty when none is.
    static Decoder GetDecoder();
    static FightTrees Decode(std::span<const uint8_t> script);

    FightBoutScript() = delete;
};

} // namespace CorvaGame
