/*
 * Keeps a table of key and value texts loaded from up to two settings files, and converts each
 * value when it is asked for. Load empties the table and merges the packaged file first and the
 * persistent one second, so the later file wins key by key. The getters go through Lookup, which
 * also records whether a key was read as public or as secret, and Dump uses those marks to decide
 * which values to print. All of this shared state is guarded by one non-recursive mutex, which is
 * released before anything is logged.
 */
#include "framework/settings/DeploymentSettings.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

#include "framework/base/ClassStatic.h"
#include "framework/log/CDebug.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

// The comparators are transparent (std::less<>), so lookups by string_view need no temporary
// string.
struct Settings
{
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> publicKeys; // read through a public getter
    std::set<std::string, std::less<>> secretKeys;
    std::set<std::string, std::less<>> warnedKeys; // since the last load
};

// The mutex stays outside Settings so that ResetSettings can replace the whole object while
// holding it. As a function-local static it is built on first use, once, even with several
// threads.
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

// Takes the lock itself, so it must not be called by a thread that already holds it.
void ResetSettings(Settings& settings)
{
    std::lock_guard<std::mutex> guard(Lock());
    settings = Settings{};
}

// Returns a bare reference without locking: the caller must hold Lock() for as long as it uses the
// result.
Settings& State()
{
    return ClassStatic<Settings>(&ResetSettings);
}

std::string_view Trim(std::string_view text)
{
    // The carriage return is included so that lines ending in \r\n lose it; \n is not needed
    // because the loader splits there.
    constexpr std::string_view blanks = " \t\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
    {
        return {};
    }
    // For " a b\r" first is 1 and the last kept index is 3, so the length is 3 - 1 + 1 = 3, giving
    // "a b". Inner blanks stay.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The value under the key, remembering how the code asked for it.
std::optional<std::string> Lookup(std::string_view key, bool secret)
{
    std::lock_guard<std::mutex> guard(Lock());
    Settings& settings = State();
    auto& marks = secret ? settings.secretKeys : settings.publicKeys;
    // The mark is set before the value is looked up, so a key that is absent now is already
    // classified if a later load brings it in.
    if (marks.find(key) == marks.end())
    {
        marks.emplace(key);
    }
    const auto found = settings.values.find(key);
    if (found == settings.values.end())
    {
        return std::nullopt;
    }
    return found->second;
}

// The whole file; its size was checked against MaxFileBytes before. The settings sit below the
// file helpers (whose read cap is itself a setting), so they read their file themselves.
std::vector<uint8_t> ReadSettingsFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        throw std::runtime_error("cannot open " + path);
    }
    // One byte past the limit shows a file that grew after its size was taken.
    std::vector<uint8_t> bytes(DeploymentSettings::MaxFileBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets the eof and fail bits, which is the normal case here, so
    // only bad() counts as an error.
    if (in.bad())
    {
        throw std::runtime_error("cannot read " + path);
    }
    // Cuts the buffer to the bytes really read; the size check below relies on this count.
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > DeploymentSettings::MaxFileBytes)
    {
        throw std::runtime_error(path + " grew past the limit while it was read");
    }
    return bytes;
}

// Settings are read at every use, so a bad value would otherwise warn at every use.
void WarnUnreadable(std::string_view key, std::string_view kind)
{
    {
        std::lock_guard<std::mutex> guard(Lock());
        // emplace reports false when the key is already there, so each key warns once until Load
        // clears the set, even if it is asked for as different types.
        if (!State().warnedKeys.emplace(key).second)
        {
            return;
        }
    }
    CDebug::LogWarning("deployment.settings: {0} is not {1}; the built-in default is used", key, kind);
}

} // namespace

void DeploymentSettings::Load(std::string_view packagedFolder, std::string_view persistentFolder)
{
    {
        std::lock_guard<std::mutex> guard(Lock());
        // Only the values and the warnings are cleared. The public and secret marks survive,
        // because they describe how the code uses a key, not what the files contain.
        State().values.clear();
        State().warnedKeys.clear();
    }
    for (std::string_view folder : {packagedFolder, persistentFolder})
    {
        if (folder.empty())
        {
            continue;
        }
        std::string path(folder);
        if (path.back() != '/' && path.back() != '\\')
        {
            path += '/';
        }
        path += FileName;
        LoadFile(path);
    }
}

void DeploymentSettings::LoadFile(const std::string& path)
{
    std::error_code error;
    // A missing file is normal and passes without a message; the error_code overload keeps file
    // system errors from throwing.
    if (!std::filesystem::is_regular_file(path, error))
    {
        return;
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > MaxFileBytes)
    {
        CDebug::LogError("deployment.settings: {0} is unreadable or larger than {1} bytes; ignored", path,
                         MaxFileBytes);
        return;
    }
    std::vector<uint8_t> bytes;
    try
    {
        bytes = ReadSettingsFile(path);
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("deployment.settings: {0} cannot be read: {1}", path, e.what());
        return;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first key.
    if (text.starts_with("\xEF\xBB\xBF"))
    {
        text.remove_prefix(3);
    }

    // Entries are gathered in a local map first, so the file is parsed and bad lines are logged
    // without holding the lock. A key repeated within the file keeps its last value.
    std::map<std::string, std::string, std::less<>> read;
    int lineNumber = 0;
    while (!text.empty())
    {
        ++lineNumber;
        const auto end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // Consumes the line with its newline, or the rest when there is none. For "a = 1\r\nb=2"
        // end is 6, so 7 characters go and "b=2" remains; the next pass empties the text and ends
        // the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
        {
            continue;
        }
        // Splits at the first '=', so "k = a=b" gives the value "a=b". A '#' after the start of a
        // line belongs to the value.
        const auto equals = line.find('=');
        const std::string_view key =
            equals == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, equals));
        if (key.empty())
        {
            CDebug::LogError("deployment.settings: {0} line {1} is not \"key = value\"; skipped", path,
                             lineNumber);
            continue;
        }
        // An empty value, as in "k =", is stored. Has then reports true and GetString returns the
        // empty text, not its default.
        read[std::string(key)] = std::string(Trim(line.substr(equals + 1)));
    }

    // Counted before the merge, so this is the number of distinct keys in this file, not the size
    // of the merged table.
    const auto count = static_cast<int32_t>(read.size());
    {
        std::lock_guard<std::mutex> guard(Lock());
        for (auto& [key, value] : read)
        {
            State().values[key] = std::move(value);
        }
    }
    CDebug::Log("deployment.settings: {0} entries from {1}", count, path);
}

// Leaves no mark, so merely testing for a key does not make its value visible in Dump.
bool DeploymentSettings::Has(std::string_view key)
{
    std::lock_guard<std::mutex> guard(Lock());
    return State().values.find(key) != State().values.end();
}

std::string DeploymentSettings::GetString(std::string_view key, std::string_view defaultValue)
{
    return Lookup(key, false).value_or(std::string(defaultValue));
}

// Reads like GetString but marks the key as secret, which hides its value in Dump even if other
// code reads the same key publicly.
std::string DeploymentSettings::GetSecret(std::string_view key, std::string_view defaultValue)
{
    return Lookup(key, true).value_or(std::string(defaultValue));
}

int32_t DeploymentSettings::GetInt(std::string_view key, int32_t defaultValue)
{
    const auto text = Lookup(key, false);
    int32_t value = 0;
    if (!text)
    {
        return defaultValue;
    }
    if (!Platform::Runtime::TryParse(*text, value))
    {
        WarnUnreadable(key, "a 32-bit integer");
        return defaultValue;
    }
    return value;
}

// Accepts 1 to maxValue inclusive. A value outside that range is not clamped: with maxValue 100,
// "101" gives defaultValue and a warning. The default itself is not checked against the range.
int64_t DeploymentSettings::GetPositive(std::string_view key, int64_t defaultValue, int64_t maxValue)
{
    const auto text = Lookup(key, false);
    if (!text)
    {
        return defaultValue;
    }
    int64_t value = 0;
    if (!Platform::Runtime::TryParse(*text, value) || value < 1 || value > maxValue)
    {
        WarnUnreadable(key, maxValue == INT64_MAX ? std::string("a whole number of at least 1")
                                                  : "a whole number from 1 to " + std::to_string(maxValue));
        return defaultValue;
    }
    return value;
}

bool DeploymentSettings::GetBool(std::string_view key, bool defaultValue)
{
    const auto text = Lookup(key, false);
    if (!text)
    {
        return defaultValue;
    }
    bool flag = false;
    int64_t number = 0;
    // The flag parser goes first, and a text it rejects is tried as a whole number, so "-1" is
    // true and "0" is false.
    if (Platform::Runtime::TryParse(*text, flag))
    {
        return flag;
    }
    if (Platform::Runtime::TryParse(*text, number))
    {
        return number != 0;
    }
    WarnUnreadable(key, "true or false");
    return defaultValue;
}

// Lists the entries in key order, one "key=value" per line.
std::string DeploymentSettings::Dump()
{
    std::lock_guard<std::mutex> guard(Lock());
    const Settings& settings = State();
    std::string dump;
    for (const auto& [key, value] : settings.values)
    {
        // Masked unless proven public: a key no getter has asked for yet prints as ***, and a
        // secret mark outweighs a public one. The output can therefore show more values as the
        // program reads more settings.
        const bool shown = settings.publicKeys.count(key) != 0 && settings.secretKeys.count(key) == 0;
        dump += key;
        dump += '=';
        dump += shown ? value : std::string("***");
        dump += '\n';
    }
    return dump;
}

} // namespace CorvaFramework
