#pragma once

// Registered for the dictionary from 32-bit integer to weapon row, yet every operation converts one
// weapon row, forwarding to the row's own operations. A dictionary handed to it has no stored form
// and is refused with an error.

#include "framework/serialization/IDataSerialize.h"

namespace CorvaFramework
{

class IData;

class DictionaryExWeaponSerialize final : public IDataSerialize
{
public:
    explicit DictionaryExWeaponSerialize(const Platform::Runtime::TypeInfo& rowType) : m_Row(rowType) {}

    // Adds the hub's entry for the dictionary from Int32 to `rowType`; called by the weapon table at
    // start-up, before any table is read.
    static void Register(const Platform::Runtime::TypeInfo& rowType);

    CORVA_DATA_SERIALIZE_OPERATIONS

private:
    const IData& RowOf(const Boxed& data) const;
    Boxed NewRow() const;

    const Platform::Runtime::TypeInfo& m_Row;
};

} // namespace CorvaFramework
