// The dispatcher of module 7: every id reaches its own handler with its decoded message, which
// then goes back to the module's pool; other modules and unknown ids are refused untouched.
#include "protocol/dispatch/Global.h"
#include "protocol/messages/GlobalMessages.h"

#include "framework/net/ProtocolPackagePool.h"
#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using namespace MessageTest;

// The messages of module 7 in protocol id order, 0 to 21.
// clang-format off
#define GLOBAL_MESSAGES(X)                                                                  \
    X(ErrorAck) X(GenServantNtf) X(KillServantNtf) X(ServantDieNtf) X(ServantModeNtf)       \
    X(ServantModeResult) X(DgnCreateRpt) X(DgnDestroyRpt) X(TipsMsgNtf) X(TopMsgNtf)        \
    X(CenterMsgNtf) X(BottomMsgNtf) X(PopDlgMsgNtf) X(JumpToRoleReq) X(JumpToRoleAck)       \
    X(DragRoleNtf) X(LogInfo) X(RoleCallBackNtf) X(StopSvrNtf) X(GenServantResult)          \
    X(GSTrigScriptNtf) X(BoardMsgNtf)
// clang-format on

namespace
{

// What one handler call leaves behind. The dump is taken during the call, because the message is
// reset once it is back in its pool. For the same reason `object` is an address to compare, not
// one to read through afterwards.
struct Handled
{
    std::string name;
    std::string dump;
    const BaseProtocol* object;
};

class RecordingGlobal : public Global
{
public:
// Expands to one overriding handler per listed message. `override` makes the build fail if a
// listed name has no matching virtual handler in Global.
#define RECORD(Name)                                                                                         \
    void OnRecv_##Name(NetworkProtocol::Name& protocol) override                                             \
    {                                                                                                        \
        handled.push_back({#Name, protocol.Dump(), &protocol});                                              \
    }
    GLOBAL_MESSAGES(RECORD)
#undef RECORD

    std::vector<Handled> handled;
};

// What the pool of a class gives next, and how many it holds; in id order.
struct PoolProbe
{
    const char* name;
    // Plain function pointers, so that probes of different message classes fit in one array.
    const BaseProtocol* (*next)();
    int32_t (*count)();
};

// The temporary handle dies at the end of the return statement, so the object is already back in
// its pool when the caller gets the address. Use the result for identity checks only.
template <class T> const BaseProtocol* NextOf()
{
    return T::Create().get(); // goes straight back
}

template <class T> int32_t CountOf()
{
    return Global::Pools().Count<T>();
}

#define PROBE(Name) PoolProbe{#Name, &NextOf<Name>, &CountOf<Name>},
// The index in this array serves as the protocol id in the tests, so the order of GLOBAL_MESSAGES
// matters: ErrorAck is 0 and BoardMsgNtf is 21.
const PoolProbe kProbes[] = {GLOBAL_MESSAGES(PROBE)};
#undef PROBE

// One number per class in id order, so that two snapshots can be compared as whole vectors.
std::vector<int32_t> PoolCounts()
{
    std::vector<int32_t> counts;
    for (const PoolProbe& probe : kProbes)
    {
        counts.push_back(probe.count());
    }
    return counts;
}

PackagePtr Package(ProtocolPackagePool& pool, uint16_t moudleid, uint16_t protocolid, const Bytes& body)
{
    return pool.PopByBuffer(moudleid, protocolid, body, body.size());
}

} // namespace

TEST(GlobalModule, EveryIdReachesItsHandlerAndItsMessageGoesBackToThePool)
{
    // Pins the list to ids 0 to 21, which also makes 22 the first unknown id in the next test.
    ASSERT_EQ(std::size(kProbes), 22u);
    ProtocolPackagePool packages;
    RecordingGlobal global;
    for (uint16_t id = 0; id < std::size(kProbes); ++id)
    {
        const PoolProbe& probe = kProbes[id];
        SCOPED_TRACE(probe.name);
        // The catalog confirms that the list position really is the protocol id. Without this
        // check a misplaced name would show up later as a confusing decode or dump mismatch.
        const ProtocolEntry* entry = ProtocolCatalog::Find(Global::ModuleId, id);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->name, probe.name);
        auto sample = MessageTest::FindSample(probe.name)->make();

        PackagePtr package = Package(packages, 7, id, Body(*sample));
        EXPECT_TRUE(global.Dispatch(*package));
        // Stops the test if the handler was not called, since back() on an empty vector is
        // undefined. After id 3, for instance, exactly four calls must be on record.
        ASSERT_EQ(global.handled.size(), id + 1u);
        EXPECT_EQ(global.handled.back().name, probe.name);
        EXPECT_EQ(global.handled.back().dump, sample->Dump());
        // The count has to be read before next(), which itself returns an object to the pool and
        // so would hide that the dispatcher had not.
        EXPECT_GE(probe.count(), 1);
        EXPECT_EQ(probe.next(), global.handled.back().object); // the very object, back and reset
    }
}

TEST(GlobalModule, OtherModulesAndUnknownIdsAreRefusedWithoutTakingAMessage)
{
    ProtocolPackagePool packages;
    RecordingGlobal global;
    const Bytes errorAck = Body(*MessageTest::FindSample("ErrorAck")->make());
    // Taken after the sample has been made and encoded, so whatever that did to the ErrorAck pool
    // is already in the snapshot.
    const std::vector<int32_t> before = PoolCounts();
    // Id 0 exists in module 7 and the body fits it, so the module number is the sole reason to
    // refuse. The next line does the reverse: right module, but an id one past the last.
    EXPECT_FALSE(global.Dispatch(*Package(packages, 3, 0, errorAck)));
    EXPECT_FALSE(global.Dispatch(*Package(packages, 7, 22, errorAck)));
    EXPECT_FALSE(global.Dispatch(*Package(packages, 7, 0xFFFF, {})));
    EXPECT_TRUE(global.handled.empty());
    EXPECT_EQ(PoolCounts(), before);
    EXPECT_EQ(global.moudleid(), 7);
    EXPECT_EQ(&global.GetPools(), &Global::Pools());
    EXPECT_EQ(&global.GetPackagePools(), &Global::PackagePools());
}

// A frame without body is decoded like any other: a fieldless notice is handled, one with fields
// fails to decode and its message still goes back.
TEST(GlobalModule, AFrameWithoutBodyIsDecodedLikeAnyOther)
{
    RecordingGlobal global;
    // Built directly with module and id, so it has no body at all. Id 18 is StopSvrNtf in the
    // list.
    ProtocolPackage stop(7, 18);
    EXPECT_TRUE(global.Dispatch(stop));
    ASSERT_EQ(global.handled.size(), 1u);
    EXPECT_EQ(global.handled[0].name, "StopSvrNtf");

    // ErrorAck has fields to read, so decoding runs out of bytes. The failure leaves Dispatch as
    // an exception, not as false, and the handler is not called.
    ProtocolPackage error(7, 0);
    EXPECT_THROW(global.Dispatch(error), WireReadError);
    EXPECT_EQ(global.handled.size(), 1u);
    EXPECT_GE(Global::Pools().Count<ErrorAck>(), 1);
}

TEST(GlobalModule, TheBaseHandlersDoNothingAndThePoolsKeepTheirMaximum)
{
    ProtocolPackagePool packages;
    // A plain Global with no overrides: true means that the id was known and the message decoded,
    // not that a handler did something with it.
    Global base;
    const Bytes dialog = Body(*MessageTest::FindSample("PopDlgMsgNtf")->make());
    EXPECT_TRUE(base.Dispatch(*Package(packages, 7, 12, dialog)));
    EXPECT_GE(Global::Pools().Count<PopDlgMsgNtf>(), 1);

    // All messages are held at the same time, so none can be reused while the loop runs. Returning
    // them together offers the pool one more than its maximum, and the count must stop at 150.
    std::vector<BoardMsgNtf::Ptr> many;
    for (int i = 0; i < Global::PoolMaxCount + 1; ++i)
    {
        many.push_back(BoardMsgNtf::Create());
    }
    many.clear();
    EXPECT_EQ(Global::Pools().Count<BoardMsgNtf>(), 150);

    // Here the packages are what piles up: the message made in each pass is a temporary and is
    // released at the end of its statement.
    std::vector<PackagePtr> sent;
    for (int i = 0; i < Global::PackagePoolMaxCount + 1; ++i)
    {
        sent.push_back(BoardMsgNtf::Create()->ToPackage());
    }
    sent.clear();
    EXPECT_EQ(Global::PackagePools().Count(), 50);
}

// The setters replace the pools for what is taken from then on; what an old pool lent goes back to it.
TEST(GlobalModule, ThePoolsCanBeReplacedAndWhatTheOldOnesLentGoesBack)
{
    // This reference is used again after the swap, so the test relies on a replaced pool staying
    // alive.
    ProtocolObjectPool& oldMessages = Global::Pools();
    auto lent = BoardMsgNtf::Create();
    // Read while `lent` is out, so its return must raise the count by exactly one.
    const int32_t oldSpares = oldMessages.Count<BoardMsgNtf>();
    // The replacement stays in place when this test ends, so it gets the usual maximum that the
    // capacity test expects.
    auto messages = std::make_unique<ProtocolObjectPool>(Global::PoolMaxCount);
    ProtocolObjectPool* newMessages = messages.get();
    Global::SetPools(std::move(messages));
    EXPECT_EQ(&Global::Pools(), newMessages);
    EXPECT_EQ(&Global().GetPools(), newMessages);
    lent.reset();
    EXPECT_EQ(oldMessages.Count<BoardMsgNtf>(), oldSpares + 1);
    // The deleter of a handle carries the pool it came from, which is how `lent` found its way
    // back to the old pool after the swap.
    EXPECT_EQ(BoardMsgNtf::Create().get_deleter().pool, newMessages);
    Global::SetPools(nullptr);
    EXPECT_EQ(&Global::Pools(), newMessages) << "null replaces nothing";

    ProtocolPackagePool& oldPackages = Global::PackagePools();
    PackagePtr sent = BoardMsgNtf::Create()->ToPackage();
    const int32_t oldIdle = oldPackages.Count();
    auto packages = std::make_unique<ProtocolPackagePool>(Global::PackagePoolMaxCount);
    ProtocolPackagePool* newPackages = packages.get();
    Global::SetPackagePools(std::move(packages));
    EXPECT_EQ(&Global::PackagePools(), newPackages);
    EXPECT_EQ(&Global().GetPackagePools(), newPackages);
    sent.reset();
    EXPECT_EQ(oldPackages.Count(), oldIdle + 1);
    // Taken after the swap, so it belongs to the new pool. That pool started empty and must hold
    // exactly this one package after the release.
    PackagePtr next = BoardMsgNtf::Create()->ToPackage();
    next.reset();
    EXPECT_EQ(newPackages->Count(), 1);
    Global::SetPackagePools(nullptr);
    EXPECT_EQ(&Global::PackagePools(), newPackages);
}
