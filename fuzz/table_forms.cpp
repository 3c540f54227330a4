// The table file readers on arbitrary bytes: the plain binary form (version header and body) and the
// compressed text form (".mcs": archive envelope, lines, body), for each pool kind. A load answers or
// raises a std::exception to its caller; it never crashes, hangs or over-allocates, and what a pool
// holds afterwards writes out again.
//
// The first byte picks the pool kind (bits 0-1: keyed, list, two-key), the form (bit 2: binary, text)
// and the table's folder kind (bit 3: a DB table with version header and row lengths, or a game-setting
// table without either); the rest is the form's plain bytes. Text inputs are enciphered first, so the
// reader's own deciphering succeeds and the archive and lines underneath are what is fuzzed.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "framework/crypto/TableCipher.h"
#include "framework/log/CDebug.h"
#include "platform/engine/Engine.h"
#include "tests/framework/config/TableTestRows.h"

namespace
{

using namespace TableTestRows;

void Quiet()
{
    static const std::unique_ptr<Platform::Engine::EngineInstance> engine = []
    {
        CDebug::SetConsole([](LogKind, const std::string&) {});
        CDebug::LogLv = LogLevel::Close; // unflushed lines would pile up
        CDebug::UseOutPutFile = false;
        Register();
        Platform::Engine::EngineOptions options;
        const auto root = std::filesystem::temp_directory_path() / "corva-fuzz-table-forms";
        options.persistentDataPath = root / "persistent";
        options.streamingAssetsPath = root / "streaming";
        options.consoleLog = false;
        return std::make_unique<Platform::Engine::EngineInstance>(std::move(options));
    }();
}

template <class Pool> void Load(uint8_t selector, std::span<const uint8_t> bytes)
{
    Pool pool;
    pool.identity.type = (selector & 8) != 0 ? PathType::GameSetting : PathType::DB;
    // A load answers every failure of its bytes; one that raises is a finding.
    if ((selector & 4) != 0)
    {
        pool.FromStringFileByDatas(TableCipher::Encrypt(bytes), false);
    }
    else
    {
        pool.FromBytesDecrypt(bytes, "", false);
    }
    BinaryWriter writer;
    pool.ToBinary(writer);
    std::vector<std::string> lines;
    pool.ToStringData(lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Quiet();
    if (size == 0)
    {
        return 0;
    }
    const uint8_t selector = data[0];
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    switch (selector & 3)
    {
    case 0:
        Load<GearPool<>>(selector, bytes);
        break;
    case 1:
        Load<GearListPool<>>(selector, bytes);
        break;
    default:
        Load<GearLevelPool<>>(selector, bytes);
        break;
    }
    return 0;
}
