/*
 * Keeps the one installed service object in a function-local static, empty until Install.
 */
#include "framework/record/IRecordServices.h"

namespace CorvaFramework
{

namespace
{

std::shared_ptr<IRecordServices>& Installed()
{
    static std::shared_ptr<IRecordServices> services;
    return services;
}

} // namespace

void IRecordServices::Install(std::shared_ptr<IRecordServices> services)
{
    Installed() = std::move(services);
}

IRecordServices* IRecordServices::Current()
{
    // Borrowed: a later Install may destroy the object behind this pointer.
    return Installed().get();
}

} // namespace CorvaFramework
