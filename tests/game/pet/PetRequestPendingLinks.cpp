// Until the pet roster's detail records land beside these tests, the manager's Clear links against this
// empty hand-back; the real definition replaces it as soon as it is in the library. Delete this file then.

#include "game/pet/PetRecords.h"

__attribute__((weak)) void CorvaGame::Pet_Detail_Info::Clean() {}
