#pragma once
// The deployment settings file "deployment.settings": values a deployment changes without a rebuild
// (cipher keys, accounts, addresses). UTF-8 text, one "key = value" a line; a line whose first
// non-blank character is "#" is a comment. Read once at start from the packaged-content folder, then
// from the persistent folder, whose keys override the packaged ones. Code reads each value through a
// typed getter that carries the built-in default, so a missing file or key changes nothing.
//
// Secret values never reach logs or dumps: loading logs only paths, counts and line numbers, and Dump
// shows a value only for keys the code has read through a public getter (a key read with GetSecret,
// or not read at all, shows as "***"). Safe to read from any thread; Load runs at start-up.

#include <cstdint>
#include <string>
#include <string_view>

namespace CorvaFramework
{

class DeploymentSettings
{
public:
    static constexpr std::string_view FileName = "deployment.settings";
    // Files larger than this are refused as a whole.
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    // Forgets what was read before, then reads the file of each folder that has one (an empty folder
    // text is skipped). A malformed line is logged with its line number and skipped.
    static void Load(std::string_view packagedFolder, std::string_view persistentFolder);

    static bool Has(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    // As GetString, and marks the key secret for good.
    static std::string GetSecret(std::string_view key, std::string_view defaultValue);
    // The getters below warn about a value they cannot use once per key between loads, however often
    // and by whichever code the key is read; the warning names the key only.
    // The invariant number text; a value that does not parse gives the default.
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    // A whole number from 1 to maxValue (counts, sizes, time limits); anything else gives the default.
    static int64_t GetPositive(std::string_view key, int64_t defaultValue, int64_t maxValue = INT64_MAX);
    // "true"/"false" in any letter case, or an integer (non-zero is true).
    static bool GetBool(std::string_view key, bool defaultValue);

    // "key=value" lines in key order, masked as described above.
    static std::string Dump();

private:
    static void LoadFile(const std::string& path);
};

} // namespace CorvaFramework
