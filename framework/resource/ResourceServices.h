#pragma once

namespace CorvaFramework
{

// Registers the bundle and resource modules with the factory ("CorvaFramework.BundleModule",
// "CorvaFramework.ResourceModule") and fills the loading services' bundle and resource hooks: a key's
// asset type from the bundle table, the resource load, the cached-bundle clean-up and the engine's
// unloading of unused assets (the model hooks come from InstallModelServices). Called once at start-up.
void InstallResourceServices();

} // namespace CorvaFramework
