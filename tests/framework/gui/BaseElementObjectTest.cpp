#include "framework/gui/BaseElementObject.h"
#include "framework/gui/eUIMember.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/TypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace CorvaFramework;
using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedCastError;
using Platform::Runtime::BoxedDictionary;
using Platform::Runtime::BoxedList;

namespace
{

constexpr auto kText = static_cast<int32_t>(eUIMember::label_text);
constexpr auto kWidth = static_cast<int32_t>(eUIMember::width);
constexpr auto kParent = static_cast<int32_t>(eUIMember::parent);

// Records every change; refuses negative widths and doubles the font size before it is stored.
class Recorder : public BaseElementObject
{
public:
    struct Change
    {
        int32_t key;
        SValue value;
    };
    std::vector<Change> changes;
    bool throwOnChange = false;

protected:
    bool OnSetMember(int32_t key, SValue& value) override
    {
        if (key == kWidth && value.ToInt32() < 0)
        {
            return false;
        }
        if (key == static_cast<int32_t>(eUIMember::font_size))
        {
            value = SValue(value.ToInt32() * 2);
        }
        return BaseElementObject::OnSetMember(key, value);
    }
    void OnChangedMember(int32_t key, const SValue& value) override
    {
        changes.push_back({key, value});
        if (throwOnChange)
        {
            throw std::runtime_error("applying failed");
        }
    }
};

TEST(BaseElementObjectTest, TheMemberIdsKeepTheirNumbers)
{
    EXPECT_EQ(static_cast<int32_t>(eUIMember::go), 19);
    EXPECT_EQ(static_cast<int32_t>(eUIMember::go_max), 319);
    EXPECT_EQ(static_cast<int32_t>(eUIMember::poolgo_max), 620);
    EXPECT_EQ(static_cast<int32_t>(eUIMember::canvasGroup), 621);
    EXPECT_EQ(static_cast<int32_t>(eUIMember::crollRect_PaddingVertical), 684);
    EXPECT_EQ(static_cast<int32_t>(eUIMember::isCharLengthEqually), 710);
    EXPECT_EQ(static_cast<int32_t>(eUIMember::Max),
              static_cast<int32_t>(BaseElementObject::eMember::UIMemberMax));
}

TEST(BaseElementObjectTest, AnEqualValueIsNotifiedOnceAndNilRemovesAPresentMember)
{
    Recorder bag;
    bag.SetMember(eUIMember::width, SValue(100));
    bag.SetMember(eUIMember::width, SValue(100));
    ASSERT_EQ(bag.changes.size(), 1u);
    EXPECT_EQ(bag.GetMember(kWidth).ToInt32(), 100);

    // Nil (here a null string) on a present key: removed, and the change is told with the nil value.
    bag.SetMember(kText, SValue("hello"));
    bag.SetMember(kText, SValue(std::optional<std::string>()));
    EXPECT_FALSE(bag.HasMember(kText));
    ASSERT_EQ(bag.changes.size(), 3u);
    EXPECT_EQ(bag.changes.back().key, kText);
    EXPECT_TRUE(bag.changes.back().value == SValue::Nil);
}

TEST(BaseElementObjectTest, NilOnAnAbsentMemberIsStoredAndNotified)
{
    Recorder bag;
    bag.SetMember(kText, SValue::Nil);
    EXPECT_TRUE(bag.HasMember(kText));
    EXPECT_EQ(bag.changes.size(), 1u);
    EXPECT_EQ(bag.GetMember(kText).type, SValue::Type::Nil);
    // A second nil finds it present and removes it.
    bag.SetMember(kText, SValue::Nil);
    EXPECT_FALSE(bag.HasMember(kText));
    EXPECT_EQ(bag.changes.size(), 2u);
}

TEST(BaseElementObjectTest, TheSetHookMayRefuseOrRewriteTheValue)
{
    Recorder bag;
    bag.SetMember(kWidth, SValue(50));
    bag.SetMember(kWidth, SValue(-1));
    EXPECT_EQ(bag.GetMember(kWidth).ToInt32(), 50);
    EXPECT_EQ(bag.changes.size(), 1u);

    bag.SetMember(eUIMember::font_size, SValue(12));
    EXPECT_EQ(bag.GetMember(eUIMember::font_size).ToInt32(), 24);
    EXPECT_EQ(bag.changes.back().value.ToInt32(), 24);
}

TEST(BaseElementObjectTest, AbsentMembersReadAsNilZeroAndNull)
{
    const Recorder bag;
    EXPECT_EQ(bag.GetMember(kText).type, SValue::Type::Nil);
    EXPECT_EQ(&bag.GetMember(kText), &SValue::Default);
    EXPECT_EQ(bag.GetMemberEnum(static_cast<int32_t>(eUIMember::pivot)), 0);
    EXPECT_EQ(bag.GetMemberString(kText), std::nullopt);
    EXPECT_EQ(bag.GetMemberObject<BoxedList>(kParent), nullptr);
    EXPECT_FALSE(bag.HasMember(kText));
}

TEST(BaseElementObjectTest, TypedReadsGiveTextsAndObjectsAndRefuseOtherTypes)
{
    Recorder bag;
    bag.SetMemberEnum(static_cast<int32_t>(eUIMember::pivot), 4);
    EXPECT_EQ(bag.GetMemberEnum(static_cast<int32_t>(eUIMember::pivot)), 4);
    bag.SetMember(kText, SValue("label"));
    EXPECT_EQ(bag.GetMemberString(kText), "label");
    EXPECT_EQ(bag.GetMemberString(kWidth), std::nullopt);
    bag.SetMember(kWidth, SValue(3));
    EXPECT_EQ(bag.GetMemberString(kWidth), "") << "the text form of a number is empty";

    using Platform::Runtime::TypeOf;
    using Platform::Runtime::TypeRegistry;
    const auto list = BoxedList::Create(TypeRegistry::Instance().ListOf(TypeOf<std::string>()));
    bag.SetMemberObject(kParent, std::make_shared<const Boxed>(Boxed::List(list)));
    EXPECT_EQ(bag.GetMemberObject<BoxedList>(kParent), list);
    EXPECT_THROW(bag.GetMemberObject<BoxedDictionary>(kParent), BoxedCastError);
    EXPECT_THROW(bag.GetMemberObject<BoxedList>(kWidth), BoxedCastError);

    // A null object is nil: it removes the member.
    bag.SetMemberObject(kParent, nullptr);
    EXPECT_FALSE(bag.HasMember(kParent));
}

TEST(BaseElementObjectTest, AnErrorWhileApplyingReachesTheWriterWithTheValueStored)
{
    Recorder bag;
    bag.throwOnChange = true;
    EXPECT_THROW(bag.SetMember(kWidth, SValue(7)), std::runtime_error);
    EXPECT_EQ(bag.GetMember(kWidth).ToInt32(), 7);
}

} // namespace
