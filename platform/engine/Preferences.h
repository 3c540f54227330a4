#pragma once

#include <string>
#include <string_view>

namespace Platform::Engine
{

// The engine's key-value preference store, kept across runs in the file "preferences.txt" of the
// persistent data folder. Values set are seen at once by this run; only Save writes them to disk. The
// file is read on first use; lines that do not read back are logged once and dropped. Main thread;
// throws std::logic_error without an engine.
class Preferences
{
public:
    static constexpr std::string_view FileName = "preferences.txt";
    // A larger file is refused as a whole (logged), and the store starts empty.
    static constexpr std::size_t MaxFileBytes = 1024 * 1024;

    static bool HasKey(std::string_view key);
    // The value, or defaultValue when the store has no such key.
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    // Writes every value to disk (a temporary file renamed into place, so a failure keeps the old
    // file). A failure is logged as an error and answers false.
    static bool Save();

    Preferences() = delete;
};

} // namespace Platform::Engine
