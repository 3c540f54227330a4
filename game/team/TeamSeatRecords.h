#pragma once
// The client copies of one learned seat and one lineup. A team member's record holds its seat as a
// SEAT_INFO_OfClient; the lineups are kept by the seat data. Both are handed to scripts as shared objects.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace NetworkProtocol
{
class LINEUP_INFO;
class SEAT_INFO;
} // namespace NetworkProtocol

namespace CorvaGame
{

struct SEAT_INFO_OfClient
{
    uint16_t id = 0;
    uint32_t level = 0;
    uint64_t level_exp = 0;

    SEAT_INFO_OfClient() = default;
    explicit SEAT_INFO_OfClient(const NetworkProtocol::SEAT_INFO& info) { Copy(info); }
    void Copy(const NetworkProtocol::SEAT_INFO& info);
};

struct LINEUP_INFO_OfClient
{
    uint8_t index = 0;
    std::string lineup_name;
    uint16_t seat_id = 0;
    // Null for the lineup the client makes up when the server names none.
    std::optional<std::vector<uint64_t>> guid_array;

    LINEUP_INFO_OfClient() = default;
    explicit LINEUP_INFO_OfClient(const NetworkProtocol::LINEUP_INFO& info) { Copy(info); }
    void Copy(const NetworkProtocol::LINEUP_INFO& info);
};

// Copies id, level and level_exp, in that order.
void CopySeatInfo(SEAT_INFO_OfClient& target, const NetworkProtocol::SEAT_INFO& src);

} // namespace CorvaGame
