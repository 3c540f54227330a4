/*
 * Describes the pair templates and the records derived from them to the runtime type registry,
 * then turns records into object-graph bytes and back. The registered class and field names are
 * what stored bytes refer to, so renaming one cuts off data already written.
 */
#include "framework/serialization/BinaryExRecords.h"

#include <mutex>
#include <stdexcept>

#include "framework/serialization/ObjectBytesReader.h"
#include "framework/serialization/SerializeUtility.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace CorvaFramework
{

namespace
{

using namespace Platform::Runtime;

// The number of Args selects the fields: two give Key and Value, three to five give Value1 up to
// that number. Args are passed apart from P because they form the registered generic name and need
// not equal the C++ field types.
template <class P, class... Args> void RegisterPair(const char* definition)
{
    auto builder = DefineClass<P>(GenericTypeName<Args...>(definition)).Serializable();
    if constexpr (sizeof...(Args) == 2)
    {
        builder.Field("Key", &P::Key).Field("Value", &P::Value);
    }
    else
    {
        builder.Field("Value1", &P::Value1).Field("Value2", &P::Value2).Field("Value3", &P::Value3);
        if constexpr (sizeof...(Args) >= 4)
        {
            builder.Field("Value4", &P::Value4);
        }
        if constexpr (sizeof...(Args) == 5)
        {
            builder.Field("Value5", &P::Value5);
        }
    }
    builder.Register();
}

// A record adds no fields of its own; they come from P, which Register puts in first.
template <class R, class P> void RegisterRecord(const char* name)
{
    DefineClass<R>(name).template Base<P>().Serializable().Register();
}

} // namespace

void BinaryExRecords::Register()
{
    static std::once_flag once;
    // Concurrent callers wait until the first has finished. If the registration throws, the flag
    // stays unset and the next call runs it again.
    std::call_once(
        once,
        []
        {
            RegisterPair<Pair<float, float>, float, float>("CorvaFramework.Pair`2");
            RegisterPair<Pair3<float, float, float>, float, float, float>("CorvaFramework.Pair3`3");
            RegisterPair<Pair4<float, float, float, float>, float, float, float, float>(
                "CorvaFramework.Pair4`4");
            // Shares its definition name with the float version above; only the type arguments
            // tell the two apart.
            RegisterPair<Pair4<uint8_t, uint8_t, uint8_t, uint8_t>, uint8_t, uint8_t, uint8_t, uint8_t>(
                "CorvaFramework.Pair4`4");
            RegisterPair<Pair5<float, float, int32_t, float, float>, float, float, int32_t, float, float>(
                "CorvaFramework.Pair5`5");
            // The fields are optional strings, yet the generic name is built from plain
            // std::string.
            RegisterPair<StringPair, std::string, std::string>("CorvaFramework.Pair`2");
            RegisterRecord<CVector2, Pair<float, float>>("CorvaFramework.CVector2");
            RegisterRecord<CVector3, Pair3<float, float, float>>("CorvaFramework.CVector3");
            RegisterRecord<CVector4, Pair4<float, float, float, float>>("CorvaFramework.CVector4");
            RegisterRecord<CColor32, Pair4<uint8_t, uint8_t, uint8_t, uint8_t>>("CorvaFramework.CColor32");
            RegisterRecord<CKeyframe, Pair5<float, float, int32_t, float, float>>("CorvaFramework.CKeyframe");
            RegisterRecord<CString2, StringPair>("CorvaFramework.CString2");
        });
}

std::optional<std::vector<uint8_t>> BinaryExRecords::ToBytes(const Boxed& record)
{
    return SerializeUtility::SerializeObjectToBytes(record);
}

Boxed BinaryExRecords::ObjectOf(const std::vector<uint8_t>* datas)
{
    // Checked before the dereference below; an empty but present vector still goes to the reader.
    if (datas == nullptr)
    {
        throw std::invalid_argument("SerializeToFile error.");
    }
    return ObjectBytesReader::Read(*datas);
}

} // namespace CorvaFramework
