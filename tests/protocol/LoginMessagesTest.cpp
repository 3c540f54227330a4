// The login messages against hand-written bytes, their secret fields, and the login proof.
#include "protocol/dispatch/ClientDB.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/LoginProof.h"

#include "framework/net/NetworkBinaryUtility.h"
#include "framework/net/ProtocolPackage.h"
#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using namespace MessageTest;

namespace
{

// Two lower-case digits per byte with the high half first, so 0x4F gives "4f". The case matters
// because the result is compared as text with the expected proofs.
std::string Hex(const std::vector<uint8_t>& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes)
    {
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

// A role list of one role.
Bytes OneRoleList()
{
    // The name travels as GB2312: two characters in four bytes, and the 4 in front counts bytes,
    // not characters. The record has 62 bytes, four more than a role with empty texts.
    const Bytes role = Concat({
        B({9, 0, 0, 0, 0, 0, 0, 0}),                         // guid
        B({4, 0, 0xCF, 0xB5, 0xCD, 0xB3}),                   // name "系统"
        B({0x10, 0, 0, 0}), Zeros(4),                        // level, sn
        B({3, 2, 1, 2}),                                     // roleid 0x0203, job, status
        Zeros(4), Zeros(8),                                  // gssvrid, delete_time
        B({0x11, 0, 0, 0, 0x22, 0, 0, 0}),                   // dye
        B({5, 0}), Zeros(2), Zeros(2),                       // weapon, amulet, mount
        B({0, 0}),                                           // weapon_effect ""
        B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), // weapon_effect_id -1
    });
    // An error number of 0, the text "ok" and the role count 1 come first, then the id of the last
    // role, and only then the role itself.
    return Concat({B({0, 0, 0, 0, 2, 0, 'o', 'k', 1}), B({9, 0, 0, 0, 0, 0, 0, 0}), role});
}

// The role list read field by field with checked reads, as a reference for where a cut body fails.
void ReadRoleListByFields(WireReader& r)
{
    // The values are thrown away, since only the place where a read throws matters. The order and
    // width of the reads must therefore match the message exactly.
    r.Read<int32_t>();
    NetworkBinaryUtility::ReadGB2312String(r);
    // Kept for later, because the last role's id stands between the count and the roles it counts.
    const uint8_t roles = r.Read<uint8_t>();
    r.Read<uint64_t>();
    // The count is checked against the smallest role size before any role is read. A role needs at
    // least 58 bytes and this one has 62, so a cut that leaves fewer than 58 stops at the count,
    // and only the last four cuts get as far as the fields.
    for (size_t i = 0, n = r.CheckCount(roles, ROLE_BRIEF_INFO::MinWireSize); i < n; ++i)
    {
        r.Read<uint64_t>();
        NetworkBinaryUtility::ReadGB2312String(r);
        r.Read<uint32_t>(); // level
        r.Read<uint32_t>(); // sn
        r.Read<uint16_t>(); // roleid
        r.Read<uint8_t>();  // job
        r.Read<uint8_t>();  // status
        r.Read<uint32_t>(); // gssvrid
        r.Read<uint64_t>(); // delete_time
        r.Read<uint32_t>(); // dye
        r.Read<uint32_t>();
        r.Read<uint16_t>(); // weapon
        r.Read<uint16_t>(); // amulet
        r.Read<uint16_t>(); // mount
        NetworkBinaryUtility::ReadGB2312String(r);
        r.Read<int64_t>();
    }
}

} // namespace

TEST(LoginMessages, RoleListAckCountsItsRolesBeforeTheLastRole)
{
    const Bytes wire = OneRoleList();
    auto ack = Decode<GetRoleListAck>(wire);
    EXPECT_EQ(ack->errmsg, "ok");
    EXPECT_EQ(ack->rolenum, 1);
    EXPECT_EQ(ack->last_role, 9u);
    ASSERT_EQ(ack->rolelist.size(), 1u);
    const ROLE_BRIEF_INFO& brief = *ack->rolelist[0];
    EXPECT_EQ(brief.name, "系统");
    EXPECT_EQ(brief.level, 0x10u);
    EXPECT_EQ(brief.roleid, 0x0203);
    EXPECT_EQ(brief.job, 1);
    EXPECT_EQ(brief.status, 2);
    EXPECT_EQ(brief.dye->color_plan2, 0x22u);
    EXPECT_EQ(brief.weapon, 5);
    EXPECT_EQ(brief.weapon_effect_id, -1);
    EXPECT_EQ(Body(*ack), wire);

    // With a role count of 0 the body still ends with the eight bytes of the last role's id.
    auto none = Decode<GetRoleListAck>(Concat({B({0, 0, 0, 0, 0, 0, 0}), Zeros(8)}));
    EXPECT_TRUE(none->rolelist.empty());
}

// The decoder checks runs of fixed fields once; a body cut anywhere still fails with the error of the
// field where a field-by-field read stops.
TEST(LoginMessages, ARoleListCutAnywhereFailsWhereAFieldByFieldReadWould)
{
    const Bytes whole = OneRoleList();
    // Runs over every proper prefix, from the empty body up to one byte short. The whole body is
    // left out because it decodes.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        SCOPED_TRACE(length);
        const Bytes cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length));
        std::string expected;
        try
        {
            WireReader reader(cut);
            ReadRoleListByFields(reader);
        }
        catch (const WireReadError& e)
        {
            expected = e.what();
        }
        // An empty text would mean that the reference got through a cut body. The comparison below
        // would then have nothing to compare with, so the test stops.
        ASSERT_FALSE(expected.empty());
        try
        {
            Decode<GetRoleListAck>(cut);
            ADD_FAILURE() << "a cut body decoded";
        }
        catch (const WireReadError& e)
        {
            // Comparing the texts and not just the exception type shows that both stopped for the
            // same reason at the same field.
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
}

TEST(LoginMessages, ARoleToCreateIsWrittenWholeWithOnlyItsChoicesSet)
{
    auto request = CreateRoleReq::Create();
    request->createrole = ROLE_BRIEF_INFO::Create();
    request->createrole->name = "abc";
    request->createrole->roleid = 0x0102;
    request->createrole->job = 3;
    request->createrole->dye = DYE_INFO::Create();
    // Fields that were not set still take their full width as zeros. Only the name, the role id
    // and the job differ from zero, and the empty effect text is its two count bytes.
    const Bytes wire = Concat({Zeros(8), B({3, 0, 'a', 'b', 'c'}), Zeros(8), B({2, 1, 3, 0}),
                               Zeros(4 + 8 + 8), Zeros(6), B({0, 0}), Zeros(8)});
    EXPECT_EQ(Body(*request), wire);
    // The three letters of "abc" are all that exceeds the smallest size: 61 bytes against 58.
    EXPECT_EQ(wire.size(), ROLE_BRIEF_INFO::MinWireSize + 3);
}

TEST(LoginMessages, ALoginWritesEmptyTextsAsTheirTwoCountBytes)
{
    auto login = LoginReq::Create();
    login->UserName = "bob";
    const std::vector<uint8_t> key = {1, 2, 3, 4, 5, 6, 7, 8};
    // Fill puts the digest into the request's password field, so the password itself is not in the
    // message. The digest has 16 bytes, and on the wire a four-byte length of 16 goes before it.
    // Its value is checked in the next test, not here.
    LoginProof::Fill(*login, "secret", key);
    login->hwid = "h";
    const Bytes wire = Concat({B({3, 0, 'b', 'o', 'b'}), Zeros(4), B({16, 0, 0, 0}), Bytes(login->password),
                               B({1, 0, 'h'}), Zeros(8), B({0}), B({0, 0}), B({0, 0})});
    EXPECT_EQ(Body(*login), wire);
    EXPECT_EQ(Decode<LoginReq>(wire)->password, login->password);
}

TEST(LoginMessages, TheProofDigestsTheLowerCasedNameWithThePasswordThenTheKey)
{
    const std::vector<uint8_t> key = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case
    {
        const char* name;
        const char* password;
        // An empty key skips the second digest, as the third row below shows.
        std::vector<uint8_t> key;
        const char* proof;
    };
    // The first two rows share one proof because the case of the name is dropped before digesting.
    // The later rows repeat this for accented, Greek, Cyrillic, full-width and other letters,
    // where lowering only A to Z would give a different digest and the login would not match.
    const Case cases[] = {
        {"bob", "secret", key, "45605b7e3171f2c0dfff8d7d235f0ffc"},
        {"BoB", "secret", key, "45605b7e3171f2c0dfff8d7d235f0ffc"},
        {"bob", "secret", {}, "24a3ff9cc4f82080e8939c11606901c6"},  // the inner digest alone
        {"bob系", "密码", key, "de59a9951a798f0f3462b6c3047ed164"}, // UTF-8 bytes
        // Every capital, not only A to Z: md5(md5(utf8("élodie") + "secret") + key) and so on.
        {"ÉLODIE", "secret", key, "5bee4f0c029c43302a0365a297b04a39"},
        {"élodie", "secret", key, "5bee4f0c029c43302a0365a297b04a39"},
        {"ΟΔΥΣΣΕΥΣ", "secret", key, "a613355866064e950326e04ab9b7b49d"}, // σ throughout, no final form
        {"ИВАН", "secret", key, "765cfa365814b1365599740cc351e508"},
        {"ＡＢＣ", "secret", key, "8729a4d2a7cbe6e0d3a377c1a3875368"},
        {"\U00010400X", "secret", key, "18d51f0524c1ff2142cfee47e8c77857"},
        {"İSTANBUL", "secret", key, "da6a60e9be84ab16e7e0cc24e833c7d9"}, // İ is a plain i
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Hex(LoginProof::Make(c.name, c.password, c.key)), c.proof) << c.name;
    }
    // The password, unlike the name, keeps its case.
    EXPECT_NE(LoginProof::Make("bob", "Secret", key), LoginProof::Make("bob", "secret", key));
    // Differs from the first key in its last byte alone, which must be enough to change the proof.
    const std::vector<uint8_t> nextKey = {1, 2, 3, 4, 5, 6, 7, 9};
    EXPECT_NE(LoginProof::Make("bob", "secret", nextKey), LoginProof::Make("bob", "secret", key));
    EXPECT_TRUE(LoginProof::Make("", "", key).empty()); // nothing to prove
}

TEST(LoginMessages, ProofsTokensKeysAndCodesShowOnlyTheirLengthInLogs)
{
    struct Case
    {
        const char* message;
        std::vector<const char*> secrets;
    };
    // The lengths are those of the values in the shared samples, so changing a sample means
    // changing its row here.
    const Case cases[] = {
        {"LoginReq", {"password=<2 bytes>", "session_key=<8 bytes>"}},
        {"RandKeyNtf", {"code=<2 bytes>"}},
        {"ReLoginReq", {"session_key=<14 bytes>"}},
        {"VerifyReLoginReq", {"old_session_key=<8 bytes>", "new_session_key=<8 bytes>"}},
        {"LoginReq3rd", {"token=<2 bytes>"}},
        {"EncryptNtf", {"encode_data=<2 bytes>", "decode_data=<3 bytes>"}},
    };
    for (const Case& c : cases)
    {
        const auto* sample = MessageTest::FindSample(c.message);
        ASSERT_NE(sample, nullptr) << c.message;
        const std::string dump = sample->make()->Dump();
        for (const char* secret : c.secrets)
        {
            EXPECT_NE(dump.find(secret), std::string::npos) << dump;
        }
    }
    // Finding a length in the dump does not prove that the value is absent. This part sets a known
    // text and checks that it appears nowhere in the dump.
    auto relogin = ReLoginReq::Create();
    relogin->session_key = "key-text";
    EXPECT_EQ(relogin->Dump().find("key-text"), std::string::npos);
}

TEST(LoginMessages, AnEmptyRandomKeyDecodesToNoBytes)
{
    // The key has a four-byte length in front. A length of 0 is a valid, empty key, while a length
    // of 3 with two bytes behind it is an error and not a shorter key.
    auto key = Decode<RandKeyNtf>(B({0, 0, 0, 0}));
    EXPECT_TRUE(key->code.empty());
    EXPECT_THROW(Decode<RandKeyNtf>(B({3, 0, 0, 0, 1, 2})), WireReadError);
}

namespace
{

// Counts the calls of a single handler and leaves the others as ClientDB has them.
class HeartBeats : public ClientDB
{
public:
    void OnRecv_HeartBeatReq(HeartBeatReq&) override { ++beats; }
    int beats = 0;
};

} // namespace

TEST(LoginMessages, AHeartBeatWithoutBodyStillReachesItsHandler)
{
    HeartBeats module;
    // Module 1, id 21, with no body: a message without fields decodes from nothing, so the handler
    // must still run.
    ProtocolPackage package(1, 21);
    EXPECT_TRUE(module.Dispatch(package));
    EXPECT_EQ(module.beats, 1);
    // An id that the module does not know makes Dispatch return false instead of throwing.
    ProtocolPackage beyond(1, 23);
    EXPECT_FALSE(module.Dispatch(beyond));
}
