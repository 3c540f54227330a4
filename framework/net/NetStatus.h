#pragma once
// The connection state shared by the net module, the server probe's testers and the asynchronous
// session. Frames flow only in NETSTATE_RUN.

#include <cstdint>

namespace CorvaFramework
{

enum class NetStatus : int32_t
{
    NETSTATE_INI = 0,
    NETSTATE_CONNECTING = 1,
    NETSTATE_CONNECTFAILED = 2,
    NETSTATE_RUN = 3,
    NETSTATE_TESTING = 4,
    NETSTATE_TEST_SUCESS = 5,
    NETSTATE_TEST_FAILED = 6,
    NETSTATE_RETRYCONNECT = 7,
    NETSTATE_DLSVRLIST = 8,
    NETSTATE_DLSVRLIST_RETRYCONNECT = 9,
    NETSTATE_DLSVRLIST_SUCESS = 10,
    NETSTATE_DLSVRLIST_FAILED = 11,
    NETSTATE_USENEWSVRLIST_RETRYCONNECT = 12,
};

// The member's name, as log lines print it ("NETSTATE_RUN").
const char* ToString(NetStatus status);

// Whole-frame receive stage of a connection's reader.
enum class eRecvStage : int32_t
{
    Head = 0,
    Body = 1,
};

} // namespace CorvaFramework
