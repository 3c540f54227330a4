#pragma once

// Pairs of two texts: the attributes "Key" and "Value", and elsewhere the text "Key,Value" (cut at
// every comma when read); a CString2 record in the keyed byte form. Both texts must be present to write.

#include "framework/serialization/TextValueSerialize.h"

namespace CorvaFramework
{

class PairStringSerialize final : public TextValueSerialize
{
public:
    void ToXml(const Boxed& data, pugi::xml_node xml) const override;
    Boxed FromXml(pugi::xml_node xml) const override;
    void ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const override;
    Boxed FromBinaryEx(const std::vector<uint8_t>* datas) const override;

protected:
    // "Key,Value".
    std::string TextOf(const Boxed& data) const override;
    Boxed FromText(std::string_view text) const override;
};

} // namespace CorvaFramework
