/*
 * Checks that pooled records are reset, reused and kept only up to a limit. The same two tests run
 * for two record types that differ in how they name their reset function. The fixture builds a new
 * pool before each test and destroys it afterwards, so idle counts start from zero.
 */
#include "framework/utility/PooledRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace CorvaFramework;

namespace
{

// Two record kinds as the client has them: one reset by its own static Reset, one by a named hook.
struct Note : PooledRecord<Note>
{
    static constexpr int Cap = 2;
    std::string text;
    int count = 0;

    // Dereferences the pool, so Fresh must have run first.
    static ObjectPool<Note>& Pool() { return *s_Pool; }
    static void Reset(Note& note)
    {
        note.text.clear();
        note.count = 0;
    }
    static void Fresh() { s_Pool = std::make_unique<ObjectPool<Note>>(ResettingPool(Cap)); }
    void Fill()
    {
        text = "filled";
        count = 7;
    }
    bool IsReset() const { return text.empty() && count == 0; }

    static inline std::unique_ptr<ObjectPool<Note>> s_Pool;
};

struct Mark : PooledRecord<Mark>
{
    static constexpr int Cap = 3;
    std::vector<int> ids;

    static ObjectPool<Mark>& Pool() { return *s_Pool; }
    // Passed to the pool by address in Fresh, since it does not bear the name Reset. Clearing the
    // vector keeps its storage for the next use.
    static void Release(Mark& mark) { mark.ids.clear(); }
    static void Fresh() { s_Pool = std::make_unique<ObjectPool<Mark>>(ResettingPool<&Mark::Release>(Cap)); }
    void Fill() { ids = {1, 2, 3}; }
    bool IsReset() const { return ids.empty(); }

    static inline std::unique_ptr<ObjectPool<Mark>> s_Pool;
};

template <class Record> class PooledRecordTest : public ::testing::Test
{
protected:
    void SetUp() override { Record::Fresh(); }
    // Runs after the test body, when the records held in its local variables are already gone.
    void TearDown() override { Record::s_Pool.reset(); }
};

using RecordKinds = ::testing::Types<Note, Mark>;
TYPED_TEST_SUITE(PooledRecordTest, RecordKinds);

TYPED_TEST(PooledRecordTest, ARecordGivenBackIsResetAndHandedOutAgain)
{
    std::shared_ptr<TypeParam> record = TypeParam::Create();
    // Kept only to compare addresses; it is not dereferenced after the record is given back.
    TypeParam* first = record.get();
    record->Fill();
    record->Clean();
    record.reset();
    EXPECT_EQ(TypeParam::Pool().GetCurCount(), 1);

    const std::shared_ptr<TypeParam> again = TypeParam::Create();
    EXPECT_EQ(again.get(), first);
    EXPECT_TRUE(again->IsReset());
    EXPECT_EQ(TypeParam::Pool().GetCurCount(), 0);
}

TYPED_TEST(PooledRecordTest, ThePoolKeepsNoMoreIdleRecordsThanItsCap)
{
    std::vector<std::shared_ptr<TypeParam>> records;
    // All records are held at once, so none can be reused meanwhile. For Note, with a cap of 2,
    // four are handed out and two stay in the pool.
    for (int i = 0; i < TypeParam::Cap + 2; ++i)
    {
        records.push_back(TypeParam::Create());
        records.back()->Fill();
    }
    for (auto& record : records)
    {
        record->Clean();
    }
    records.clear();
    EXPECT_EQ(TypeParam::Pool().GetCurCount(), TypeParam::Cap);
}

} // namespace
