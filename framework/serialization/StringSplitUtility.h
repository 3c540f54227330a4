#pragma once

// Cuts small line-oriented texts into pieces: lines with comment lines skipped, tab-separated rows,
// key=value dictionaries and separator lists. A comment is an item whose first character is "#".
// Every operation answers none for the empty text.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace CorvaFramework
{

class StringSplitUtility
{
public:
    // Separator sets: every character of the text is one separator.
    static constexpr std::string_view endMark{"\0", 1};
    static constexpr std::string_view separatorDict = "=";
    static constexpr std::string_view separator = "\t";
    static constexpr std::string_view separatorline = "\n";
    static constexpr std::string_view separator1 = "/";
    static constexpr std::string_view separator2 = ",";
    static constexpr std::string_view separator3 = "_";
    static constexpr std::string_view separator4 = "-";
    static constexpr std::string_view separator5 = ".";

    // Pieces trimmed of white space, comments skipped; the first empty piece ends the result.
    static std::optional<std::vector<std::string>> Split(std::string_view data, std::string_view separators);
    static std::optional<std::vector<std::string>> SplitByLine(std::string_view data);
    // One array of non-empty pieces per line of SplitByLine.
    static std::optional<std::vector<std::vector<std::string>>> SplitPart(std::string_view data,
                                                                          std::string_view separators);
    static std::optional<std::vector<std::vector<std::string>>> SplitConfigs(std::string_view data);
    // key=value lines; the value may hold "=", a later key replaces an earlier one.
    static std::optional<std::unordered_map<std::string, std::string>> SplitDictionary(std::string_view data);
    // Every piece except comments and pieces starting with "//", untrimmed, empty pieces kept.
    static std::optional<std::vector<std::string>> SplitArray(std::string_view data,
                                                              std::string_view separators);
};

} // namespace CorvaFramework
