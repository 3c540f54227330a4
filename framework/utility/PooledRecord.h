#pragma once
// The create-and-clean face of a client record that lives in an ObjectPool. Record derives from
// PooledRecord<Record> and names its pool with a static Pool(); Create takes a record from that pool and
// Clean gives this one back. A record that resets on return builds its pool with ResettingPool, whose
// release action is the record's reset hook. No virtual call and nothing allocated per record.

#include <memory>

#include "framework/utility/ObjectPool.h"

namespace CorvaFramework
{

template <class Record> class PooledRecord : public std::enable_shared_from_this<Record>
{
public:
    // A record from the pool, as the pool hands it out.
    static std::shared_ptr<Record> Create() { return Record::Pool().New(); }
    // Back to the pool; the caller keeps no reference of its own.
    void Clean() { Record::Pool().Delete(this->shared_from_this()); }

    // A pool that keeps at most maxCount idle records and resets each one given back with the record's
    // static Reset(Record&), or with `ResetHook`.
    static ObjectPool<Record> ResettingPool(int maxCount)
    {
        return ObjectPool<Record>(
            nullptr, [](Record& record) { Record::Reset(record); }, maxCount);
    }
    template <void (*ResetHook)(Record&)> static ObjectPool<Record> ResettingPool(int maxCount)
    {
        return ObjectPool<Record>(
            nullptr, [](Record& record) { ResetHook(record); }, maxCount);
    }

protected:
    PooledRecord() = default;
};

} // namespace CorvaFramework
