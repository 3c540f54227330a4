#pragma once
// Stand-ins for the generic pairs and the wrapper records of the keyed byte form, registered
// as those classes register: the pair instantiation with its fields, the record deriving from it.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/runtime/TypeRegistryBuilder.h"

namespace ObjectBytesRecords
{

template <class K, class V> struct Pair
{
    K Key{};
    V Value{};
};
template <class A, class B, class C> struct Pair3
{
    A Value1{};
    B Value2{};
    C Value3{};
};
template <class A, class B, class C, class D> struct Pair4
{
    A Value1{};
    B Value2{};
    C Value3{};
    D Value4{};
};
template <class A, class B, class C, class D, class E> struct Pair5
{
    A Value1{};
    B Value2{};
    C Value3{};
    D Value4{};
    E Value5{};
};

using Text = std::optional<std::string>;
struct CVector2 : Pair<float, float>
{
};
struct CVector3 : Pair3<float, float, float>
{
};
struct CVector4 : Pair4<float, float, float, float>
{
};
struct CColor32 : Pair4<uint8_t, uint8_t, uint8_t, uint8_t>
{
};
struct CKeyframe : Pair5<float, float, int32_t, float, float>
{
};
struct CString2 : Pair<Text, Text>
{
};

namespace Detail
{
using namespace Platform::Runtime;

template <class P, class... Args> void RegisterPair(const char* definition)
{
    if (TypeRegistry::Instance().Find(std::type_index(typeid(P))) != nullptr)
    {
        return;
    }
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

template <class R, class P> void RegisterRecord(const char* name)
{
    DefineClass<R>(name).template Base<P>().Serializable().Register();
}
} // namespace Detail

inline void Register()
{
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            using namespace Detail;
            RegisterPair<Pair<float, float>, float, float>("CorvaFramework.Pair`2");
            RegisterPair<Pair3<float, float, float>, float, float, float>("CorvaFramework.Pair3`3");
            RegisterPair<Pair4<float, float, float, float>, float, float, float, float>(
                "CorvaFramework.Pair4`4");
            RegisterPair<Pair4<uint8_t, uint8_t, uint8_t, uint8_t>, uint8_t, uint8_t, uint8_t, uint8_t>(
                "CorvaFramework.Pair4`4");
            RegisterPair<Pair5<float, float, int32_t, float, float>, float, float, int32_t, float, float>(
                "CorvaFramework.Pair5`5");
            RegisterPair<Pair<Text, Text>, std::string, std::string>("CorvaFramework.Pair`2");
            RegisterRecord<CVector2, Pair<float, float>>("CorvaFramework.CVector2");
            RegisterRecord<CVector3, Pair3<float, float, float>>("CorvaFramework.CVector3");
            RegisterRecord<CVector4, Pair4<float, float, float, float>>("CorvaFramework.CVector4");
            RegisterRecord<CColor32, Pair4<uint8_t, uint8_t, uint8_t, uint8_t>>("CorvaFramework.CColor32");
            RegisterRecord<CKeyframe, Pair5<float, float, int32_t, float, float>>("CorvaFramework.CKeyframe");
            RegisterRecord<CString2, Pair<Text, Text>>("CorvaFramework.CString2");
        });
}

} // namespace ObjectBytesRecords
