#pragma once

#include <string>

namespace CorvaPack
{

// The stored file name of a script: the lower-case hex MD5 digest of its logical path.
std::string ScriptHashName(const std::string& logicalPath);
// Enciphers the scripts of the folder `in` into `out` with their load list and the places of the window
// scripts, as XML; throws on any failure.
void PackScripts(const std::string& in, const std::string& out);

} // namespace CorvaPack
