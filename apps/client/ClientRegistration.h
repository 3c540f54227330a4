#pragma once
// Every registration of the client, lowest layer first: the framework's modules and services, the
// protocol's enumerations, the tables, the game's services and the update flow. main() calls it once
// before the engine starts; the joins test calls the same function.

namespace CorvaClient
{

void RegisterClientClasses();

} // namespace CorvaClient
