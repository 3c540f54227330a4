/*
 * Keeps one decoder in class-static storage and runs scripts through it. SetDecoder replaces it,
 * GetDecoder hands out a copy, and Decode calls a local copy, giving an empty tree list when no
 * decoder is set.
 */
#include "game/fight/FightBoutScript.h"

#include "framework/base/ClassStatic.h"
#include "game/fight/ActionsControl.h"

namespace CorvaGame
{
namespace
{

struct Installed
{
    FightBoutScript::Decoder decoder;
};

} // namespace

void FightBoutScript::SetDecoder(Decoder decoder)
{
    CorvaFramework::ClassStatic<Installed>().decoder = std::move(decoder);
}

FightBoutScript::Decoder FightBoutScript::GetDecoder()
{
    return CorvaFramework::ClassStatic<Installed>().decoder;
}

FightTrees FightBoutScript::Decode(std::span<const uint8_t> script)
{
    // A copy: the decoder may install another one.
    const Decoder decoder = CorvaFramework::ClassStatic<Installed>().decoder;
    return decoder ? decoder(script) : FightTrees{};
}

} // namespace CorvaGame
