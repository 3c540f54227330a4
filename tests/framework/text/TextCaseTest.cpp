#include "framework/text/TextCase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

using namespace CorvaFramework;

namespace
{

TEST(TextCaseTest, EveryLetterWithALowerCaseFormMapsOneForOne)
{
    struct Case
    {
        char32_t upper;
        char32_t lower;
    };
    const Case cases[] = {
        {U'A', U'a'},
        {U'Z', U'z'},
        {U'a', U'a'},
        {U'@', U'@'},
        {U'[', U'['},
        {U'\u00C9', U'\u00E9'}, // É
        {U'\u00D7', U'\u00D7'}, // the multiplication sign sits among the capitals
        {U'\u0100', U'\u0101'}, // every second one of Latin Extended-A
        {U'\u0101', U'\u0101'},
        {U'\u0130', U'i'},      // capital I with dot above: one character, no combining dot
        {U'\u0131', U'\u0131'}, // dotless i has no other form
        {U'\u01C5', U'\u01C6'}, // title-case Dž
        {U'\u03A3', U'\u03C3'}, // Σ is σ wherever it stands: no final form
        {U'\u03C2', U'\u03C2'},
        {U'\u0416', U'\u0436'}, // Ж
        {U'\u1E9E', U'\u00DF'}, // capital sharp s
        {U'\u00DF', U'\u00DF'},
        {U'\u2126', U'\u03C9'}, // the ohm sign
        {U'\u212A', U'k'},      // the Kelvin sign
        {U'\uFF21', U'\uFF41'}, // full-width A
        {U'\u4E2D', U'\u4E2D'},
        {U'\U00010400', U'\U00010428'}, // beyond the basic plane
        {U'\U0001E921', U'\U0001E943'}, // the last mapping there is
        {0x10FFFF, 0x10FFFF},
        {0x110000, 0x110000},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(static_cast<uint32_t>(TextCase::ToLower(c.upper)), static_cast<uint32_t>(c.lower))
            << std::hex << static_cast<uint32_t>(c.upper);
    }
}

TEST(TextCaseTest, TextsAreLoweredCharacterByCharacterAndIllFormedBytesPassUnchanged)
{
    struct Case
    {
        std::string text;
        std::string lower;
    };
    const Case cases[] = {
        {"", ""},
        {"BoB 42", "bob 42"},
        {"ÉLODIE", "élodie"},
        {"ΟΔΥΣΣΕΥΣ", "οδυσσευσ"},
        {"İSTANBUL", "istanbul"}, // two bytes become one
        {"ȺB", "ⱥb"},             // two bytes become three
        {"帮主ＡＢＣ", "帮主ａｂｃ"},
        {"\U00010400X", "\U00010428x"},
        {"A\xFF"
         "B\xC3",
         "a\xFF"
         "b\xC3"},
        {"\xC3\x89\xE4\xB8", "\xC3\xA9\xE4\xB8"}, // a cut sequence after a letter
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TextCase::ToLower(c.text), c.lower) << c.text;
    }
}

// The checked-in table against the character database it was generated from, code point by code point:
// field 13 (lower case) or 12 (upper case) of UnicodeData.txt.
void ExpectTableIsTheDatabases(size_t field, const char* tableVersion, char32_t (*map)(char32_t) noexcept)
{
    const std::filesystem::path data = "/usr/share/unicode/UnicodeData.txt";
    const std::filesystem::path age = "/usr/share/unicode/DerivedAge.txt";
    if (!std::filesystem::exists(data) || !std::filesystem::exists(age))
    {
        GTEST_SKIP() << "the Unicode character database is not installed (Debian package unicode-data)";
    }
    std::ifstream ageFile(age);
    std::string firstLine;
    std::getline(ageFile, firstLine);
    const std::string version = firstLine.substr(0, firstLine.find(".txt")).substr(firstLine.find('-') + 1);
    if (version != tableVersion)
    {
        GTEST_SKIP() << "the table is made from Unicode " << tableVersion << ", the installed database is "
                     << version;
    }

    std::unordered_map<char32_t, char32_t> mapping;
    std::ifstream file(data);
    std::string line;
    while (std::getline(file, line))
    {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t semicolon; (semicolon = line.find(';', start)) != std::string::npos;
             start = semicolon + 1)
        {
            fields.push_back(line.substr(start, semicolon - start));
        }
        fields.push_back(line.substr(start));
        ASSERT_EQ(fields.size(), 15u) << line;
        if (!fields[field].empty())
        {
            mapping[static_cast<char32_t>(std::stoul(fields[0], nullptr, 16))] =
                static_cast<char32_t>(std::stoul(fields[field], nullptr, 16));
        }
    }
    ASSERT_GT(mapping.size(), 1000u);
    size_t mismatches = 0;
    for (char32_t point = 0; point <= 0x10FFFF; ++point)
    {
        const auto found = mapping.find(point);
        const char32_t expected = found != mapping.end() ? found->second : point;
        if (map(point) != expected && ++mismatches <= 10)
        {
            ADD_FAILURE() << std::hex << "U+" << static_cast<uint32_t>(point) << " gives U+"
                          << static_cast<uint32_t>(map(point)) << ", the database U+"
                          << static_cast<uint32_t>(expected);
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST(TextCaseTest, TheTableIsTheDatabasesSimpleLowerCaseMapping)
{
    ExpectTableIsTheDatabases(13, TextCase::Detail::kLowerCaseVersion, &TextCase::ToLower);
}

TEST(TextCaseTest, TheUpperTableIsTheDatabasesSimpleUpperCaseMapping)
{
    ExpectTableIsTheDatabases(12, TextCase::Detail::kUpperCaseVersion, &TextCase::ToUpper);
}

TEST(TextCaseTest, UpperCasingMapsOneForOneAndTheFirstCharacterAlone)
{
    struct Case
    {
        std::string text;
        std::string upper;
        std::string upperFirst;
    };
    const Case cases[] = {
        {"", "", ""},
        {"bob 42", "BOB 42", "Bob 42"},
        {"élodie", "ÉLODIE", "Élodie"},
        {"οδυσσευς", "ΟΔΥΣΣΕΥΣ", "Οδυσσευς"}, // the final sigma is Σ too
        {"straße", "STRAßE", "Straße"},       // ß has no one-character capital
        {"ǆemal", "ǄEMAL", "Ǆemal"},          // the capital, not the title-case ǅ
        {"ıi", "II", "Ii"},                   // dotless i upper-cases to I
        {"ａｂｃ帮", "ＡＢＣ帮", "Ａｂｃ帮"},
        {"1abc", "1ABC", "1abc"},
        {"\xFF"
         "a",
         "\xFF"
         "A",
         "\xFF"
         "a"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TextCase::ToUpper(c.text), c.upper) << c.text;
        EXPECT_EQ(TextCase::UpperFirst(c.text), c.upperFirst) << c.text;
    }
}

} // namespace
