#include "framework/net/BaseProtocol.h"

#include "framework/net/ProtocolPackagePool.h"
#include "framework/net/WireWriter.h"
#include "platform/runtime/Format.h"

namespace CorvaFramework
{

BaseProtocol::~BaseProtocol() = default;

void BaseProtocol::WriteBody(WireWriter&) const {}

std::string BaseProtocol::Dump() const
{
    return "BaseProtocol";
}

PackagePtr BaseProtocol::BuildPackage(ProtocolPackagePool& pool) const
{
    // One scratch writer per thread; the package gets a copy of exactly the encoded bytes.
    thread_local WireWriter writer;
    writer.Clear();
    try
    {
        WriteBody(writer);
    }
    catch (const WireWriteError& e)
    {
        // The sender gets the error and nothing is sent; its text names the message.
        throw WireWriteError(Platform::Runtime::Format("Cannot encode message {0}.{1}: {2}", GetMoudleID(),
                                                       GetProtocolID(), e.what()));
    }
    PackagePtr package = pool.Pop(GetMoudleID(), GetProtocolID());
    auto bytes = writer.Bytes();
    package->Set(GetMoudleID(), GetProtocolID(), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return package;
}

} // namespace CorvaFramework
