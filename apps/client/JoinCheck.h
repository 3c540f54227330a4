#pragma once
// The joins between features that the production start-up fills: every slot of the class-wide hook
// and service structs (their `static X& Current()` structs), listed by tools/gen_joins.py from their
// headers. A slot is required unless a fallback is named beside it with its reason; a required slot
// still empty, or still holding the default a fresh struct gives it, is a forgotten join.

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace CorvaClient
{

struct JoinSlot
{
    const char* owner;
    const char* name;
    // The reason an empty slot is right; null for a required slot.
    const char* fallback;
    bool (*filled)();
    // Empties the slot (tests plant a forgotten join with it).
    void (*clear)();
};

// Every slot of every join struct, in header order.
const std::vector<JoinSlot>& JoinSlots();

// "Owner.Slot" of every required slot left empty.
std::vector<std::string> EmptyJoins();

// One error line per required slot left empty; the client goes on. Returns the slots named.
std::vector<std::string> ReportEmptyJoins();

// Filled: holds a callable other than the one a fresh struct holds.
template <class Signature>
bool Filled(const std::function<Signature>& slot, const std::function<Signature>& fresh)
{
    return static_cast<bool>(slot) && (!fresh || slot.target_type() != fresh.target_type());
}

} // namespace CorvaClient
