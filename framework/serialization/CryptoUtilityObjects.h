#pragma once
// The crypto utility's object files: an object graph in its byte form, as Base64 text, enciphered
// by the AES key rule under a key pair the caller names. They sit beside the object serializer,
// which the crypto folder below cannot see.
//
// The file is the ciphertext of the Base64 text of exactly the bytes the serializer wrote, with
// nothing added. An empty key or IV text is taken as it is (the MD5 digest of no bytes). Writes go
// through a temporary file that is renamed over the destination, so a failed write keeps the old
// file; reads are whole-file reads within the capped read. Errors of the cipher, the Base64 decoder
// and the object decoder reach the caller.

#include <string_view>

#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{

class CryptoUtilityObjects
{
public:
    // Throws std::invalid_argument "targetObject is error!" for no object or a type not marked
    // serialisable, before anything is written.
    static void AESEncryptObjectToFile(std::string_view EncryptFile,
                                       const Platform::Runtime::Boxed& targetObject,
                                       std::string_view EncryptKey, std::string_view IvKey);
    // Throws std::runtime_error "<path> is no exists!" when there is no file at the path.
    static Platform::Runtime::Boxed
    AESDecryptFileToObject(std::string_view DecryptFile, std::string_view DecryptKey, std::string_view IvKey);
};

} // namespace CorvaFramework
