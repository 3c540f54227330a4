/*
 * Leaves the digest to CryptoUtility and puts the proof into a login request, an empty vector
 * standing for no proof.
 */
#include "protocol/messages/LoginProof.h"

#include "protocol/messages/login.h"

#include "framework/crypto/CryptoUtility.h"

namespace NetworkProtocol
{

std::vector<uint8_t> LoginProof::Make(std::string_view userName, std::string_view password,
                                      std::span<const uint8_t> randKey)
{
    auto proof = CorvaFramework::CryptoUtility::CreatePasswordMd5(userName, password, randKey);
    return proof ? std::move(*proof) : std::vector<uint8_t>();
}

void LoginProof::Fill(LoginReq& request, std::string_view password, std::span<const uint8_t> randKey)
{
    // UserName must be set before this call, since the proof is computed from it.
    request.password = Make(request.UserName, password, randKey);
    request.pwd_len = static_cast<uint32_t>(request.password.size());
}

} // namespace NetworkProtocol
