#pragma once
// The scripts' global "DB": read-only access to the static data tables of the "DB" registry. Each
// table has its family of accessors, generated from the table schemas (tools/gen_table_bindings.py)
// together with their script rows; every accessor fetches the pool's singleton and answers its one
// pool operation. Feature managers call the same functions. Main thread only.

#include <memory>
#include <string>

#include "game/script/DataScriptAPITables.h"

namespace CorvaGame
{

class DataScriptAPI
{
public:
#include "game/script/DataScriptAPIFamilies.inc"

    // The npc row whose KeyName is exactly keyName, the first loaded of several; null for an empty name.
    static std::shared_ptr<npc> Get_npc_keyname(const std::string& keyName);
};

} // namespace CorvaGame
