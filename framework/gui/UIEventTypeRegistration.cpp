/*
 * Publishes the control events to the runtime type registry, pairing each enumerator's name with
 * its value. The work sits in the initialiser of a function-local static, so the first call does
 * it and later calls find it done.
 */
#include "framework/gui/UIEventTypeRegistration.h"

#include <typeinfo>

#include "framework/gui/UIEventType.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace CorvaFramework
{

void RegisterUIEventTypes()
{
    // One registration for every caller: start-up may run more than once in a process (tests).
    static const bool registered = []
    {
        // The static covers only repeated calls of this function; this test also skips the
        // definition when UCE is already in the registry by another route.
        if (Platform::Runtime::TypeRegistry::Instance().Find(typeid(UCE)) == nullptr)
        {
            // Names are spelled out by hand, so a new enumerator in UCE needs its own Member line
            // here to be found by name.
            Platform::Runtime::DefineEnum<UCE>("CorvaFramework.UCE")
                .Member("None", UCE::None)
                .Member("PointerEnter", UCE::PointerEnter)
                .Member("PointerExit", UCE::PointerExit)
                .Member("PointerDown", UCE::PointerDown)
                .Member("PointerUp", UCE::PointerUp)
                .Member("PointerClick", UCE::PointerClick)
                .Member("Drag", UCE::Drag)
                .Member("Drop", UCE::Drop)
                .Member("Scroll", UCE::Scroll)
                .Member("UpdateSelected", UCE::UpdateSelected)
                .Member("Select", UCE::Select)
                .Member("Deselect", UCE::Deselect)
                .Member("Move", UCE::Move)
                .Member("InitializePotentialDrag", UCE::InitializePotentialDrag)
                .Member("BeginDrag", UCE::BeginDrag)
                .Member("EndDrag", UCE::EndDrag)
                .Member("Submit", UCE::Submit)
                .Member("Cancel", UCE::Cancel)
                .Member("EndEdit", UCE::EndEdit)
                .Member("Count", UCE::Count)
                .Register();
        }
        return true;
    }();
    (void)registered;
}

} // namespace CorvaFramework
