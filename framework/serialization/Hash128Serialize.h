#pragma once

// 128-bit hashes: every form holds the hash's own text (32 hexadecimal digits); a missing or
// malformed text reads as the zero hash.

#include "framework/serialization/TextValueSerialize.h"

namespace CorvaFramework
{

class Hash128Serialize final : public TextValueSerialize
{
protected:
    std::string TextOf(const Boxed& data) const override;
    Boxed FromText(std::string_view text) const override;
};

} // namespace CorvaFramework
