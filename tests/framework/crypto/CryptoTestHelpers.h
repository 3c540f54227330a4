#pragma once
// Helpers of the crypto and encrypted-file tests.

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "platform/runtime/Boxed.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace CryptoTest
{

// The message of what the call throws, or "no error".
template <class F> std::string ErrorOf(F&& call)
{
    try
    {
        call();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return "no error";
}

// Marked serialisable, but its field has no byte form, so encoding it fails after every check.
struct Unencodable
{
    char16_t letter = u'a';
};

inline Platform::Runtime::Boxed MakeUnencodable()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       Platform::Runtime::DefineClass<Unencodable>("CorvaFramework.CryptoTestUnencodable")
                           .Serializable()
                           .Field("letter", &Unencodable::letter)
                           .Register();
                   });
    return Platform::Runtime::Boxed::From(std::make_shared<Unencodable>());
}

// Registered, but not marked serialisable.
struct NotMarked
{
    int32_t value = 0;
};

inline Platform::Runtime::Boxed MakeNotMarked()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       Platform::Runtime::DefineClass<NotMarked>("CorvaFramework.CryptoTestNotMarked")
                           .Field("value", &NotMarked::value)
                           .Register();
                   });
    return Platform::Runtime::Boxed::From(std::make_shared<NotMarked>());
}

} // namespace CryptoTest
