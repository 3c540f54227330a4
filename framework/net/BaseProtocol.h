#pragma once
// Base of every wire message and record. Messages override all of it; records only Reset,
// WriteBody and Dump, so a record reports module 0 and protocol 0 and gives no package.

#include "framework/net/ProtocolPackage.h"

#include <cstdint>
#include <string>

namespace CorvaFramework
{

class ProtocolPackagePool;
class WireWriter;

class BaseProtocol
{
public:
    virtual ~BaseProtocol();

    virtual uint16_t GetMoudleID() const { return 0; }
    virtual uint16_t GetProtocolID() const { return 0; }
    // Puts every field back to its empty value and returns held records to their pool.
    virtual void Reset() {}
    // The message encoded into a package of its module's package pool; null for a record. A message
    // that cannot be encoded throws WireWriteError ("Cannot encode message M.P: ...") to its sender.
    virtual PackagePtr ToPackage() const { return nullptr; }

    // Writes the fields in wire order, as the class's ToStream does.
    virtual void WriteBody(WireWriter& writer) const;
    // The class and its fields for a log line; secret fields show their length only.
    virtual std::string Dump() const;

protected:
    PackagePtr BuildPackage(ProtocolPackagePool& pool) const;
};

} // namespace CorvaFramework
