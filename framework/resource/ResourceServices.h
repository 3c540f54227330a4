#pragma once

namespace CorvaFramework
{

// Registers the bundle module with the factory ("CorvaFramework.BundleModule") and fills the loading
// services' bundle hooks: a key's asset type from the bundle table, the cached-bundle clean-up and the
// engine's unloading of unused assets. Called once at start-up.
void InstallResourceServices();

} // namespace CorvaFramework
