/*
 * Supplies the two text conversions for hashes, which must agree: what Hash128's ToString writes,
 * Hash128::Parse has to read back.
 */
#include "framework/serialization/Hash128Serialize.h"

#include "platform/engine/math/Hash128.h"

namespace CorvaFramework
{

using Platform::Engine::Hash128;
using Platform::Runtime::Boxed;

std::string Hash128Serialize::TextOf(const Boxed& data) const
{
    return data.Get<Hash128>().ToString();
}

Boxed Hash128Serialize::FromText(std::string_view text) const
{
    return Boxed::From(Hash128::Parse(text));
}

} // namespace CorvaFramework
