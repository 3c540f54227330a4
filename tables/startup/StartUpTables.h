#pragma once
// What the client does with the tables at start-up, beside the generated registration: the launcher
// tables written by hand and the hooks the lower layers take from the launcher tables, then the first
// load of the tables the way into the game reads.

#include <string>

namespace CorvaTables
{

// Registers the operator override and operator server-list rows and the override pool on its slot, and
// installs the area id source of the table pools and content lookup (the boot record's area) and the
// network's OEM address book (the operator document's). Idempotent; after RegisterTables.
void RegisterLauncherTables();

// Loads every registered table (framework settings, game settings, game database) and the client
// version table whose XML file lies under "<contentFolder>/Config/<kind>/", logging one line per table
// with its row count ("Table BootConfigDataPool: 1 rows") and the errors of a table that refused rows.
// A table without a file is left as it is. Answers the number of tables loaded.
int LoadStartUpTables(const std::string& contentFolder);

} // namespace CorvaTables
