/*
 * Keeps string pairs in a sorted map on the engine state and mirrors them to one text file. Reads
 * and writes of values go through Store(), which creates the map and loads the file on first use,
 * so disk content enters memory once per store. Save turns the whole map back into escaped lines
 * and swaps the new file in by rename. Load and Save must agree on the line format, so a change to
 * AppendEscaped needs its counterpart in Unescape.
 */
#include "platform/engine/Preferences.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>

#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"

namespace Platform::Engine
{

namespace detail
{

class PreferenceStore
{
public:
    // The transparent comparator lets find take a string_view without building a std::string, and
    // the sorted order makes Save write the keys in a stable order.
    std::map<std::string, std::string, std::less<>> values;
};

} // namespace detail

namespace
{

std::filesystem::path StorePath()
{
    return std::filesystem::path(detail::State().persistentDataPath) / std::string(Preferences::FileName);
}

// One line per pair: key, a tab, value; backslash, tab, line feed and carriage return are escaped.
void AppendEscaped(std::string& out, std::string_view text)
{
    // Escaping leaves the separator tab and the closing line feed as the only raw ones in a line.
    // A key of a, tab, b is written as a, backslash, t, b. The backslash is doubled so that a
    // literal backslash followed by t does not read back as a tab.
    for (const char c : text)
    {
        switch (c)
        {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
            break;
        }
    }
}

// Reverses AppendEscaped; on false, out may hold the part decoded so far, so callers must discard
// it.
bool Unescape(std::string_view text, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '\\')
        {
            out += text[i];
            continue;
        }
        // Steps onto the letter after the backslash; a text that ends in a lone backslash has none
        // and is rejected.
        if (++i == text.size())
        {
            return false;
        }
        switch (text[i])
        {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

void Load(detail::PreferenceStore& store)
{
    const auto path = StorePath();
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error)
    {
        return; // no file yet
    }
    // Checked before reading, so an oversized file costs no memory.
    if (size > Preferences::MaxFileBytes)
    {
        EngineLog::LogError("The preference file " + path.string() + " is larger than " +
                            std::to_string(Preferences::MaxFileBytes) + " bytes; it is ignored");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int bad = 0;
    while (std::getline(in, line))
    {
        // The first raw tab is the separator, because tabs inside a key are escaped.
        const auto tab = line.find('\t');
        std::string key;
        std::string value;
        // The npos test has to come first: the substr calls rely on a real tab position.
        if (tab == std::string::npos || !Unescape(std::string_view(line).substr(0, tab), key) ||
            !Unescape(std::string_view(line).substr(tab + 1), value))
        {
            ++bad;
            continue;
        }
        // If a key occurs on several lines, the last one wins.
        store.values[std::move(key)] = std::move(value);
    }
    if (bad > 0)
    {
        EngineLog::LogError("The preference file " + path.string() + " has " + std::to_string(bad) +
                            " unreadable lines; they are dropped");
    }
}

detail::PreferenceStore& Store()
{
    auto& state = detail::State();
    if (!state.preferences)
    {
        // The store is kept even when Load finds nothing usable, so the file is not tried again
        // for this state.
        state.preferences = std::make_shared<detail::PreferenceStore>();
        Load(*state.preferences);
    }
    return *state.preferences;
}

} // namespace

bool Preferences::HasKey(std::string_view key)
{
    const auto& values = Store().values;
    return values.find(key) != values.end();
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue)
{
    const auto& values = Store().values;
    const auto found = values.find(key);
    return found != values.end() ? found->second : std::string(defaultValue);
}

void Preferences::SetString(std::string_view key, std::string_view value)
{
    auto& values = Store().values;
    const auto found = values.find(key);
    if (found != values.end())
    {
        found->second = value;
        return;
    }
    values.emplace(std::string(key), std::string(value));
}

bool Preferences::Save()
{
    // The text is built completely before any file is opened; an empty store gives an empty file.
    std::string text;
    for (const auto& [key, value] : Store().values)
    {
        AppendEscaped(text, key);
        text += '\t';
        AppendEscaped(text, value);
        text += '\n';
    }
    const auto path = StorePath();
    auto temporary = path;
    // The temporary file sits in the same folder, so the rename does not cross file systems.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes buffered data out now so that a failed write shows in the stream state; the block
        // then closes the file before the rename.
        out.flush();
        if (!out)
        {
            EngineLog::LogError("Cannot write the preference file " + temporary.string());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        EngineLog::LogError("Cannot replace the preference file " + path.string() + ": " + error.message());
        // Reuses error, which is fine only because its message has already been logged.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace Platform::Engine
