#pragma once
// What the fuzz targets of the generated tables share: a quiet engine, and one pool per kind of column
// picked by the input's first byte. Each target loads the rest of the input in its form into the pool
// and writes every row out again in every form; nothing may crash, hang or over-allocate.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/config/DBDataPoolsInfo.h"
#include "framework/log/CDebug.h"
#include "platform/engine/Engine.h"
#include "tables/engine/TableRegistry.h"
#include "tables/items.h"
#include "tables/launcher.h"
#include "tables/presentation.h"
#include "tables/scenes.h"
#include "tables/world.h"
#include "tests/fixtures/QuietEngine.h"

namespace TableRowsFuzz
{

inline void Quiet()
{
    static const std::unique_ptr<Platform::Engine::EngineInstance> engine = []
    {
        CorvaFramework::CDebug::SetConsole([](CorvaFramework::LogKind, const std::string&) {});
        CorvaFramework::CDebug::LogLv = CorvaFramework::LogLevel::Close; // unflushed lines would pile up
        CorvaFramework::CDebug::UseOutPutFile = false;
        CorvaTables::RegisterTables();
        return CorvaTest::QuietEngine("corva-fuzz-table-rows");
    }();
}

// Every form written out again, so a row that loaded in a broken state shows itself. A writer may
// refuse a value that its form cannot hold (a sprite without name has no binary form) with an error.
inline void WriteBack(CorvaFramework::IDataPool& pool)
{
    try
    {
        CorvaFramework::BinaryWriter writer;
        pool.ToBinary(writer);
        CorvaFramework::ByteBlockList blocks;
        pool.ToBinaryEx(blocks);
        std::vector<std::string> lines;
        pool.ToStringData(lines);
    }
    catch (const std::invalid_argument&)
    {
    }
}

// Nested records, vectors and arrays; a curve and optional value; enums and strings; a two-key table; a
// DB table with a 64-bit column; sprites and asset kinds; a table with a serializer of its own; pairs of
// texts.
constexpr uint8_t kKinds = 9;
inline CorvaFramework::IDataPool& Pick(uint8_t selector)
{
    switch (selector % kKinds)
    {
    case 8:
        return GameOvrConfigDataPool::Instance();
    case 6:
        return GUIAtlasDataPool::Instance();
    case 7:
        return WeaponDataPool::Instance();
    case 0:
        return LineupDataPool::Instance();
    case 1:
        return SceneDynamicItemConfigDataPool::Instance();
    case 2:
        return GUITweenInfoDataPool::Instance();
    case 3:
        return BootConfigDataPool::Instance();
    case 4:
        return item_enhance_extraDataPool::Instance();
    default:
        return function_openDataPool::Instance();
    }
}

// The kinds above, then every pool of the DB registry (selector kKinds and on, in slot order).
inline CorvaFramework::IDataPool& PickAny(uint8_t selector)
{
    const auto& db = CorvaGame::DBDataPoolsInfo::GetDataPools();
    if (selector < kKinds || db.empty())
        return Pick(selector);
    return *db[static_cast<size_t>(selector - kKinds) % db.size()];
}

// Runs `load` on the picked pool with the input after its first byte.
template <class Load>
int Run(const uint8_t* data, size_t size, Load load, CorvaFramework::IDataPool& (*pick)(uint8_t) = Pick)
{
    Quiet();
    if (size == 0)
        return 0;
    CorvaFramework::IDataPool& pool = pick(data[0]);
    try
    {
        load(pool, std::span<const uint8_t>(data + 1, size - 1));
    }
    catch (const std::exception&)
    {
        // Errors of a body's count reach the loader's caller by design.
    }
    WriteBack(pool);
    pool.Clear();
    return 0;
}

} // namespace TableRowsFuzz
