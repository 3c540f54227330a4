// Decoding a stream of received frames: header, pooled body buffer, router, dispatcher and the
// generated decoder of each message, against copying the same bytes (the physical limit) and against a
// hand-written decode of the same frames into plain structs (the same work without the machinery).
// The slab benchmarks take the production path in batches (what one read cuts and one frame
// dispatches), bodies read in place in the receive thread's blocks, against a hand decode of the same
// blocks that owns its own code page 936 table; both time only the decode of each block just written.
#include "framework/log/CDebug.h"
#include "framework/net/DispatchGuard.h"
#include "framework/net/NetModuleSupport.h"
#include "framework/net/NetRecv.h"
#include "framework/net/NetworkDefine.h"
#include "framework/net/ProtocolPackagePool.h"
#include "framework/net/ProtocolRouter.h"
#include "framework/net/RecvChunk.h"
#include "framework/net/RecvSlab.h"
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "framework/text/TextEncoding.h"
#include "protocol/dispatch/ClientCS.h"
#include "protocol/dispatch/ClientDB.h"
#include "protocol/dispatch/ClientGS.h"
#include "protocol/dispatch/Global.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/GlobalMessages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <iconv.h>
#include <string>
#include <vector>

using namespace CorvaFramework;
using namespace NetworkProtocol;

namespace
{

constexpr int FrameCount = 100000;

void AppendFrame(std::vector<uint8_t>& stream, const BaseProtocol& message)
{
    WireWriter body;
    message.WriteBody(body);
    uint8_t header[NetworkDefine::HEAD_LEN];
    FrameHeader::ForBody(message.GetMoudleID(), message.GetProtocolID(), body.Size()).WriteTo(header);
    stream.insert(stream.end(), header, header + sizeof(header));
    stream.insert(stream.end(), body.Bytes().begin(), body.Bytes().end());
}

// Error prompts, chat lines, role lists, check lists and fight scripts in turn.
std::vector<uint8_t> MixedStream()
{
    auto error = ErrorAck::Create();
    error->ecode = 7;
    error->detail = "背包已满，无法获得物品";
    auto chat = PrivateChatNtf::Create();
    chat->chat_message = CHAT_MSG::Create();
    chat->chat_message->role_name = "player";
    chat->chat_message->message = "hello, 今晚一起组队吗?";
    auto roles = GetRoleListAck::Create();
    roles->rolenum = 3;
    for (int i = 0; i < 3; ++i)
    {
        auto role = ROLE_BRIEF_INFO::Create();
        role->name = "角色" + std::to_string(i);
        role->dye = DYE_INFO::Create();
        roles->rolelist.push_back(std::move(role));
    }
    auto checks = GetMD5CheckListAck::Create();
    checks->md5_list_num = 4;
    checks->check_num.assign(4, 1);
    for (int i = 0; i < 4; ++i)
    {
        checks->md5_list.push_back(CHECK_BUFF::Create());
        checks->md5_list.back()->md5_data.assign(32, 5);
    }
    auto fight = FightDataNtf::Create();
    fight->buf.assign(120, 3);
    fight->size = 120;

    const BaseProtocol* kinds[] = {error.get(), chat.get(), roles.get(), checks.get(), fight.get()};
    std::vector<uint8_t> stream;
    for (int i = 0; i < FrameCount; ++i)
    {
        AppendFrame(stream, *kinds[i % 5]);
    }
    return stream;
}

const std::vector<uint8_t>& Stream()
{
    static const std::vector<uint8_t> stream = MixedStream();
    return stream;
}

// The stream as the receive thread holds it after its reads: blocks of at most 64 KiB, each of whole
// frames.
struct ReadBlocks
{
    static constexpr size_t kBlockBytes = size_t{64} * 1024;

    ReadBlocks()
    {
        const std::vector<uint8_t>& stream = Stream();
        size_t at = 0;
        while (at < stream.size())
        {
            size_t end = at;
            while (end < stream.size())
            {
                const auto header = FrameHeader::Parse(std::span<const uint8_t, NetworkDefine::HEAD_LEN>(
                    stream.data() + end, NetworkDefine::HEAD_LEN));
                const size_t frame = NetworkDefine::HEAD_LEN + static_cast<size_t>(header.BodyLength());
                if (end - at + frame > kBlockBytes)
                {
                    break;
                }
                end += frame;
            }
            blocks.emplace_back(kBlockBytes);
            starts.push_back(at);
            sizes.push_back(end - at);
            at = end;
        }
    }

    // Block i as a read has just left it: written, so in cache when its frames are cut. A pass over
    // blocks written long before would read them cold from memory, which no decoder meets in the client
    // and which costs a path that walks a block's headers before its bodies more than one that walks
    // them together. Untimed: it stands for the read itself.
    std::span<const uint8_t> Read(size_t i) const
    {
        std::memcpy(blocks[i]->Data(), Stream().data() + starts[i], sizes[i]);
        return {blocks[i]->Data(), sizes[i]};
    }

    std::vector<RecvChunkOwner> blocks;
    std::vector<size_t> starts;
    std::vector<size_t> sizes;
};

// Seconds spent in `decode`, which runs on a block just read.
template <class Decode> double Timed(Decode&& decode)
{
    const auto start = std::chrono::steady_clock::now();
    decode();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const ReadBlocks& Blocks()
{
    static const ReadBlocks blocks;
    return blocks;
}

// The four wire modules' generated dispatchers behind a fresh router, for one benchmark; quiet log.
struct RoutedModules
{
    RoutedModules()
    {
        CDebug::SetConsole([](LogKind, const std::string&) {});
        ProtocolRouter::ResetInstanceForTests();
        for (IProtocolMoudle* module : std::initializer_list<IProtocolMoudle*>{&db, &cs, &gs, &global})
        {
            ProtocolRouter::Instance().AddListener(module);
        }
    }
    ~RoutedModules() { ProtocolRouter::ResetInstanceForTests(); }
    RoutedModules(const RoutedModules&) = delete;
    RoutedModules& operator=(const RoutedModules&) = delete;

    ClientDB db;
    ClientCS cs;
    ClientGS gs;
    Global global;
};

void BM_FrameDecode(benchmark::State& state)
{
    const RoutedModules modules;
    ProtocolPackagePool receive(200);
    receive.SetBufferPoolCount(300);
    const std::vector<uint8_t>& stream = Stream();
    for (auto _ : state)
    {
        size_t at = 0;
        int handled = 0;
        while (at < stream.size())
        {
            const auto header = FrameHeader::Parse(std::span<const uint8_t, NetworkDefine::HEAD_LEN>(
                stream.data() + at, NetworkDefine::HEAD_LEN));
            const size_t bodyLength = static_cast<size_t>(header.BodyLength());
            at += NetworkDefine::HEAD_LEN;
            std::vector<uint8_t> buffer = receive.Alloc(bodyLength);
            std::memcpy(buffer.data(), stream.data() + at, bodyLength);
            at += bodyLength;
            PackagePtr package =
                receive.PopByBufferLock(header.moudleid, header.protocolid, std::move(buffer), bodyLength);
            handled += ProtocolRouter::Instance().Dispatch(package.get()) ? 1 : 0;
        }
        if (handled != FrameCount)
        {
            state.SkipWithError("a frame was not handled");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void BM_FrameDecode_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& stream = Stream();
    std::vector<uint8_t> copy(stream.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), stream.data(), stream.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

// The five messages of the stream as plain structs, read field by field in wire order.
struct PlainError
{
    int32_t ecode = 0;
    uint64_t guid = 0;
    std::string detail;
    uint8_t prompt_type = 0;
};
struct PlainChat
{
    uint8_t type = 0;
    std::string role_name;
    uint8_t role = 0;
    std::string message;
};
struct PlainRole
{
    uint64_t guid = 0;
    std::string name;
    uint32_t level = 0, sn = 0;
    uint16_t roleid = 0;
    uint8_t job = 0, status = 0;
    uint32_t gssvrid = 0;
    uint64_t delete_time = 0;
    uint32_t color_plan1 = 0, color_plan2 = 0;
    uint16_t weapon = 0, amulet = 0, mount = 0;
    std::string weapon_effect;
    int64_t weapon_effect_id = 0;
};
struct PlainRoles
{
    int32_t errcode = 0;
    std::string errmsg;
    uint8_t rolenum = 0;
    uint64_t last_role = 0;
    std::vector<PlainRole> rolelist;
};
struct PlainChecks
{
    std::vector<uint16_t> check_num;
    std::vector<std::array<int8_t, 32>> md5_list;
};
struct PlainFight
{
    std::vector<uint8_t> buf;
};

// The benchmark's own code page 936 decoder: the UTF-8 form of every double-byte code, asked of the
// converter once, then one table look-up per character; a code without a character reads "?".
class HandGbk
{
public:
    HandGbk() : m_Table(kLeads * kTrails)
    {
        const iconv_t cd = iconv_open("UTF-8", "CP936");
        for (uint32_t lead = 0; lead < kLeads; ++lead)
        {
            for (uint32_t trail = 0; trail < kTrails; ++trail)
            {
                char in[2] = {static_cast<char>(0x81 + lead), static_cast<char>(0x40 + trail)};
                char out[4] = {};
                char* inPtr = in;
                char* outPtr = out;
                size_t inLeft = 2, outLeft = sizeof(out);
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                Entry& entry = m_Table[lead * kTrails + trail];
                if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
                {
                    entry.length = static_cast<uint8_t>(sizeof(out) - outLeft);
                    std::memcpy(entry.bytes, out, entry.length);
                }
            }
        }
        iconv_close(cd);
    }

    void Decode(std::span<const uint8_t> gbk, std::string& out) const
    {
        out.resize(gbk.size() * 2);
        char* o = out.data();
        const uint8_t* p = gbk.data();
        const uint8_t* end = p + gbk.size();
        while (p < end)
        {
            const uint8_t lead = *p;
            if (lead < 0x80)
            {
                *o++ = static_cast<char>(lead);
                ++p;
                continue;
            }
            const Entry* entry = nullptr;
            if (lead >= 0x81 && lead <= 0xFE && end - p >= 2 && p[1] >= 0x40 && p[1] <= 0xFE)
            {
                entry = &m_Table[(lead - 0x81u) * kTrails + (p[1] - 0x40u)];
            }
            if (entry != nullptr && entry->length > 0)
            {
                std::memcpy(o, entry->bytes, 4);
                o += entry->length;
                p += 2;
            }
            else
            {
                *o++ = '?';
                ++p;
            }
        }
        out.resize(static_cast<size_t>(o - out.data()));
    }

private:
    static constexpr uint32_t kLeads = 0xFE - 0x81 + 1;
    static constexpr uint32_t kTrails = 0xFE - 0x40 + 1;
    struct Entry
    {
        char bytes[4] = {};
        uint8_t length = 0;
    };
    std::vector<Entry> m_Table;
};

const HandGbk& OwnGbk()
{
    static const HandGbk gbk;
    return gbk;
}

void ReadText(WireReader& r, std::string& out)
{
    const uint16_t length = r.Read<uint16_t>();
    OwnGbk().Decode(r.ReadSpan(length), out);
}

bool DecodeByHand(uint16_t moudle, uint16_t protocol, std::span<const uint8_t> body, size_t& sink)
{
    WireReader r(body);
    if (moudle == 7 && protocol == 0)
    {
        PlainError m;
        m.ecode = r.Read<int32_t>();
        m.guid = r.Read<uint64_t>();
        ReadText(r, m.detail);
        m.prompt_type = r.Read<uint8_t>();
        sink += m.detail.size();
        return true;
    }
    if (moudle == 2 && protocol == 1)
    {
        PlainChat m;
        m.type = r.Read<uint8_t>();
        ReadText(r, m.role_name);
        m.role = r.Read<uint8_t>();
        ReadText(r, m.message);
        sink += m.message.size();
        return true;
    }
    if (moudle == 1 && protocol == 10)
    {
        PlainRoles m;
        m.errcode = r.Read<int32_t>();
        ReadText(r, m.errmsg);
        m.rolenum = r.Read<uint8_t>();
        m.last_role = r.Read<uint64_t>();
        m.rolelist.resize(r.CheckCount(m.rolenum, 8));
        for (PlainRole& role : m.rolelist)
        {
            role.guid = r.Read<uint64_t>();
            ReadText(r, role.name);
            role.level = r.Read<uint32_t>();
            role.sn = r.Read<uint32_t>();
            role.roleid = r.Read<uint16_t>();
            role.job = r.Read<uint8_t>();
            role.status = r.Read<uint8_t>();
            role.gssvrid = r.Read<uint32_t>();
            role.delete_time = r.Read<uint64_t>();
            role.color_plan1 = r.Read<uint32_t>();
            role.color_plan2 = r.Read<uint32_t>();
            role.weapon = r.Read<uint16_t>();
            role.amulet = r.Read<uint16_t>();
            role.mount = r.Read<uint16_t>();
            ReadText(r, role.weapon_effect);
            role.weapon_effect_id = r.Read<int64_t>();
        }
        sink += m.rolelist.size();
        return true;
    }
    if (moudle == 3 && protocol == 173)
    {
        PlainChecks m;
        const size_t n = r.CheckCount(r.Read<uint16_t>(), 2);
        m.check_num.resize(n);
        for (uint16_t& check : m.check_num)
        {
            check = r.Read<uint16_t>();
        }
        m.md5_list.resize(r.CheckCount(n, 32));
        for (auto& md5 : m.md5_list)
        {
            std::memcpy(md5.data(), r.ReadSpan(32).data(), 32);
        }
        sink += m.md5_list.size();
        return true;
    }
    if (moudle == 3 && protocol == 246)
    {
        PlainFight m;
        const size_t n = r.CheckCount(r.Read<int32_t>(), 1);
        const auto bytes = r.ReadSpan(n);
        m.buf.assign(bytes.begin(), bytes.end());
        sink += m.buf.size();
        return true;
    }
    return false;
}

// One pass over the stream (or one read block); out of line so that a profile can count one pass's
// instructions.
[[gnu::noinline]] int HandDecodePass(std::span<const uint8_t> stream, size_t& sink)
{
    size_t at = 0;
    int handled = 0;
    while (at < stream.size())
    {
        const auto header = FrameHeader::Parse(
            std::span<const uint8_t, NetworkDefine::HEAD_LEN>(stream.data() + at, NetworkDefine::HEAD_LEN));
        const size_t bodyLength = static_cast<size_t>(header.BodyLength());
        at += NetworkDefine::HEAD_LEN;
        handled += DecodeByHand(header.moudleid, header.protocolid,
                                std::span<const uint8_t>(stream.data() + at, bodyLength), sink)
                       ? 1
                       : 0;
        at += bodyLength;
    }
    return handled;
}

// The hand decode into plain structs, texts through the benchmark's own decoder.
void BM_FrameDecode_HandWritten(benchmark::State& state)
{
    const std::vector<uint8_t>& stream = Stream();
    OwnGbk();
    size_t sink = 0;
    for (auto _ : state)
    {
        if (HandDecodePass(stream, sink) != FrameCount)
        {
            state.SkipWithError("a frame was not decoded");
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

// What the reader and the dispatch routine keep across batches.
struct SlabPath
{
    explicit SlabPath(size_t batchSize) : batchSize(batchSize), receive(kRecvPoolPackages), slab(receive)
    {
        receive.SetBufferPoolCount(kRecvPoolBuffers, kRecvPoolSpareBytes);
        batch.reserve(batchSize);
        taken.reserve(batchSize);
    }

    // One pass over the read blocks, answering the frames handled and adding the time spent cutting
    // and dispatching them to `seconds`.
    int Pass(const ReadBlocks& blocks, double& seconds)
    {
        int handled = 0;
        for (size_t b = 0; b < blocks.blocks.size(); ++b)
        {
            const std::span<const uint8_t> bytes = blocks.Read(b);
            seconds += Timed([&] { handled += Cut(*blocks.blocks[b], bytes); });
        }
        seconds += Timed([&] { handled += Dispatch(); });
        return handled;
    }

    // The frames of one read lent in place, each full batch dispatched; out of line so that a profile
    // can count its instructions.
    [[gnu::noinline]] int Cut(RecvChunk& block, std::span<const uint8_t> bytes)
    {
        int handled = 0;
        slab.Stamp(ProtocolPackage::StampNow());
        size_t at = 0;
        while (at < bytes.size())
        {
            const auto header = FrameHeader::Parse(
                std::span<const uint8_t, NetworkDefine::HEAD_LEN>(bytes.data() + at, NetworkDefine::HEAD_LEN));
            const size_t bodyLength = static_cast<size_t>(header.BodyLength());
            at += NetworkDefine::HEAD_LEN;
            batch.push_back(slab.LendInPlace(header.moudleid, header.protocolid, block, at, bodyLength));
            at += bodyLength;
            if (batch.size() == batchSize)
            {
                handled += Dispatch();
            }
        }
        return handled;
    }

    // The batch through the queue to the dispatch guard, then back to the pool as one frame's.
    int Dispatch()
    {
        int handled = 0;
        queue.PushAll(batch);
        queue.TakeInto(taken, batchSize, [](const ProtocolPackage&) { return false; });
        for (PackagePtr& package : taken)
        {
            handled += guard.Dispatch(*package, package->moudleid, package->protocolid) ? 1 : 0;
        }
        receive.ReturnAll(taken);
        return handled;
    }

    const size_t batchSize;
    ProtocolPackagePool receive;
    NetRecvQueue queue;
    DispatchGuard guard;
    std::vector<PackagePtr> batch;
    std::vector<PackagePtr> taken;
    // Refills from receive, so it is made after it and ends before it.
    RecvSlab slab;
};

// The production path in batches of state.range(0) frames: the receive thread's slab lends each frame in
// place of a read, the batch goes through the receive queue, and the dispatch routine hands each package to
// the router through the dispatch guard and gives the frame's packages back. The pool is sized as the
// net module sizes its own.
void BM_FrameDecodeSlab(benchmark::State& state)
{
    const RoutedModules modules;
    const ReadBlocks& blocks = Blocks();
    SlabPath path(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        double seconds = 0;
        if (path.Pass(blocks, seconds) != FrameCount)
        {
            state.SkipWithError("a frame was not handled");
        }
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Stream().size()));
}

// The same hand decode over the same read blocks, beside each batch size of BM_FrameDecodeSlab (it has
// no batches to cut).
void BM_FrameDecodeSlab_HandWritten(benchmark::State& state)
{
    const ReadBlocks& blocks = Blocks();
    OwnGbk();
    size_t sink = 0;
    for (auto _ : state)
    {
        int handled = 0;
        double seconds = 0;
        for (size_t b = 0; b < blocks.blocks.size(); ++b)
        {
            const std::span<const uint8_t> bytes = blocks.Read(b);
            seconds += Timed([&] { handled += HandDecodePass(bytes, sink); });
        }
        if (handled != FrameCount)
        {
            state.SkipWithError("a frame was not decoded");
        }
        state.SetIterationTime(seconds);
    }
    benchmark::DoNotOptimize(sink);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Stream().size()));
}

} // namespace

BENCHMARK(BM_FrameDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameDecode_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameDecode_HandWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameDecodeSlab)->Arg(64)->Arg(200)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameDecodeSlab_HandWritten)
    ->Arg(64)
    ->Arg(200)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
