// The serialisation hub's binary-frame and keyed-byte readers on arbitrary bytes: a read never
// crashes, hangs or over-allocates, and a value it answers writes and reads back to the same bytes.
// The first byte picks the declared type (low bits) and whether type names are stored (top bit).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "framework/log/CDebug.h"
#include "framework/serialization/AssetType.h"
#include "framework/serialization/BinaryExRecords.h"
#include "framework/serialization/Curve.h"
#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/SpriteData.h"
#include "platform/engine/math/Color32.h"
#include "platform/engine/math/Gradient.h"
#include "platform/engine/math/Hash128.h"
#include "platform/engine/math/Keyframe.h"
#include "tests/framework/serialization/DataSerializeTestRows.h"

namespace
{

using namespace CorvaFramework;
using namespace Platform::Engine;
using Platform::Runtime::Boxed;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeOf;

const std::vector<const TypeInfo*>& DeclaredTypes()
{
    static const std::vector<const TypeInfo*> types = []
    {
        DataSerializeTestRows::Register();
        return std::vector<const TypeInfo*>{
            &TypeOf<std::optional<bool>>(),
            &TypeOf<std::optional<float>>(),
            &TypeOf<bool>(),
            &TypeOf<float>(),
            &TypeOf<Vector2>(),
            &TypeOf<std::optional<Vector3>>(),
            &TypeOf<Vector3>(),
            &TypeOf<Vector4>(),
            &TypeOf<Rect>(),
            &TypeOf<Quaternion>(),
            &TypeOf<std::optional<Color>>(),
            &TypeOf<Color>(),
            &TypeOf<Color32>(),
            &TypeOf<SpriteData>(),
            &TypeOf<Keyframe>(),
            &TypeOf<Curve>(),
            &TypeOf<GradientAlphaKey>(),
            &TypeOf<GradientColorKey>(),
            &TypeOf<Gradient>(),
            &TypeOf<Hash128>(),
            &TypeOf<AssetType>(),
            &TypeOf<std::shared_ptr<StringPair>>(),
            &TypeOf<DataSerializeTestRows::Mood>(),
            &TypeOf<DataSerializeTestRows::Weapon>(),
            &TypeOf<Boxed>(),
        };
    }();
    return types;
}

std::vector<uint8_t> Frame(const Boxed& value, std::string_view realType)
{
    BinaryWriter writer;
    DataSerializeUtil::ToBinary(value, writer, realType);
    return writer.TakeBytes();
}

// What a reader answered must be written again the same way after one more read. Writers refuse a
// few values by design (a default sprite has no name to write), and those are skipped.
void CheckRoundTrip(const TypeInfo& type, const Boxed& value, std::string_view realType)
{
    if (value.IsNull())
    {
        return;
    }
    std::vector<uint8_t> once;
    try
    {
        once = Frame(value, realType);
    }
    catch (const std::invalid_argument&)
    {
        return;
    }
    BinaryReader reader(once);
    const std::vector<uint8_t> twice = Frame(DataSerializeUtil::FromBinary(type, reader, realType), realType);
    if (once != twice || reader.Remaining() != 0)
    {
        std::fprintf(stderr, "%s: round trip differs (%zu and %zu bytes)\n", type.FullName().c_str(),
                     once.size(), twice.size());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Every bad input logs a line with a stack trace; the log itself is not under test here.
    static const bool quiet = []
    {
        CDebug::SetConsole([](LogKind, const std::string&) {});
        CDebug::LogLv = LogLevel::Close;
        return true;
    }();
    (void)quiet;
    if (size < 1)
    {
        return 0;
    }
    const auto& types = DeclaredTypes();
    const TypeInfo& type = *types[(data[0] & 0x7F) % types.size()];
    const std::string_view realType = (data[0] & 0x80) != 0 ? "Type" : "";
    const std::span<const uint8_t> body(data + 1, size - 1);

    BinaryReader reader(body);
    CheckRoundTrip(type, DataSerializeUtil::FromBinary(type, reader, realType), realType);

    const std::vector<uint8_t> bytes(body.begin(), body.end());
    const Boxed keyed = DataSerializeUtil::FromBinaryEx(type, &bytes, realType);
    if (!keyed.IsNull() && AsDataRow(keyed) == nullptr)
    {
        CheckRoundTrip(type, keyed, realType);
    }
    return 0;
}
