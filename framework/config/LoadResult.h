#pragma once
// What a table or file load answers: the kind of its outcome, where a failure was found and the text
// the log lines write.
//
// The text is none when there is nothing for the caller to report: the source is missing, or the
// failure was logged where it was found (a text form that does not decipher or unpack); it is "" when
// the load succeeded, and the error description otherwise. Row is the number of rows read when the
// load ended (the rows kept from a damaged body); Offset is the position in the plain (deciphered)
// bytes of a binary form where the read stopped.
//
// Callers test the kind (Succeeded, Kind): the text alone cannot tell a success ("") from a failure.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace CorvaFramework
{

enum class LoadKind : int32_t
{
    Loaded = 0,
    Missing = 1,       // no file, no bytes, no bundle asset
    TooLarge = 2,      // over the read cap
    DamagedHeader = 3, // the envelope: data version, archive, document, expanded list, the body's start
    DamagedRow = 4,    // a row, the row count or what follows the rows; the rows read before it stay
    Cipher = 5,        // does not decipher
};

// "Loaded", "Missing", ... as the members are spelled.
std::string_view LoadKindName(LoadKind kind);

class LoadResult
{
public:
    // Missing, nothing to report.
    LoadResult() = default;

    static LoadResult Success() { return LoadResult(LoadKind::Loaded, std::string()); }
    static LoadResult Missing(std::optional<std::string> text = std::nullopt)
    {
        return LoadResult(LoadKind::Missing, std::move(text));
    }
    static LoadResult Failure(LoadKind kind, std::optional<std::string> text, std::optional<int64_t> row = {},
                              std::optional<int64_t> offset = {})
    {
        LoadResult result(kind, std::move(text));
        result.m_Row = row;
        result.m_Offset = offset;
        return result;
    }

    LoadKind Kind() const noexcept { return m_Kind; }
    bool Succeeded() const noexcept { return m_Kind == LoadKind::Loaded; }
    std::optional<int64_t> Row() const noexcept { return m_Row; }
    std::optional<int64_t> Offset() const noexcept { return m_Offset; }
    const std::optional<std::string>& Text() const noexcept { return m_Text; }

    friend bool operator==(const LoadResult&, const LoadResult&) = default;

private:
    LoadResult(LoadKind kind, std::optional<std::string> text) : m_Kind(kind), m_Text(std::move(text)) {}

    LoadKind m_Kind = LoadKind::Missing;
    std::optional<std::string> m_Text;
    std::optional<int64_t> m_Row;
    std::optional<int64_t> m_Offset;
};

// "DamagedRow row 3 offset 52: <text>", for test failures and traces.
std::ostream& operator<<(std::ostream& out, const LoadResult& result);

} // namespace CorvaFramework
