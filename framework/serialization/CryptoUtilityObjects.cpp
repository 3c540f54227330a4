/*
 * Stores a boxed object as an encrypted file and loads it again. Saving encodes the object to
 * bytes, turns them into Base64 text, encrypts that text and writes the file; loading runs the
 * steps backwards, so it needs the same key and IV texts.
 */
#include "framework/serialization/CryptoUtilityObjects.h"

#include <stdexcept>
#include <string>

#include <openssl/crypto.h>

#include "framework/crypto/CryptoUtility.h"
#include "framework/serialization/ObjectBytesBase64.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "framework/serialization/ObjectBytesReader.h"
#include "framework/serialization/ObjectBytesWriter.h"

namespace CorvaFramework
{

using Platform::Runtime::Boxed;

namespace
{

std::span<const uint8_t> AsBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

void CryptoUtilityObjects::AESEncryptObjectToFile(std::string_view EncryptFile, const Boxed& targetObject,
                                                  std::string_view EncryptKey, std::string_view IvKey)
{
    // The null test must come first, since Type() is dereferenced right after it.
    if (targetObject.IsNull() || !targetObject.Type()->IsSerializable())
    {
        throw std::invalid_argument("targetObject is error!");
    }
    // The default text encoding is UTF-8, and Base64 text is ASCII in every encoding.
    std::string text = ObjectBytes::EncodeBase64(ObjectBytesWriter::Encode(targetObject));
    const CryptoUtility::Bytes cipher = CryptoUtility::AESCrypt(true, AsBytes(text), EncryptKey, IvKey);
    OPENSSL_cleanse(text.data(), text.size());
    // The file is written last, so a failure in encoding or encryption leaves an existing one as
    // it was.
    ObjectBytes::ReplaceFile(std::string(EncryptFile), cipher);
}

Boxed CryptoUtilityObjects::AESDecryptFileToObject(std::string_view DecryptFile, std::string_view DecryptKey,
                                                   std::string_view IvKey)
{
    const std::string path(DecryptFile);
    const auto cipher = ObjectBytes::ReadWholeFile(path);
    if (!cipher)
    {
        throw std::runtime_error(path + " is no exists!");
    }
    CryptoUtility::Bytes plain = CryptoUtility::AESCrypt(false, *cipher, DecryptKey, IvKey);
    // Each buffer is overwritten only after the next form has been made from it: plain after text,
    // text after bytes, and bytes after the object has been read.
    std::string text = ObjectBytes::FileText(plain);
    OPENSSL_cleanse(plain.data(), plain.size());
    std::vector<uint8_t> bytes = ObjectBytes::FromBase64String(text);
    OPENSSL_cleanse(text.data(), text.size());
    Boxed result = ObjectBytesReader::Read(bytes);
    OPENSSL_cleanse(bytes.data(), bytes.size());
    return result;
}

} // namespace CorvaFramework
