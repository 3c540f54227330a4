#pragma once
// Encrypted object and buffer files under the framework key pair (FrameworkConfig::PublicKeyOne, read
// on every call). A file holds the Base64 text of the AES ciphertext of a payload: for Save, the whole
// buffer the object was serialised into (the encoded graph and its zero tail); for SaveStream, the
// caller's buffer. It sits beside the framework configuration, whose key pair it needs.
//
// Every name goes through CheckPath first. Writes go through a temporary file renamed over the old
// one, so a failed write keeps it; reads are whole-file reads within the capped read. Errors of the
// file system, the Base64 decoder, the cipher ("dt key is null" for an empty framework key text, the
// padding error for another key pair) and the object decoder reach the caller.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{

class CryptoFile
{
public:
    // Backslashes become "/", the last character (UTF-16 unit) is dropped, then an extension that
    // remains is cut: "Save\role.dat" -> "Save/role", "Save/role" -> "Save/rol", "a.b" -> "a.".
    // Throws std::out_of_range for the empty name.
    std::string CheckPath(std::string_view fileName) const;

    // Nothing for no object, a type not marked serialisable or an empty name.
    void Save(std::string_view fileName, const Platform::Runtime::Boxed& obj) const;
    // The stored object; none for an empty name or when there is no file.
    Platform::Runtime::Boxed Load(std::string_view fileName) const;

    // Nothing for an empty name; the whole buffer is the payload.
    void SaveStream(std::string_view fileName, std::span<const uint8_t> stream) const;
    // The whole decrypted payload; none for an empty name. A missing file throws
    // Platform::Runtime::FileNotFoundException.
    std::optional<std::vector<uint8_t>> LoadToStream(std::string_view fileName) const;
};

} // namespace CorvaFramework
