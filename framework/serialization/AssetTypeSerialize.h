#pragma once

// The asset kinds by member name in the attribute "value", on the stream and as text; any other text
// reads as Unknown. The keyed byte form holds the number (4 little-endian bytes), kept as it is.

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class AssetTypeSerialize final : public IDataSerialize
{
public:
    explicit AssetTypeSerialize(const Platform::Runtime::TypeInfo& enumType) : m_Type(enumType) {}

    CORVA_DATA_SERIALIZE_OPERATIONS

private:
    int64_t ValueOf(const Boxed& data) const;
    std::string NameOf(const Boxed& data) const;
    Boxed FromName(std::string_view text) const;

    const Platform::Runtime::TypeInfo& m_Type;
};

} // namespace CorvaFramework
