/*
 * Hands the ParticleModule type and its lookup name to the module factory in a single call.
 */
#include "framework/resource/ParticleServices.h"

#include "framework/kernel/FrameworkFactory.h"
#include "framework/resource/ParticleModule.h"

namespace CorvaFramework
{

void InstallParticleServices()
{
    FrameworkFactory::RegisterModule<ParticleModule>("CorvaFramework.ParticleModule");
}

} // namespace CorvaFramework
