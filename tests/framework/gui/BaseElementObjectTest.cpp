/*
 * Drives the element's member store through a recording subclass, which sits on the two hooks
 * around a write. A write passes the set hook first, which may refuse or rewrite the value; then
 * the value is stored or, for nil on a present key, the member is removed; the change hook hears
 * of it last. Reads of absent members fall back to shared defaults instead of inserting anything.
 * Each test builds its own bag, so no state passes from one test to the next.
 */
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

// The hooks and typed readers used here take plain int32_t keys, and a scoped enum does not
// convert by itself, so the ids are cast once.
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
    // One entry per OnChangedMember call, in call order; the tests count these to tell a silent
    // write from a notified one.
    std::vector<Change> changes;
    bool throwOnChange = false;

protected:
    // The value comes by reference, so a rewrite here changes both what is stored and what the
    // change hook is told. Returning false ends the write: the old value stays and no change is
    // recorded.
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
        // Recorded before the optional throw, so a change is listed even when applying it fails.
        changes.push_back({key, value});
        if (throwOnChange)
        {
            throw std::runtime_error("applying failed");
        }
    }
};

TEST(BaseElementObjectTest, TheMemberIdsKeepTheirNumbers)
{
    // Enumerators without an explicit number count on from the one before, so inserting or
    // dropping one moves its successors. These spot checks, spread along the enum, catch such a
    // shift.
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
    // The second write of 100 equals the stored value and stops before the change hook, so one
    // entry is left.
    ASSERT_EQ(bag.changes.size(), 1u);
    EXPECT_EQ(bag.GetMember(kWidth).ToInt32(), 100);

    // Nil (here a null string) on a present key: removed, and the change is told with the nil value.
    bag.SetMember(kText, SValue("hello"));
    bag.SetMember(kText, SValue(std::optional<std::string>()));
    EXPECT_FALSE(bag.HasMember(kText));
    // The three changes are width 100, the text "hello" and its removal.
    ASSERT_EQ(bag.changes.size(), 3u);
    EXPECT_EQ(bag.changes.back().key, kText);
    EXPECT_TRUE(bag.changes.back().value == SValue::Nil);
}

TEST(BaseElementObjectTest, NilOnAnAbsentMemberIsStoredAndNotified)
{
    Recorder bag;
    // An absent member already reads as nil, yet this write is not dropped as equal: presence
    // counts, not only the value. Nil therefore toggles: the first stores, the next removes.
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
    // The set hook refuses -1, so the earlier 50 survives and the change count stays at 1.
    bag.SetMember(kWidth, SValue(-1));
    EXPECT_EQ(bag.GetMember(kWidth).ToInt32(), 50);
    EXPECT_EQ(bag.changes.size(), 1u);

    bag.SetMember(eUIMember::font_size, SValue(12));
    // The hook turns 12 into 24 before storing; reader and listener both see 24.
    EXPECT_EQ(bag.GetMember(eUIMember::font_size).ToInt32(), 24);
    EXPECT_EQ(bag.changes.back().value.ToInt32(), 24);
}

TEST(BaseElementObjectTest, AbsentMembersReadAsNilZeroAndNull)
{
    // The bag is const, so these reads cannot add the members they ask for.
    const Recorder bag;
    EXPECT_EQ(bag.GetMember(kText).type, SValue::Type::Nil);
    // Comparing addresses shows that an absent read returns a reference to the one shared default,
    // not a temporary copy.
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
    // Width has not been written yet, so the answer is nullopt. Once it holds the number 3 the
    // answer is an empty string: absence and a value that is not text stay distinguishable.
    EXPECT_EQ(bag.GetMemberString(kWidth), std::nullopt);
    bag.SetMember(kWidth, SValue(3));
    EXPECT_EQ(bag.GetMemberString(kWidth), "") << "the text form of a number is empty";
    Recorder fresh;
    fresh.SetMember(kText, SValue::Nil);
    ASSERT_TRUE(fresh.HasMember(kText));
    EXPECT_EQ(fresh.GetMemberString(kText), "") << "a text member first written nil reads as the text form of nil";

    using Platform::Runtime::TypeOf;
    using Platform::Runtime::TypeRegistry;
    const auto list = BoxedList::Create(TypeRegistry::Instance().ListOf(TypeOf<std::string>()));
    bag.SetMemberObject(kParent, std::make_shared<const Boxed>(Boxed::List(list)));
    // Pointer equality: the reader gives back the very list that was boxed, not a copy.
    EXPECT_EQ(bag.GetMemberObject<BoxedList>(kParent), list);
    // A present member of the wrong type throws, while an absent one gave nullptr above. The same
    // holds for width, which holds a number at this point.
    EXPECT_THROW(bag.GetMemberObject<BoxedDictionary>(kParent), BoxedCastError);
    EXPECT_THROW(bag.GetMemberObject<BoxedList>(kWidth), BoxedCastError);

    // A null object is nil: it removes the member.
    bag.SetMemberObject(kParent, nullptr);
    EXPECT_FALSE(bag.HasMember(kParent));
}

// The members every element carries sit in slots, the others in a map: a key at either end of either
// store, and keys outside every named range, go through the same life.
TEST(BaseElementObjectTest, EveryKeyHasTheSameLifeWhereverItIsStored)
{
    const int32_t keys[] = {
        static_cast<int32_t>(eUIMember::key),
        static_cast<int32_t>(eUIMember::go),
        static_cast<int32_t>(eUIMember::go_1),
        kText,
        static_cast<int32_t>(eUIMember::Max),
        0,
        -7,
        5000,
    };
    for (const int32_t key : keys)
    {
        SCOPED_TRACE(key);
        Recorder bag;
        EXPECT_FALSE(bag.HasMember(key));
        bag.SetMember(key, SValue::Nil);
        EXPECT_TRUE(bag.HasMember(key)) << "a first nil is stored";
        // Replaces the stored nil. 1.5 is exact in binary floating point, so the repeated write
        // and the read below can be compared without tolerance.
        bag.SetMember(key, SValue(1.5f));
        bag.SetMember(key, SValue(1.5f));
        EXPECT_EQ(bag.GetMember(key).ToSingle(), 1.5f);
        bag.SetMember(key, SValue("two"));
        EXPECT_EQ(bag.GetMemberString(key), "two");
        bag.SetMember(key, SValue(std::optional<std::string>()));
        EXPECT_FALSE(bag.HasMember(key));
        EXPECT_EQ(&bag.GetMember(key), &SValue::Default);
        ASSERT_EQ(bag.changes.size(), 4u) << "nil, 1.5, \"two\", removal; the equal write told nobody";
        EXPECT_TRUE(bag.changes[3].value == SValue::Nil);
    }
}

TEST(BaseElementObjectTest, KeyListsAndClearingCoverBothStores)
{
    // The using-declaration makes the base's clearing function public, so the test can call it
    // directly.
    class Clearable : public Recorder
    {
    public:
        using BaseElementObject::ClearMembersWithoutHooks;
    };
    Clearable bag;
    for (const eUIMember key : {eUIMember::go_1, eUIMember::x, eUIMember::label_text, eUIMember::go,
                                eUIMember::key, eUIMember::poolgo})
    {
        bag.SetMember(key, SValue(1));
    }
    // Ids are written in mixed order and must come back sorted from high to low, merged across
    // both stores.
    EXPECT_EQ(bag.MemberKeysDescending(1, 2001), (std::vector<int32_t>{639, 320, 20, 19, 6, 1}));
    // Both bounds are inclusive: 6 and 20 are returned, while 639, 320 and 1 fall outside.
    EXPECT_EQ(bag.MemberKeysDescending(6, 20), (std::vector<int32_t>{20, 19, 6}));
    // Taken before clearing; an unchanged count afterwards shows that the change hook did not run
    // for any of the six members.
    const size_t told = bag.changes.size();
    bag.ClearMembersWithoutHooks();
    EXPECT_EQ(bag.changes.size(), told);
    EXPECT_TRUE(bag.MemberKeysDescending(-100, 5000).empty());
    EXPECT_FALSE(bag.HasMember(static_cast<int32_t>(eUIMember::x)));
    EXPECT_FALSE(bag.HasMember(kText));
}

TEST(BaseElementObjectTest, AnErrorWhileApplyingReachesTheWriterWithTheValueStored)
{
    Recorder bag;
    bag.throwOnChange = true;
    // Pins the order inside a write: the value is stored before the change hook runs, and an
    // exception from the hook neither rolls it back nor is swallowed.
    EXPECT_THROW(bag.SetMember(kWidth, SValue(7)), std::runtime_error);
    EXPECT_EQ(bag.GetMember(kWidth).ToInt32(), 7);
}

} // namespace
