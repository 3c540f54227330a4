#pragma once

// The asset kinds by member name in the attribute "value", on the stream and as text; any other text
// reads as Unknown. The keyed byte form holds the number (4 little-endian bytes), kept as it is.

#include "framework/serialization/TextValueSerialize.h"

namespace CorvaFramework
{

class AssetTypeSerialize final : public TextValueSerialize
{
public:
    explicit AssetTypeSerialize(const Platform::Runtime::TypeInfo& enumType) : m_Type(enumType) {}

    void ToBinaryEx(const Boxed& data, std::optional<std::vector<uint8_t>>& datas) const override;
    Boxed FromBinaryEx(const std::vector<uint8_t>* datas) const override;

protected:
    // The member name.
    std::string TextOf(const Boxed& data) const override;
    Boxed FromText(std::string_view text) const override;
    // A missing attribute fails.
    Boxed FromXmlText(const std::optional<std::string>& text) const override;

private:
    int64_t ValueOf(const Boxed& data) const;

    const Platform::Runtime::TypeInfo& m_Type;
};

} // namespace CorvaFramework
