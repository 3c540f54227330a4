/*
 * Describes the two message id enumerations to the process-wide type registry, pairing each value
 * with its name. The work sits in the initialiser of a function-local static, so the first call
 * does it and later calls find it done.
 */
#include "framework/kernel/MessageIdTypes.h"

#include <typeinfo>

#include "framework/message/MessageIds.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace CorvaFramework
{

void RegisterMessageIdTypes()
{
    using Platform::Runtime::DefineEnum;
    using Platform::Runtime::TypeRegistry;
    // One registration for every caller: start-up may run more than once in a process (tests).
    static const bool registered = []
    {
        TypeRegistry& registry = TypeRegistry::Instance();
        // Each enumeration is looked up by its C++ type first, so one that is already in the
        // registry is not defined a second time.
        if (registry.Find(typeid(FM)) == nullptr)
        {
            DefineEnum<FM>("CorvaFramework.FM")
                .Member("None", FM::None)
                .Member("Connected", FM::Connected)
                .Member("Disconnected", FM::Disconnected)
                .Member("NoNet", FM::NoNet)
                .Member("Fault", FM::Fault)
                .Member("Count", FM::Count)
                .Register();
        }
        if (registry.Find(typeid(UM)) == nullptr)
        {
            DefineEnum<UM>("CorvaFramework.UM")
                .Member("None", UM::None)
                .Member("OnElementCreateFinsh", UM::OnElementCreateFinsh)
                .Member("OnScriptRefresh", UM::OnScriptRefresh)
                .Member("OnEnhanceScrollViewSelectStateChange", UM::OnEnhanceScrollViewSelectStateChange)
                .Member("TipsClosed", UM::TipsClosed)
                .Member("OnCloseNpcDialogUI", UM::OnCloseNpcDialogUI)
                .Member("Count", UM::Count)
                .Register();
        }
        // The value only completes the static. Had a registration thrown, the static would stay
        // uninitialised and the next call would run the lambda again.
        return true;
    }();
    (void)registered;
}

} // namespace CorvaFramework
