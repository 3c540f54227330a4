/*
 * Turns a connection state into constant text through a stateless switch over string literals, so
 * callers on different threads need no lock and must not free the result.
 */
#include "framework/net/NetStatus.h"

namespace CorvaFramework
{

const char* ToString(NetStatus status)
{
    // There is no default label, so a compiler that checks enum switches can report a state added
    // to the enum but not here.
    switch (status)
    {
    case NetStatus::NETSTATE_INI:
        return "NETSTATE_INI";
    case NetStatus::NETSTATE_CONNECTING:
        return "NETSTATE_CONNECTING";
    case NetStatus::NETSTATE_CONNECTFAILED:
        return "NETSTATE_CONNECTFAILED";
    case NetStatus::NETSTATE_RUN:
        return "NETSTATE_RUN";
    case NetStatus::NETSTATE_TESTING:
        return "NETSTATE_TESTING";
    case NetStatus::NETSTATE_TEST_SUCESS:
        return "NETSTATE_TEST_SUCESS";
    case NetStatus::NETSTATE_TEST_FAILED:
        return "NETSTATE_TEST_FAILED";
    case NetStatus::NETSTATE_RETRYCONNECT:
        return "NETSTATE_RETRYCONNECT";
    case NetStatus::NETSTATE_DLSVRLIST:
        return "NETSTATE_DLSVRLIST";
    case NetStatus::NETSTATE_DLSVRLIST_RETRYCONNECT:
        return "NETSTATE_DLSVRLIST_RETRYCONNECT";
    case NetStatus::NETSTATE_DLSVRLIST_SUCESS:
        return "NETSTATE_DLSVRLIST_SUCESS";
    case NetStatus::NETSTATE_DLSVRLIST_FAILED:
        return "NETSTATE_DLSVRLIST_FAILED";
    case NetStatus::NETSTATE_USENEWSVRLIST_RETRYCONNECT:
        return "NETSTATE_USENEWSVRLIST_RETRYCONNECT";
    }
    // Reached only by a value outside the enumerators, such as 13 cast to NetStatus; the caller
    // gets an empty string, not null.
    return "";
}

} // namespace CorvaFramework
