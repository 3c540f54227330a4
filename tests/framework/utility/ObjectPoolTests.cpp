#include "framework/utility/ObjectPool.h"
#include "framework/utility/ObjectPoolDynamic.h"
#include "framework/utility/ObjectPoolEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

using namespace CorvaFramework;

namespace
{

struct Record
{
    int value = 0;
    int gets = 0;
    int releases = 0;
};

struct Task
{
    virtual ~Task() = default;
    int resets = 0;
};
struct LoadTask : Task
{
};
struct SaveTask : Task
{
};

template <class F> std::string ErrorOf(F&& action)
{
    try
    {
        action();
    }
    catch (const std::logic_error& error)
    {
        return error.what();
    }
    return "";
}

} // namespace

TEST(ObjectPoolTest, ReusesLastReturnedAndCallsGetForNewAndReused)
{
    ObjectPool<Record> pool([](Record& r) { ++r.gets; }, [](Record& r) { ++r.releases; });
    auto first = pool.New(); // made with the parameterless constructor
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gets, 1);
    auto second = pool.New();
    Record* firstRaw = first.get();
    Record* secondRaw = second.get();
    pool.Delete(std::move(first));
    pool.Delete(std::move(second));
    EXPECT_EQ(pool.GetCurCount(), 2);

    auto reused = pool.New();
    EXPECT_EQ(reused.get(), secondRaw);
    EXPECT_EQ(reused->gets, 2);
    EXPECT_EQ(reused->releases, 1);
    EXPECT_EQ(pool.New().get(), firstRaw);
    EXPECT_EQ(pool.GetCurCount(), 0);
}

TEST(ObjectPoolTest, FullPoolDropsAfterTheReleaseCallback)
{
    int releases = 0;
    int created = 0;
    ObjectPool<Record> pool(
        nullptr, [&](Record&) { ++releases; }, 50,
        [&]
        {
            ++created;
            return std::make_shared<Record>();
        });
    for (int i = 0; i < 51; ++i)
    {
        pool.Delete(std::make_shared<Record>());
    }
    EXPECT_EQ(releases, 51);
    EXPECT_EQ(pool.GetCurCount(), 50);
    for (int i = 0; i < 51; ++i)
    {
        pool.New();
    }
    EXPECT_EQ(created, 1);
    EXPECT_THROW(ObjectPool<Record>(-1), std::invalid_argument);
}

TEST(ObjectPoolTest, RefusesTheSameObjectTwiceInARow)
{
    int releases = 0;
    ObjectPool<Record> pool(nullptr, [&](Record&) { ++releases; });
    auto obj = std::make_shared<Record>();
    pool.Delete(obj);
    EXPECT_EQ(ErrorOf([&] { pool.Delete(obj); }),
              "Internal error. Trying to destroy object that is already released to pool.");
    EXPECT_EQ(pool.GetCurCount(), 1);
    EXPECT_EQ(releases, 1);
    pool.Delete(nullptr);
    EXPECT_EQ(pool.GetCurCount(), 1);
}

// The caller above kept its reference: the pool must not hand that object to somebody else.
TEST(ObjectPoolTest, ObjectStillHeldElsewhereIsNotHandedOutAgain)
{
    ObjectPool<Record> pool;
    auto kept = std::make_shared<Record>();
    pool.Delete(kept);
    auto fresh = pool.New();
    EXPECT_NE(fresh, kept);
    EXPECT_EQ(pool.GetCurCount(), 0);
    EXPECT_EQ(kept.use_count(), 1);
}

TEST(ObjectPoolExTest, HandsOutFirstReturnedFirstAndResetsBothWays)
{
    ObjectPoolEx<Task> pool(nullptr, [](Task& t) { ++t.resets; });
    EXPECT_EQ(pool.New(), nullptr); // no create callback
    auto a = std::make_shared<Task>();
    auto b = std::make_shared<Task>();
    Task* aRaw = a.get();
    Task* bRaw = b.get();
    pool.Delete(std::move(a));
    pool.Delete(std::move(b));
    auto first = pool.New();
    auto second = pool.New();
    EXPECT_EQ(first.get(), aRaw);
    EXPECT_EQ(second.get(), bRaw);
    EXPECT_EQ(first->resets, 2);
    EXPECT_EQ(pool.New(), nullptr);

    ObjectPoolEx<Task> creating([] { return std::make_shared<LoadTask>(); }, nullptr, 1);
    EXPECT_NE(creating.New(), nullptr);
}

TEST(ObjectPoolDynamicTest, ServesOnlyTheClassOfItsFirstRequest)
{
    ObjectPoolDynamic<Task> pool(
        [](std::type_index type) -> std::shared_ptr<Task>
        {
            if (type == typeid(LoadTask))
            {
                return std::make_shared<LoadTask>();
            }
            return std::make_shared<SaveTask>();
        });
    pool.Delete(std::make_shared<SaveTask>()); // before the first New any class is accepted
    const std::string typeError = "Internal error. ObjectPoolDynamic type error!";
    EXPECT_EQ(ErrorOf([&] { pool.New<LoadTask>(); }), typeError); // the unchecked SaveTask is on top

    ObjectPoolDynamic<Task> bound([](std::type_index) { return std::make_shared<LoadTask>(); },
                                  [](Task& t) { ++t.resets; });
    auto load = bound.New<LoadTask>();
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(ErrorOf([&] { bound.New<SaveTask>(); }), typeError);
    EXPECT_EQ(ErrorOf([&] { bound.Delete(std::make_shared<SaveTask>()); }), typeError);

    LoadTask* raw = load.get();
    bound.Delete(load);
    EXPECT_EQ(ErrorOf([&] { bound.Delete(load); }),
              "(anonymous namespace).LoadTask : Internal error. Trying to "
              "destroy object that is already released to pool.");
    load.reset();
    auto again = bound.New<LoadTask>();
    EXPECT_EQ(again.get(), raw);
    EXPECT_EQ(again->resets, 2);

    ObjectPoolDynamic<Task> wrongFactory([](std::type_index) { return std::make_shared<SaveTask>(); });
    EXPECT_EQ(ErrorOf([&] { wrongFactory.New<LoadTask>(); }), typeError);
    ObjectPoolDynamic<Task> noFactory;
    EXPECT_EQ(noFactory.New<LoadTask>(), nullptr);
}

namespace
{

// Objects lent by `lend` past `cap`, all handed back through `giveBack`: how many of them still live.
template <class Lend, class GiveBack> int SurvivorsOfLendingPastTheCap(int cap, Lend lend, GiveBack giveBack)
{
    std::vector<std::shared_ptr<Task>> lent;
    std::vector<std::weak_ptr<Task>> watched;
    for (int i = 0; i < cap + 7; ++i)
    {
        lent.push_back(lend());
        watched.push_back(lent.back());
    }
    for (auto& obj : lent)
    {
        giveBack(std::move(obj));
    }
    lent.clear();
    return static_cast<int>(
        std::count_if(watched.begin(), watched.end(), [](auto& w) { return !w.expired(); }));
}

} // namespace

// A large cap is only a ceiling: the idle store takes room as objects come back, never past the cap.
TEST(ObjectPoolTest, IdleStoreGrowsWithReturnsUpToTheCapOnly)
{
    ObjectPool<Record> roomy(1'000'000);
    EXPECT_EQ(roomy.GetStoreCapacity(), 0u);
    for (int i = 0; i < 3; ++i)
    {
        roomy.Delete(std::make_shared<Record>());
    }
    EXPECT_EQ(roomy.GetCurCount(), 3);
    EXPECT_LT(roomy.GetStoreCapacity(), 100u);

    ObjectPool<Record> small(20);
    for (int i = 0; i < 30; ++i)
    {
        small.Delete(std::make_shared<Record>());
    }
    EXPECT_EQ(small.GetCurCount(), 20);
    EXPECT_EQ(small.GetStoreCapacity(), 20u);
}

TEST(ObjectPoolTest, LendingPastTheCapKeepsTheCapAndFreesTheRest)
{
    constexpr int Cap = 12;
    ObjectPool<Task> pool(
        nullptr, [](Task& t) { ++t.resets; }, Cap);
    const int survivors = SurvivorsOfLendingPastTheCap(
        Cap, [&] { return pool.New(); }, [&](std::shared_ptr<Task> obj) { pool.Delete(std::move(obj)); });
    EXPECT_EQ(survivors, Cap);
    EXPECT_EQ(pool.GetCurCount(), Cap);
    for (int i = 0; i < Cap; ++i)
    {
        EXPECT_EQ(pool.New()->resets, 1) << "a spare, released once";
    }
    EXPECT_EQ(pool.New()->resets, 0) << "past the spares a new object";
}

TEST(ObjectPoolDynamicTest, LendingPastTheCapKeepsTheCapAndFreesTheRest)
{
    constexpr int Cap = 9;
    int created = 0;
    ObjectPoolDynamic<Task> pool(
        [&](std::type_index)
        {
            ++created;
            return std::make_shared<LoadTask>();
        },
        nullptr, Cap);
    const int survivors = SurvivorsOfLendingPastTheCap(
        Cap, [&] { return pool.New<LoadTask>(); },
        [&](std::shared_ptr<Task> obj) { pool.Delete(std::move(obj)); });
    EXPECT_EQ(survivors, Cap);
    created = 0;
    for (int i = 0; i < Cap + 1; ++i)
    {
        pool.New<LoadTask>();
    }
    EXPECT_EQ(created, 1);
}
