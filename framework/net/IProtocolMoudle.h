#pragma once
// A protocol module: decodes the packages of one wire module and hands each message to its
// handler. The generated dispatchers implement it; the router holds them by module id.

#include <cstdint>

namespace CorvaFramework
{

class ProtocolObjectPool;
class ProtocolPackage;
class ProtocolPackagePool;

class IProtocolMoudle
{
public:
    virtual ~IProtocolMoudle() = default;

    virtual uint16_t moudleid() const = 0;
    // True when the package was this module's and its message was decoded and handled; false for
    // another module or a protocol id without a message. Decode and handler errors propagate.
    virtual bool Dispatch(ProtocolPackage& package) = 0;
    virtual ProtocolObjectPool& GetPools() = 0;
    virtual ProtocolPackagePool& GetPackagePools() = 0;
};

} // namespace CorvaFramework
