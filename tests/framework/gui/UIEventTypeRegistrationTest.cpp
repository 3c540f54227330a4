// The GUI's services put the control events UCE in the type registry, where type names and the type
// helpers find them.
#include "framework/gui/UIEventTypeRegistration.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/gui/UIEventType.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/serialization/ConvertUtility.h"
#include "framework/serialization/TypeUtility.h"
#include "platform/runtime/TypeRegistry.h"
#include "tests/fixtures/EngineHarness.h"

namespace CorvaTest
{
namespace
{

using namespace CorvaFramework;

// The harness forgets the services' module classes again at the end.
class UIEventTypeRegistrationTest : public EngineTest
{
};

TEST_F(UIEventTypeRegistrationTest, TheGUIServicesRegisterTheControlEvents)
{
    InstallGUIServices();
    const Platform::Runtime::TypeInfo* type = TypeUtility::UIEventType();
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->FullName(), "CorvaFramework.UCE");
    EXPECT_EQ(type, &Platform::Runtime::TypeOf<UCE>());
    EXPECT_EQ(TypeUtility::GetType("CorvaFramework.UCE"), type);
    // Every member by its number, 0 to Count without gaps, and nothing past it.
    for (int32_t value = -1; value <= static_cast<int32_t>(UCE::Count) + 1; ++value)
    {
        std::string name;
        const bool member = value >= 0 && value <= static_cast<int32_t>(UCE::Count);
        EXPECT_EQ(ConvertUtility::TryGetEnumByIndex(*type, value, name), member) << value;
    }
    int32_t number = -1;
    EXPECT_TRUE(ConvertUtility::TryGetIndexByEnum(*type, "InitializePotentialDrag", number));
    EXPECT_EQ(number, 13);
    EXPECT_TRUE(ConvertUtility::TryGetIndexByEnum(*type, "EndEdit", number));
    EXPECT_EQ(number, 18);
    RegisterUIEventTypes();
    EXPECT_EQ(TypeUtility::UIEventType(), type) << "a second registration changes nothing";
}

} // namespace
} // namespace CorvaTest
