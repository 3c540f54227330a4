#pragma once
// What the net module and the server probe need from the layers above them. The protocol and game
// layers fill these in at start-up, before the first Connect; an empty hook stands in as its comment
// says. Set and read on the main thread: a connection copies the frame check when it begins, so the
// receive thread never reads the hooks themselves.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/Endpoint.h"
#include "platform/net/SocketError.h"
#include "platform/net/TcpSocket.h"

namespace CorvaFramework
{

// The framework messages the net module posts; the values are the FM ids.
enum class NetNotice : int32_t
{
    Connected = 1,    // no argument
    Disconnected = 2, // one argument
    NoNet = 3,        // two arguments
};

// One entry of the OEM server list's IP data: an id and its (address, port text) pairs in table order.
struct OEMServerIPEntry
{
    std::string id;
    std::vector<std::pair<std::string, std::string>> ip_ports;
};

// The system's connect of a TCP socket, as Platform::Net::TcpSocket::Connect.
using NetConnector = std::function<Platform::Net::SocketResult<Platform::Net::TcpSocket>(
    const Platform::Net::Endpoint& to, std::chrono::milliseconds timeout,
    const Platform::Net::TcpOptions& options)>;

struct NetHooks
{
    // Posts the notice on the framework message bus (MessageModule.Send). Empty: nothing is posted.
    std::function<void(NetNotice notice, const std::vector<int32_t>& args)> PostNotice;
    // Receive thread, for every complete frame: true when the frame was taken there (the keep-alive
    // return) and must not be queued. Empty: the keep-alive return (3, 154) alone is taken.
    std::function<bool(uint16_t moudleid, uint16_t protocolid)> RecvFrameCheck;
    // The OEM server list's IP entries; none when there is no list. Empty: no list.
    std::function<std::optional<std::vector<OEMServerIPEntry>>()> OEMServerIPData;
    // A value of the game's global table; none when the key is missing. Empty: every key is missing.
    std::function<std::optional<std::string>(const std::string& key)> GlobalValue;
    // The framework's system message box with OK and NO; result(true) for OK. Empty: no box.
    std::function<void(const std::string& text, std::function<void(bool)> result)> DisplaySystemBox;
    // The global state machine's transition to server selection. Empty: nothing happens.
    std::function<void()> GoToSelectServer;
    // Every connect of the net module, the server probe and the session, on their worker threads (each
    // takes a copy when it starts). Fallback: Platform::Net::TcpSocket::Connect, the system's connect;
    // tests hold a connect here.
    NetConnector SystemConnect;

    // The installed hooks; each test case starts with empty ones.
    static NetHooks& Current();
};

} // namespace CorvaFramework
