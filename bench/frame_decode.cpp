// Decoding a stream of received frames: header, pooled body buffer, router, dispatcher and the
// generated decoder of each message, against copying the same bytes.
#include "framework/log/CDebug.h"
#include "framework/net/NetworkDefine.h"
#include "framework/net/ProtocolPackagePool.h"
#include "framework/net/WireWriter.h"
#include "protocol/dispatch/ClientCS.h"
#include "protocol/dispatch/ClientDB.h"
#include "protocol/dispatch/ClientGS.h"
#include "protocol/dispatch/Global.h"
#include "framework/net/ProtocolRouter.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/GlobalMessages.h"

#include <benchmark/benchmark.h>

#include <cstring>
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

void BM_FrameDecode(benchmark::State& state)
{
    CDebug::SetConsole([](LogKind, const std::string&) {});
    ClientDB db;
    ClientCS cs;
    ClientGS gs;
    Global global;
    ProtocolRouter::ResetInstanceForTests();
    for (IProtocolMoudle* module : std::initializer_list<IProtocolMoudle*>{&db, &cs, &gs, &global})
    {
        ProtocolRouter::Instance().AddListener(module);
    }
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
    ProtocolRouter::ResetInstanceForTests();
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

} // namespace

BENCHMARK(BM_FrameDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameDecode_Baseline)->Unit(benchmark::kMillisecond);
