// Every generated class through its sample values: a filled instance comes back the same at the
// size its fields add up to, the smallest body decodes and one byte less does not, and each module
// covers its ids without gaps.
#include "protocol/dispatch/ClientCS.h"
#include "protocol/dispatch/ClientDB.h"
#include "protocol/dispatch/ClientGS.h"
#include "protocol/dispatch/DataInfo.h"
#include "protocol/dispatch/FightData.h"
#include "protocol/dispatch/Global.h"

#include "framework/net/ProtocolPackagePool.h"
#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using namespace MessageTest;

namespace
{

// The two pools a module owns, as borrowed pointers to its static pools. The tests only compare
// these addresses with the pool held in a smart pointer's deleter.
struct ModulePools
{
    ProtocolObjectPool* objects;
    ProtocolPackagePool* packages;
};

// Picks the pools by module id, except that a record goes to DataInfo whatever its moudleid says,
// since isRecord is looked at first. An id without a case gives two nulls, so a new module needs
// its own case here before the pool checks can pass for its classes.
ModulePools PoolsOf(const ProtocolEntry& entry)
{
    switch (entry.isRecord ? DataInfo::ModuleId : entry.moudleid)
    {
    case ClientDB::ModuleId:
        return {&ClientDB::Pools(), &ClientDB::PackagePools()};
    case ClientCS::ModuleId:
        return {&ClientCS::Pools(), &ClientCS::PackagePools()};
    case ClientGS::ModuleId:
        return {&ClientGS::Pools(), &ClientGS::PackagePools()};
    case Global::ModuleId:
        return {&Global::Pools(), &Global::PackagePools()};
    case DataInfo::ModuleId:
        return {&DataInfo::Pools(), &DataInfo::PackagePools()};
    case FightData::ModuleId:
        return {&FightData::Pools(), &FightData::PackagePools()};
    default:
        return {nullptr, nullptr};
    }
}

} // namespace

TEST(MessageCatalogue, EverySampleComesBackTheSameAtTheSizeItsFieldsGive)
{
    // The loop walks the samples only, so a catalogue entry without a sample would go unnoticed if
    // the two counts were not compared first.
    ASSERT_EQ(ProtocolSamples::All().size(), ProtocolCatalog::Entries().size());
    for (const ProtocolSamples::Sample& sample : ProtocolSamples::All())
    {
        SCOPED_TRACE(sample.name);
        const ProtocolEntry* entry = FindEntry(sample.name);
        ASSERT_NE(entry, nullptr);
        auto filled = sample.make();
        const Bytes body = Body(*filled);
        EXPECT_EQ(body.size(), sample.wireSize);
        // minWireSize is the size with all counts zero and all texts empty, so a filled sample can
        // equal it but never be smaller.
        EXPECT_GE(body.size(), entry->minWireSize);

        WireReader reader(body);
        auto back = entry->decode(reader);
        // Decoding has to use up the body exactly. The re-encoded bytes and the dump are then
        // compared separately, one for the wire form and one for the field values as text.
        EXPECT_EQ(reader.Remaining(), 0u);
        EXPECT_EQ(Body(*back), body);
        EXPECT_EQ(back->Dump(), filled->Dump());
        // The deleter decides where the object goes when released, so a decoded object must carry
        // the object pool of its own module.
        EXPECT_EQ(back.get_deleter().pool, PoolsOf(*entry).objects);

        // An empty body has no byte to take away, and size() - 1 would wrap around.
        if (!body.empty())
        {
            // One byte short: refused, unless the last bytes are a text's, which then decodes from the
            // bytes present (and so no longer gives the sample's body).
            WireReader cut(std::span<const uint8_t>(body).first(body.size() - 1));
            // Both outcomes are accepted, but an exception of another type leaves the test and
            // fails it.
            try
            {
                auto shortened = entry->decode(cut);
                EXPECT_NE(Body(*shortened), body);
            }
            catch (const WireReadError&)
            {
            }
        }
    }
}

TEST(MessageCatalogue, MessagesCarryTheirIdsIntoTheirModulesPackagesAndRecordsGiveNone)
{
    NetTest::CapturedLog log;
    for (const ProtocolSamples::Sample& sample : ProtocolSamples::All())
    {
        SCOPED_TRACE(sample.name);
        const ProtocolEntry* entry = FindEntry(sample.name);
        ASSERT_NE(entry, nullptr);
        auto filled = sample.make();
        EXPECT_EQ(filled->GetMoudleID(), entry->moudleid);
        EXPECT_EQ(filled->GetProtocolID(), entry->protocolid);
        PackagePtr package = filled->ToPackage();
        if (entry->isRecord)
        {
            // A record cannot be sent alone, so ToPackage gives null. The continue keeps the
            // checks below from dereferencing it.
            EXPECT_EQ(package, nullptr);
            continue;
        }
        ASSERT_NE(package, nullptr);
        EXPECT_EQ(package->moudleid, entry->moudleid);
        EXPECT_EQ(package->protocolid, entry->protocolid);
        EXPECT_EQ(Bytes(package->Body().begin(), package->Body().end()), Body(*filled));
        EXPECT_EQ(package.get_deleter().pool, PoolsOf(*entry).packages);
    }
    EXPECT_TRUE(log.lines.empty());
}

// All zero bytes are the smallest body: every count 0, every text empty, fixed arrays of zeros.
TEST(MessageCatalogue, TheSmallestBodyDecodesAndOneByteLessDoesNot)
{
    for (const ProtocolEntry& entry : ProtocolCatalog::Entries())
    {
        SCOPED_TRACE(entry.name);
        // As an example, CMD_HP_CHANGE has a minimum of 11 bytes: 4 for magicId, 2 for targetId, 4
        // for num and 1 for type.
        const Bytes zeros(entry.minWireSize, 0);
        WireReader reader(zeros);
        auto decoded = entry.decode(reader);
        EXPECT_EQ(reader.Remaining(), 0u);
        EXPECT_EQ(Body(*decoded), zeros);
        if (entry.minWireSize > 0)
        {
            WireReader cut(std::span<const uint8_t>(zeros).first(zeros.size() - 1));
            // The refusal is certain here, unlike with the samples: texts are empty, so the
            // missing byte belongs to a number, a count or a text's length.
            EXPECT_THROW(entry.decode(cut), WireReadError);
        }
    }
}

TEST(MessageCatalogue, EachModuleCoversItsIdsWithoutGaps)
{
    struct Range
    {
        uint16_t moudleid;
        uint16_t last;
    };
    // Each row is a module id and its last protocol id, inclusive. {15, 0} therefore stands for a
    // module with the single id 0.
    for (const Range range : {Range{1, 22}, Range{2, 72}, Range{7, 21}, Range{15, 0}, Range{16, 43}})
    {
        // The 16-bit counter ends because the largest last id is 72; with 65535 it would wrap and
        // loop forever.
        for (uint16_t id = 0; id <= range.last; ++id)
        {
            EXPECT_NE(ProtocolCatalog::Find(range.moudleid, id), nullptr) << range.moudleid << ":" << id;
        }
        // The id after the last must be unknown, so a module that gains a message needs its row
        // changed too. For module 7, ids 0 to 21 are found and 22 is not.
        EXPECT_EQ(ProtocolCatalog::Find(range.moudleid, range.last + 1), nullptr) << range.moudleid;
    }
}
