#include "protocol/messages/LoginProof.h"

#include "protocol/messages/login.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>
#include <string>

namespace NetworkProtocol
{

namespace
{

std::vector<uint8_t> Md5(std::span<const uint8_t> bytes)
{
    std::vector<uint8_t> digest(LoginProof::Length);
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1 ||
        length != LoginProof::Length)
    {
        throw std::runtime_error("MD5 is not available");
    }
    return digest;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::vector<uint8_t> LoginProof::Make(std::string_view userName, std::string_view password,
                                      std::span<const uint8_t> randKey)
{
    // Name and password are UTF-8 already; the intermediate copies are wiped, as they hold the
    // password or what stands for it.
    std::vector<uint8_t> inner;
    inner.reserve(userName.size() + password.size());
    for (char c : userName)
    {
        inner.push_back(static_cast<uint8_t>(AsciiLower(c)));
    }
    inner.insert(inner.end(), password.begin(), password.end());
    std::vector<uint8_t> outer = Md5(inner);
    OPENSSL_cleanse(inner.data(), inner.size());
    outer.insert(outer.end(), randKey.begin(), randKey.end());
    std::vector<uint8_t> proof = Md5(outer);
    OPENSSL_cleanse(outer.data(), outer.size());
    return proof;
}

void LoginProof::Fill(LoginReq& request, std::string_view password, std::span<const uint8_t> randKey)
{
    request.password = Make(request.UserName, password, randKey);
    request.pwd_len = static_cast<uint32_t>(request.password.size());
}

} // namespace NetworkProtocol
