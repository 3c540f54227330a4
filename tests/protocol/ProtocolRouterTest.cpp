/*
 * Sends hand-built packages through the process-wide router to small handler classes and checks
 * what the handlers saw, what was logged and what went back to the pools. A package is offered to
 * the modules registered for its id in the order they were added, until one takes it; that module
 * decodes the body into a pooled message and calls the handler. The fixture resets the router
 * around each test and registers one module for id 7 and one for id 3. Module pools are static and
 * outlive a test, so their counts are compared with a starting value. The last tests check the
 * generated tables without the router.
 */
#include "framework/net/ProtocolRouter.h"
#include "framework/log/ReceivedValueLine.h"

#include "protocol/dispatch/ClientGS.h"
#include "protocol/dispatch/DataInfo.h"
#include "protocol/dispatch/Global.h"
#include "protocol/dispatch/ProtocolCatalog.h"
#include "protocol/dispatch/ProtocolVerification.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/GlobalMessages.h"

#include "framework/net/ProtocolPackagePool.h"
#include "framework/net/WireReader.h"
#include "tests/framework/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <utility>

using namespace CorvaFramework;
using NetTest::B;
using NetTest::Bytes;

namespace
{

// The game's handler classes derive from the dispatchers like these.
class TestGlobal : public Global
{
public:
    // Keeps what the handler was given, for the tests to look at after the dispatch.
    void OnRecv_ErrorAck(NetworkProtocol::ErrorAck& protocol) override
    {
        // Thrown before anything is stored, so a failing message leaves no trace in details.
        if (throwInHandler)
        {
            throw std::runtime_error("handler failed");
        }
        // The text is copied because the message returns to its pool, and is reset, once the
        // dispatch is over.
        details.push_back(protocol.detail);
        last = &protocol;
    }
    std::vector<std::string> details;
    // Only good for comparing addresses: the object is back in the pool by the time a test reads
    // this.
    NetworkProtocol::ErrorAck* last = nullptr;
    bool throwInHandler = false;
};

class TestClientGS : public ClientGS
{
public:
    // The message has no fields, so counting the calls is all there is to record.
    void OnRecv_ClientKeepAliveRet(NetworkProtocol::ClientKeepAliveRet&) override { ++keepAlives; }
    int keepAlives = 0;
};

// A module that takes nothing, so the router has to try the next one.
class RefusingModule : public IProtocolMoudle
{
public:
    // The id of Global as well, so that both modules stand in line for the same packages.
    uint16_t moudleid() const override { return 7; }
    bool Dispatch(ProtocolPackage&) override { return false; }
    ProtocolObjectPool& GetPools() override { return pools; }
    ProtocolPackagePool& GetPackagePools() override { return packages; }
    // Pools of its own, so that a test can tell by address which module the router answered for.
    ProtocolObjectPool pools;
    ProtocolPackagePool packages;
};

// Twelve fixed bytes, a 16-bit little-endian length, the text and one closing byte: "hi" gives 12
// + 2 + 2 + 1 = 17 bytes. The high length byte is fixed at 0, so the text may have at most 255
// bytes.
Bytes ErrorAckBody(const std::string& detail)
{
    Bytes body = B({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<int>(detail.size()), 0});
    body.insert(body.end(), detail.begin(), detail.end());
    body.push_back(2);
    return body;
}

class ProtocolRouterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProtocolRouter::ResetInstanceForTests();
        router().AddListener(&global);
        router().AddListener(&gs);
    }
    // Runs before the fixture's members are destroyed, so the router does not keep pointers to
    // global and gs.
    void TearDown() override { ProtocolRouter::ResetInstanceForTests(); }

    static ProtocolRouter& router() { return ProtocolRouter::Instance(); }

    // A received frame as the receive thread wraps it: a pooled buffer, maybe longer than the body.
    PackagePtr Received(uint16_t moudleid, uint16_t protocolid, const Bytes& body, size_t bufferSize = 0)
    {
        // The pool may hand out a longer buffer than asked for, so the body's real length is
        // passed on separately below.
        std::vector<uint8_t> buffer = receivePool.Alloc(std::max(body.size(), bufferSize));
        std::copy(body.begin(), body.end(), buffer.begin());
        return receivePool.PopByBufferLock(moudleid, protocolid, std::move(buffer), body.size());
    }

    NetTest::CapturedLog log;
    // Outlives the packages a test holds, since those are locals of the test body and return here
    // when released.
    ProtocolPackagePool receivePool{200};
    TestGlobal global;
    TestClientGS gs;
};

} // namespace

TEST_F(ProtocolRouterTest, APackageReachesItsHandlerAndItsMessageGoesBackToThePool)
{
    // Earlier tests may have left messages in the static pool. An empty pool ends up with the one
    // new message, max(0, 1) = 1; a pool of 3 lends one and gets it back, max(3, 1) = 3.
    const int32_t pooled = Global::Pools().Count<NetworkProtocol::ErrorAck>();
    PackagePtr package = Received(7, 0, ErrorAckBody("hi"));
    EXPECT_TRUE(router().Dispatch(package.get()));
    EXPECT_EQ(global.details, (std::vector<std::string>{"hi"}));
    EXPECT_EQ(Global::Pools().Count<NetworkProtocol::ErrorAck>(), std::max(pooled, 1));
    EXPECT_EQ(NetworkProtocol::ErrorAck::Create().get(), global.last); // the very object, reset
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ProtocolRouterTest, UnregisteredModulesAreRefusedWithoutALogLine)
{
    // Only 3 and 7 are registered here. 1, 15 and 16 are ids of existing modules, but without a
    // listener they are treated like 0 and 99.
    for (uint16_t moudleid : {0, 1, 15, 16, 99})
    {
        PackagePtr package = Received(moudleid, 0, {});
        EXPECT_FALSE(router().Dispatch(package.get())) << moudleid;
    }
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(router().GetPools(15), nullptr);
    EXPECT_EQ(router().GetPackagePools(99), nullptr);
    EXPECT_EQ(router().GetPools(7), &Global::Pools());
    EXPECT_EQ(router().GetPackagePools(3), &ClientGS::PackagePools());
}

TEST_F(ProtocolRouterTest, EveryRefusalIsLogged)
{
    // Global's ids end at 21, so 22 is refused for its id alone; the body is well formed.
    PackagePtr unknown = Received(7, 22, ErrorAckBody("x"));
    EXPECT_FALSE(router().Dispatch(unknown.get()));
    // Each of these lines is written at most once a second; forgotten here, so that the next package
    // writes all of its own.
    CorvaFramework::ReceivedValueLine::ForgetAll();

    RefusingModule refusing;
    router().AddListener(&refusing);
    // Global does not know id 30 and the module behind it refuses everything, so this package is
    // turned down twice.
    PackagePtr twice = Received(7, 30, {});
    EXPECT_FALSE(router().Dispatch(twice.get()));

    EXPECT_FALSE(router().Dispatch(nullptr));

    // Each refusing module costs one warning, and one error follows when none is left. Id 30
    // therefore gives two warnings and an error, while a null package gives a single error.
    const std::vector<std::pair<LogKind, std::string>> expected = {
        {LogKind::Warning, "dispatch err 7 22"},
        {LogKind::Error, "Dispatch failed  moudleid=7  protocolid=22"},
        {LogKind::Warning, "dispatch err 7 30"},
        {LogKind::Warning, "dispatch err 7 30"},
        {LogKind::Error, "Dispatch failed  moudleid=7  protocolid=30"},
        {LogKind::Error, "dispatch pkg null"},
    };
    EXPECT_EQ(log.lines, expected);
    EXPECT_TRUE(global.details.empty());
}

TEST_F(ProtocolRouterTest, TheNextModuleIsTriedAfterARefusal)
{
    // The fixture has already put global first, so the order can only be turned round by starting
    // again.
    ProtocolRouter::ResetInstanceForTests();
    RefusingModule refusing;
    router().AddListener(&refusing);
    router().AddListener(&global);
    PackagePtr package = Received(7, 0, ErrorAckBody("second"));
    EXPECT_TRUE(router().Dispatch(package.get()));
    EXPECT_EQ(global.details, (std::vector<std::string>{"second"}));
    // The warning of the first refusal stays, but there is no error, because the package was taken
    // in the end.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"dispatch err 7 0"}));
    // The pools come from the first module registered for the id, even though it refused the
    // package.
    EXPECT_EQ(router().GetPools(7), &refusing.pools);
}

namespace
{

// A module of any id that takes every package, counting them; its handler may register another module.
class CountingModule : public IProtocolMoudle
{
public:
    explicit CountingModule(uint16_t moudle) : id(moudle) {}
    uint16_t moudleid() const override { return id; }
    bool Dispatch(ProtocolPackage&) override
    {
        ++taken;
        if (registerOnDispatch != nullptr)
        {
            // The pointer is cleared before the call, so the module is registered once however
            // many packages follow.
            ProtocolRouter::Instance().AddListener(std::exchange(registerOnDispatch, nullptr));
        }
        return true;
    }
    ProtocolObjectPool& GetPools() override { return pools; }
    ProtocolPackagePool& GetPackagePools() override { return packages; }
    uint16_t id;
    int taken = 0;
    IProtocolMoudle* registerOnDispatch = nullptr;
    ProtocolObjectPool pools;
    ProtocolPackagePool packages;
};

} // namespace

TEST_F(ProtocolRouterTest, TheFirstModuleOfAnIdTakesItsPackagesHoweverModulesAreAdded)
{
    // Ids registered out of order and far apart, a second module behind a first, and a module for a
    // higher id registered from inside a dispatch (the router's tables grow under the running call).
    CountingModule high(40), second(7), late(90), low(1);
    router().AddListener(&high);
    router().AddListener(&second);
    router().AddListener(&low);
    // Not registered by the test itself: late joins only while high handles its first package.
    high.registerOnDispatch = &late;
    // The order matters: 40 has to come before 90, because dispatching it registers the module for
    // 90. Ids 2, 89 and 91 lie between, just below and just above registered ids and must find
    // nobody.
    const struct
    {
        uint16_t moudleid;
        bool handled;
    } cases[] = {{40, true}, {90, true}, {1, true},   {7, true},
                 {3, true},  {2, false}, {89, false}, {91, false}};
    for (const auto& c : cases)
    {
        // Modules 7 and 3 have real dispatchers and need an id and body they can decode; the
        // counting modules take anything.
        PackagePtr package = c.moudleid == 7   ? Received(7, 0, ErrorAckBody("first"))
                             : c.moudleid == 3 ? Received(3, 154, {})
                                               : Received(c.moudleid, 0, {});
        EXPECT_EQ(router().Dispatch(package.get()), c.handled) << c.moudleid;
    }
    EXPECT_EQ(high.taken, 1);
    EXPECT_EQ(late.taken, 1);
    EXPECT_EQ(low.taken, 1);
    EXPECT_EQ(second.taken, 0); // behind Global, which took its package
    EXPECT_EQ(global.details, (std::vector<std::string>{"first"}));
    EXPECT_EQ(gs.keepAlives, 1);
    EXPECT_EQ(router().GetPools(90), &late.pools);
    EXPECT_EQ(router().GetPools(7), &Global::Pools());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ProtocolRouterTest, DecodeAndHandlerErrorsReachTheCallerAndTheMessageStillReturns)
{
    const int32_t pooled = Global::Pools().Count<NetworkProtocol::ErrorAck>();
    // Four bytes end inside the twelve fixed ones, so decoding fails before the handler is
    // reached.
    PackagePtr shortBody = Received(7, 0, B({1, 0, 0, 0}));
    EXPECT_THROW(router().Dispatch(shortBody.get()), WireReadError);
    EXPECT_EQ(Global::Pools().Count<NetworkProtocol::ErrorAck>(), std::max(pooled, 1));

    global.throwInHandler = true;
    PackagePtr failing = Received(7, 0, ErrorAckBody("boom"));
    // This body decodes, so the exception comes from the handler. It passes through the router
    // unchanged, and the message still returns to the pool.
    EXPECT_THROW(router().Dispatch(failing.get()), std::runtime_error);
    EXPECT_EQ(Global::Pools().Count<NetworkProtocol::ErrorAck>(), std::max(pooled, 1));

    global.throwInHandler = false;
    PackagePtr next = Received(7, 0, ErrorAckBody("next"));
    EXPECT_TRUE(router().Dispatch(next.get()));
    // Only the last text is there: the short body never reached the handler and "boom" threw
    // before being stored. The router keeps working after both errors.
    EXPECT_EQ(global.details, (std::vector<std::string>{"next"}));
}

TEST_F(ProtocolRouterTest, APackageWithoutBodyIsDecodedLikeAnyOther)
{
    PackagePtr keepAlive = Received(3, 154, {});
    EXPECT_TRUE(router().Dispatch(keepAlive.get()));
    EXPECT_EQ(gs.keepAlives, 1);

    // Built directly and never given a body. An ErrorAck needs bytes, so this must end in a read
    // error and not in a crash or an empty message.
    ProtocolPackage noBody(7, 0);
    EXPECT_THROW(router().Dispatch(&noBody), WireReadError);
    EXPECT_TRUE(global.details.empty());
}

TEST_F(ProtocolRouterTest, AShortBodyNeverReadsWhatAnEarlierFrameLeftInTheBuffer)
{
    receivePool.SetBufferPoolCount(300);
    Bytes longBody = ErrorAckBody("a long detail text");
    // Released at once, which leaves its 33 bytes (15 and a text of 18) in a pooled buffer.
    Received(7, 0, longBody).reset(); // its buffer goes back to the pool
    // Thirteen bytes are the fixed twelve and half of the text's length. The rest still lies
    // behind them in the reused buffer, so a decoder that went by the buffer's size would succeed
    // with the old text.
    Bytes cut(longBody.begin(), longBody.begin() + 13);
    PackagePtr shortOne = Received(7, 0, cut);
    // Without a reused buffer the check below would prove nothing, so this has to hold first.
    ASSERT_GE(shortOne->body.size(), longBody.size()); // the same buffer, leftovers and all
    EXPECT_THROW(router().Dispatch(shortOne.get()), WireReadError);

    PackagePtr shorter = Received(7, 0, ErrorAckBody("b"));
    EXPECT_TRUE(router().Dispatch(shorter.get()));
    EXPECT_EQ(global.details, (std::vector<std::string>{"b"}));
}

TEST_F(ProtocolRouterTest, DispatchersRefuseOtherModulesAndUnknownIds)
{
    // Handed straight to the dispatcher, past the router's choice by id, so the dispatcher has to
    // check the module id itself.
    PackagePtr chat = Received(2, 0, B({1, 0, 0, 0}));
    EXPECT_FALSE(gs.Dispatch(*chat));
    PackagePtr outside = Received(3, 385, {});
    EXPECT_FALSE(gs.Dispatch(*outside));

    DataInfo data;
    PackagePtr first = Received(15, 0, {});
    EXPECT_TRUE(data.Dispatch(*first));
    // Module 15 has the single id 0, so 1 is already outside.
    PackagePtr second = Received(15, 1, {});
    EXPECT_FALSE(data.Dispatch(*second));
    EXPECT_EQ(data.moudleid(), 15);
}

TEST(ProtocolTables, VerificationListsTheModulesInIdOrder)
{
    std::vector<uint16_t> ids;
    std::vector<std::string> names;
    for (const auto& [id, data] : ProtocolVerification::Datas())
    {
        ids.push_back(id);
        names.push_back(data.name);
        // regex_match has to cover the whole text, so this means exactly 32 lower-case hexadecimal
        // digits.
        EXPECT_TRUE(std::regex_match(data.md5, std::regex("[0-9a-f]{32}"))) << data.md5;
        EXPECT_EQ(data.time, "2019/3/14 17:58:37");
    }
    EXPECT_EQ(ids, (std::vector<uint16_t>{1, 2, 3, 7, 15, 16}));
    EXPECT_EQ(names, (std::vector<std::string>{"ClientDB", "ClientCS", "ClientGS", "Global", "DataInfo",
                                               "FightData"}));
    // The checksum belongs to a module and is not one value shared by all.
    EXPECT_NE(ProtocolVerification::Datas().at(1).md5, ProtocolVerification::Datas().at(2).md5);
}

TEST(ProtocolTables, CatalogNamesEveryClass)
{
    EXPECT_STREQ(NetworkProtocol::ProtocolCatalog::Name(7, 0), "ErrorAck");
    EXPECT_STREQ(NetworkProtocol::ProtocolCatalog::Name(16, 43), "CMD_ACT_FAILED");
    // An unknown id gives null and not an empty text, so callers have to check before printing.
    EXPECT_EQ(NetworkProtocol::ProtocolCatalog::Name(7, 22), nullptr);
    const NetworkProtocol::ProtocolEntry* hp = NetworkProtocol::ProtocolCatalog::Find(16, 3);
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->minWireSize, 11u);

    // Read as little-endian: 4 in four bytes for magicId, 2 in two for targetId, 9 in four for
    // num, and 0xFF as a signed byte for type, which is -1. That is 4 + 2 + 4 + 1 = 11 bytes, the
    // minimum size above.
    const Bytes body = B({4, 0, 0, 0, 2, 0, 9, 0, 0, 0, 0xFF});
    WireReader reader(body);
    EXPECT_EQ(hp->decode(reader)->Dump(), "CMD_HP_CHANGE{magicId=4, targetId=2, num=9, type=-1}");

    size_t records = 0;
    for (const auto& entry : NetworkProtocol::ProtocolCatalog::Entries())
    {
        records += entry.isRecord ? 1 : 0;
    }
    // A lower bound, so that new records do not break the test.
    EXPECT_GE(records, 5u);
}
