#include "update/pools/UpdateListCipher.h"

#include "framework/crypto/CryptoUtility.h"
#include "framework/settings/DeploymentSettings.h"

namespace CorvaGame
{

namespace
{

std::string Key()
{
    return CorvaFramework::DeploymentSettings::GetSecret(UpdateListCipher::KeySetting,
                                                         "ya7nc2fe$5wt!k9uq~3m+xhd");
}

std::string Iv()
{
    return CorvaFramework::DeploymentSettings::GetSecret(UpdateListCipher::IvSetting,
                                                         "Wq7mNc0pLs4Tz9Hd2XgBeA==");
}

} // namespace

std::vector<uint8_t> UpdateListCipher::Encipher(std::span<const uint8_t> plain)
{
    return CorvaFramework::CryptoUtility::AESCrypt(true, plain, Key(), Iv());
}

std::vector<uint8_t> UpdateListCipher::Decipher(std::span<const uint8_t> cipher)
{
    return CorvaFramework::CryptoUtility::AESCrypt(false, cipher, Key(), Iv());
}

} // namespace CorvaGame
