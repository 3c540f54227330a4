#pragma once
// The proof that a login sends in place of the password: MD5 over the MD5 of the lower-cased
// account name followed by the password, followed by the connection's random key. The password
// never leaves the client, and a new connection's key gives a new proof.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace NetworkProtocol
{

class LoginReq;

class LoginProof
{
public:
    static constexpr size_t Length = 16;

    // The 16 proof bytes. Every letter of the name is lower-cased (the Unicode simple mapping, the same
    // on every device), so "ÉLODIE" and "élodie" give one proof. An empty key digests the inner digest
    // alone; an empty name and password give no bytes.
    static std::vector<uint8_t> Make(std::string_view userName, std::string_view password,
                                     std::span<const uint8_t> randKey);

    // Sets password and pwd_len of the request from its UserName.
    static void Fill(LoginReq& request, std::string_view password, std::span<const uint8_t> randKey);
};

} // namespace NetworkProtocol
