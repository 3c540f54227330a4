/*
 * Handles file paths mainly as text: joining, splitting, comparing, making them absolute or
 * relative, resolving one against another by URI rules, and naming temporary files. Joining and
 * searching first turn "\" into "/" through FixedPathSeparators, while the splitting methods look
 * for "/" alone. The last-folder methods build on GetDirectoryNameEx, whose result always ends in
 * "/"; the absolute and relative ones build on AbsolutePath, which throws on an empty path. No
 * state is kept between calls, but relative input depends on the process's working folder at that
 * moment.
 */
#include "framework/utility/PathUtility.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unistd.h>

#include <openssl/rand.h>

#include "framework/text/HexDigit.h"
#include "framework/text/TextCase.h"
#include "framework/text/Utf16.h"

namespace fs = std::filesystem;

namespace CorvaFramework
{

namespace
{

constexpr char kSeparator = '/';

bool EndsWithSeparator(std::string_view path)
{
    return !path.empty() && path.back() == kSeparator;
}

// Gives the whole text when `c` does not occur. The result is a view into `text`, so callers copy
// it while the text still lives.
std::string_view AfterLast(std::string_view text, char c)
{
    const auto at = text.rfind(c);
    return at == std::string_view::npos ? text : text.substr(at + 1);
}

// The folder part as FixedPathSeparators(GetDirectoryNameEx(path)) without its final "/".
std::string DirectoryPart(std::string_view path)
{
    // GetDirectoryNameEx always ends in "/", so there is a character to drop even for a bare file
    // name: "b.txt" gives "/" and then "", "/a/b.txt" gives "/a/" and then "/a".
    std::string d = PathUtility::FixedPathSeparators(PathUtility::GetDirectoryNameEx(path), true);
    d.pop_back();
    return d;
}

// ---- URI references (RFC 3986) ----

struct UriParts
{
    std::optional<std::string> scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

bool IsScheme(std::string_view text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
    {
        return false;
    }
    for (char c : text)
    {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
        {
            return false;
        }
    }
    return true;
}

// Splits a reference by the grammar of RFC 3986 appendix B.
UriParts ParseReference(std::string_view text)
{
    UriParts parts;
    // A colon ends a scheme only when it comes before any "/", "?" or "#": "a/b:c" is all path,
    // whereas "x:/b" has the scheme "x".
    const auto schemeEnd = text.find_first_of(":/?#");
    if (schemeEnd != std::string_view::npos && text[schemeEnd] == ':' && IsScheme(text.substr(0, schemeEnd)))
    {
        parts.scheme = std::string(text.substr(0, schemeEnd));
        text.remove_prefix(schemeEnd + 1);
    }
    if (text.starts_with("//"))
    {
        text.remove_prefix(2);
        const auto end = std::min(text.find_first_of("/?#"), text.size());
        parts.authority = std::string(text.substr(0, end));
        text.remove_prefix(end);
    }
    // The fragment is cut off before the query is looked for, since a "?" after "#" belongs to the
    // fragment: "/p?q#f?g" gives the query "q" and the fragment "f?g".
    if (const auto hash = text.find('#'); hash != std::string_view::npos)
    {
        parts.fragment = std::string(text.substr(hash + 1));
        text = text.substr(0, hash);
    }
    if (const auto question = text.find('?'); question != std::string_view::npos)
    {
        parts.query = std::string(text.substr(question + 1));
        text = text.substr(0, question);
    }
    parts.path = std::string(text);
    return parts;
}

// "%" is not in the set; CheckAuthority accepts it only as the start of a full escape.
bool IsUnreservedOrSubDelim(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("-._~!$&'()*+,;=").find(c) != std::string_view::npos;
}

// The authority's syntax (RFC 3986 section 3.2): userinfo "@", a registered name or a bracketed IP
// literal, ":" and a port of at most 65535. Under any scheme but file (the one given, else the base's)
// an authority needs a host. Throws UriFormatException as the runtime words it.
void CheckAuthority(const UriParts& parts, const std::optional<std::string>& scheme)
{
    if (!parts.authority)
    {
        return;
    }
    std::string_view rest(*parts.authority);
    if (const auto at = rest.rfind('@'); at != std::string_view::npos)
    {
        rest.remove_prefix(at + 1);
    }
    std::string_view host = rest;
    std::string_view port;
    bool hasPort = false;
    // The brackets are handled first because the literal holds colons itself: "[::1]:80" gives the
    // host "::1" and the port "80", where a split at a colon alone could cut the address.
    if (rest.starts_with('['))
    {
        const auto close = rest.find(']');
        if (close == std::string_view::npos)
        {
            throw UriFormatException("Invalid URI: The hostname could not be parsed.");
        }
        host = rest.substr(1, close - 1);
        for (char c : host)
        {
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
            {
                throw UriFormatException("Invalid URI: The hostname could not be parsed.");
            }
        }
        rest.remove_prefix(close + 1);
        if (!rest.empty() && rest.front() != ':')
        {
            throw UriFormatException("Invalid URI: The hostname could not be parsed.");
        }
        hasPort = !rest.empty();
        port = hasPort ? rest.substr(1) : rest;
    }
    else
    {
        if (const auto colon = rest.rfind(':'); colon != std::string_view::npos)
        {
            host = rest.substr(0, colon);
            port = rest.substr(colon + 1);
            hasPort = true;
        }
        for (std::size_t i = 0; i < host.size(); ++i)
        {
            // An escape needs both hex digits inside the host. The loop then skips them, so "%41"
            // counts as one character and a lone "%" is refused.
            const bool escape = host[i] == '%' && i + 2 < host.size() && HexDigitValue(host[i + 1]) >= 0 &&
                                HexDigitValue(host[i + 2]) >= 0;
            if (!IsUnreservedOrSubDelim(host[i]) && !escape)
            {
                throw UriFormatException("Invalid URI: The hostname could not be parsed.");
            }
            i += escape ? 2 : 0;
        }
    }
    if (host.empty() && !(scheme && *scheme == "file"))
    {
        throw UriFormatException("Invalid URI: The hostname could not be parsed.");
    }
    if (hasPort)
    {
        uint32_t value = 0;
        // The limit is tested after each digit, so the value is at most 65535 before the next
        // multiplication and cannot overflow. An empty port, as in "host:", passes.
        for (char c : port)
        {
            if (!std::isdigit(static_cast<unsigned char>(c)) ||
                (value = value * 10 + static_cast<uint32_t>(c - '0')) > 65535)
            {
                throw UriFormatException("Invalid URI: Invalid port specified.");
            }
        }
    }
}

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string_view input)
{
    // Moves the path step by step from input to output, and ".." takes the last step off the
    // output again. For "/a/b/../c" the output reaches "/a/b", shrinks to "/a" and ends as "/a/c".
    // A ".." with nothing left to remove is dropped, so "/../x" gives "/x".
    std::string output;
    while (!input.empty())
    {
        if (input.starts_with("../"))
        {
            input.remove_prefix(3);
        }
        else if (input.starts_with("./"))
        {
            input.remove_prefix(2);
        }
        else if (input.starts_with("/./"))
        {
            input.remove_prefix(2);
        }
        else if (input == "/.")
        {
            input = "/";
        }
        else if (input.starts_with("/../") || input == "/..")
        {
            // The slash after ".." stays in the input because it begins the next step; a final
            // "/.." leaves "/", so the result still ends as a folder.
            input = input.size() == 3 ? std::string_view("/") : input.substr(3);
            const auto last = output.rfind('/');
            output.erase(last == std::string::npos ? 0 : last);
        }
        else if (input == "." || input == "..")
        {
            input = {};
        }
        else
        {
            // A step carries its leading slash but not the next one. At least one character moves
            // in each pass, which is what ends the loop.
            const auto next = input.find('/', input.front() == '/' ? 1 : 0);
            const auto segment = input.substr(0, next);
            output += segment;
            input.remove_prefix(segment.size());
        }
    }
    return output;
}

// RFC 3986 section 5.2.2, strict.
UriParts Resolve(const UriParts& base, const UriParts& reference)
{
    UriParts target;
    // A reference with its own scheme replaces the base entirely, even when both schemes are the
    // same.
    if (reference.scheme)
    {
        target = reference;
        target.path = RemoveDotSegments(reference.path);
        return target;
    }
    target.scheme = base.scheme;
    target.fragment = reference.fragment;
    if (reference.authority)
    {
        target.authority = reference.authority;
        target.path = RemoveDotSegments(reference.path);
        target.query = reference.query;
        return target;
    }
    target.authority = base.authority;
    if (reference.path.empty())
    {
        // An empty reference path keeps the base path as it is, without removing dot steps; the
        // base's query survives only when the reference brings none.
        target.path = base.path;
        target.query = reference.query ? reference.query : base.query;
        return target;
    }
    target.query = reference.query;
    if (reference.path.front() == '/')
    {
        target.path = RemoveDotSegments(reference.path);
        return target;
    }
    std::string merged;
    // With an authority and no base path there is no slash to cut at, so one is supplied.
    // Otherwise everything after the base's last "/" is replaced: "/a/b" with "c" gives "/a/c",
    // but "/a/b/" with "c" gives "/a/b/c".
    if (base.authority && base.path.empty())
    {
        merged = "/" + reference.path;
    }
    else
    {
        const auto slash = base.path.rfind('/');
        merged =
            (slash == std::string::npos ? std::string() : base.path.substr(0, slash + 1)) + reference.path;
    }
    target.path = RemoveDotSegments(merged);
    return target;
}

// Decodes once, from left to right: "%2541" becomes "%41", not "A". A "%" without two hex digits
// after it is copied as it stands.
std::string Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
            HexDigitValue(text[i + 2]) >= 0)
        {
            out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        }
        else
        {
            out += text[i];
        }
    }
    return out;
}

// A plain absolute path as the path of its file URI: the characters that URI syntax reserves are escaped.
std::string EscapeFilePath(std::string_view path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : path)
    {
        const auto byte = static_cast<unsigned char>(c);
        // "%" must be escaped too, so that Unescape gives back exactly the original path: "/a b%"
        // becomes "/a%20b%25". Bytes from 0x7F up, and so all non-ASCII UTF-8, are escaped one by
        // one.
        if (c == '%' || c == '?' || c == '#' || byte <= 0x20 || byte >= 0x7F)
        {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
        else
        {
            out += c;
        }
    }
    return out;
}

} // namespace

// Either part being empty gives the empty text, not the other part. Separators are changed before
// the rooted test, so a second path starting with "\" also replaces the first. lastSpe shows on
// the end of the result: "a\b" and "c" give "a/b/c", or "a/b/c/" with it.
std::string PathUtility::Combine(std::string_view path1, std::string_view path2, bool lastSpe)
{
    if (path1.empty() || path2.empty())
    {
        return {};
    }
    const std::string first = FixedPathSeparators(path1, lastSpe);
    const std::string second = FixedPathSeparators(path2, lastSpe);
    if (IsPathRooted(second))
    {
        return second;
    }
    return EndsWithSeparator(first) ? first + second : first + kSeparator + second;
}

// Empty text stays empty even with lastSpe, since adding a separator would turn it into the root.
std::string PathUtility::FixedPathSeparators(std::string_view path, bool lastSpe)
{
    std::string fixed(path);
    if (fixed.empty())
    {
        return fixed;
    }
    for (char& c : fixed)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    if (lastSpe && fixed.back() != '/')
    {
        fixed += '/';
    }
    return fixed;
}

std::string PathUtility::FixedPathSeparatorsForPlatform(std::string_view path, bool lastSpe)
{
    return FixedPathSeparators(path, lastSpe); // the device's separator is "/"
}

// Gives the form in which Equal compares a unit: "/" for "\", lower case for letters. A lower-case
// form that does not fit in 16 bits leaves the unit unchanged.
char16_t PathUtility::FixedPathSeparatorsChar(char16_t c)
{
    if (c == u'\\')
    {
        return u'/';
    }
    // A surrogate is half a character: it has no case of its own.
    if (Utf16::IsHighSurrogate(c) || Utf16::IsLowSurrogate(c))
    {
        return c;
    }
    const char32_t lower = TextCase::ToLower(c);
    return lower <= 0xFFFF ? static_cast<char16_t>(lower) : c;
}

// "A\b" equals "a/B", but "a" and "a/" differ, because lengths are compared first and separators
// at the end are not trimmed.
bool PathUtility::Equal(std::string_view path1, std::string_view path2)
{
    const auto sameUnits = [](auto units1, auto units2)
    {
        if (units1.size() != units2.size())
        {
            return false;
        }
        for (std::size_t i = 0; i < units1.size(); ++i)
        {
            if (FixedPathSeparatorsChar(units1[i]) != FixedPathSeparatorsChar(units2[i]))
            {
                return false;
            }
        }
        return true;
    };
    // In ASCII text each byte is one UTF-16 unit, so the bytes can be compared directly without
    // converting.
    if (Utf16::IsAscii(path1) && Utf16::IsAscii(path2))
    {
        return sameUnits(path1, path2);
    }
    // Bytes that are not UTF-8 would all decode to one replacement character: they are compared as
    // they are, so that two different ones never match.
    if (!Utf16::IsValidUtf8(path1) || !Utf16::IsValidUtf8(path2))
    {
        return path1 == path2;
    }
    const std::u16string units1 = Utf16::FromUtf8(path1);
    const std::u16string units2 = Utf16::FromUtf8(path2);
    return sameUnits(std::u16string_view(units1), std::u16string_view(units2));
}

bool PathUtility::Contains(std::string_view fullPath, std::string_view subPath)
{
    if (subPath.empty())
    {
        return fullPath.empty();
    }
    if (fullPath.empty())
    {
        return false;
    }
    // The separator added to both makes the match end at a whole step: "a/bc/" does not contain
    // "a/b/". Unlike Equal, this search respects letter case.
    return FixedPathSeparators(fullPath, true).find(FixedPathSeparators(subPath, true)) != std::string::npos;
}

std::string PathUtility::GetFileName(std::string_view path)
{
    return std::string(AfterLast(path, kSeparator));
}

// Only the last dot counts: "a.tar.gz" gives "a.tar", and ".profile" gives the empty text.
std::string PathUtility::GetFileNameWithoutExtension(std::string_view path)
{
    const std::string_view name = AfterLast(path, kSeparator);
    return std::string(name.substr(0, name.rfind('.')));
}

std::string PathUtility::GetExtension(std::string_view path)
{
    const std::string_view name = AfterLast(path, kSeparator);
    const auto dot = name.rfind('.');
    // A dot at the very end is no extension, so "a." gives the empty text; otherwise the dot is
    // part of the result, as in ".png".
    if (dot == std::string_view::npos || dot + 1 == name.size())
    {
        return {};
    }
    return std::string(name.substr(dot));
}

bool PathUtility::HasExtension(std::string_view path)
{
    return !GetExtension(path).empty();
}

std::string PathUtility::GetDirectoryName(std::string_view path)
{
    const std::size_t rootLength = IsPathRooted(path) ? 1 : 0;
    const auto last = path.rfind(kSeparator);
    if (path.size() <= rootLength || last == std::string_view::npos)
    {
        return {};
    }
    std::size_t end = last;
    // A run of separators is removed as one, so "a//b" gives "a". The root's own slash is kept:
    // "/a" gives "/", while "/" alone and a name without a slash give the empty text.
    while (end > rootLength && path[end - 1] == kSeparator)
    {
        --end;
    }
    return std::string(path.substr(0, std::max(end, rootLength)));
}

std::string PathUtility::GetDirectoryNameEx(std::string_view path)
{
    return GetDirectoryName(path) + kSeparator;
}

// Names the folder that holds the last part: "/x/y/f.txt" gives "y". With a separator at the end,
// "/x/y/" gives "y" as well.
std::string PathUtility::GetLastDirectoryName(std::string_view path)
{
    return std::string(AfterLast(DirectoryPart(path), kSeparator));
}

std::string PathUtility::RemoveLastDirectoryName(std::string_view path)
{
    std::string d = DirectoryPart(path);
    const auto last = d.rfind(kSeparator);
    // The slash is kept, so "/x/y/f.txt" gives "/x/". A folder part with no slash in it is
    // returned whole: "x/f.txt" gives "x".
    return last == std::string::npos ? d : d.substr(0, last + 1);
}

std::string PathUtility::RemoveExtensionName(std::string_view str)
{
    return std::string(str.substr(0, str.rfind('.')));
}

std::string PathUtility::RemovePath(std::string_view str)
{
    return std::string(AfterLast(str, kSeparator));
}

std::string PathUtility::GetFullPath(std::string_view path, bool lastSpe)
{
    return FixedPathSeparators(AbsolutePath(path), lastSpe);
}

std::string PathUtility::GetRelativePath(std::string_view fullpath, bool containAssets)
{
    static constexpr std::string_view kAssets = "/Assets/";
    const std::string full = AbsolutePath(fullpath);
    // The added separator lets a path ending in "/Assets" match too. Positions found here also fit
    // `full`, because separators are replaced one for one and anything added is at the end.
    const auto at = FixedPathSeparators(full, true).rfind(kAssets);
    if (at == std::string::npos)
    {
        return std::string(fullpath);
    }
    if (containAssets)
    {
        return full.substr(at + 1);
    }
    // For "/p/Assets" the match is at 2 and 2 + 8 lies past the 9 characters, so the answer is
    // empty; without this test substr would throw.
    return at + kAssets.size() > full.size() ? std::string() : full.substr(at + kAssets.size());
}

std::string PathUtility::GetRelativePathEx(std::string_view fullpath, bool containAssets)
{
    const std::string s = FixedPathSeparators(AbsolutePath(fullpath), true);
    std::string w = fs::current_path().string();
    for (char& c : w)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    const auto lastSlash = w.rfind(kSeparator);
    if (lastSlash == std::string::npos)
    {
        return std::string(fullpath);
    }
    // The marker is the working folder's last name between slashes. In "/home/p" it is "/p/", so
    // "/home/p/a" gives "a/", or "p/a/" with containAssets. Without a match the absolute path
    // comes back, also ending in "/".
    const std::string m = w.substr(lastSlash) + kSeparator;
    const auto at = s.rfind(m);
    if (at == std::string::npos)
    {
        return s;
    }
    return s.substr(containAssets ? at + 1 : at + m.size());
}

// Resolves path2 against path1 as a URI reference and returns the target's path decoded, without
// query or fragment. The base's last step is dropped unless it ends in "/": "/a/b" with "..\c"
// gives "/c", "/a/b/" gives "/a/c".
std::string PathUtility::PathTransToLocalPath(std::string_view path1, std::string_view path2)
{
    if (path1.empty())
    {
        throw UriFormatException("Invalid URI: The URI is empty.");
    }
    UriParts base;
    if (IsPathRooted(path1))
    {
        base.scheme = "file";
        base.authority = "";
        base.path = EscapeFilePath(path1);
    }
    else
    {
        base = ParseReference(path1);
        if (!base.scheme)
        {
            throw UriFormatException("Invalid URI: The format of the URI could not be determined.");
        }
    }
    std::string reference(path2);
    for (char& c : reference)
    {
        if (c == '\\')
        {
            c = '/';
        }
    }
    const UriParts parsed = ParseReference(reference);
    CheckAuthority(base, base.scheme);
    // A reference without a scheme is judged under the base's, so an empty host is accepted when
    // the base is a file path.
    CheckAuthority(parsed, parsed.scheme ? parsed.scheme : base.scheme);
    const UriParts target = Resolve(base, parsed);
    // Decoding comes after resolving, so an escaped "%2F" does not split a step while dot steps
    // are being removed.
    std::string local = Unescape(target.path);
    const bool isFile = target.scheme && *target.scheme == "file";
    if (isFile && target.authority && !target.authority->empty() && *target.authority != "localhost")
    {
        local = "//" + *target.authority + local; // a share on another host
    }
    return local;
}

std::string PathUtility::GetPathRoot(std::string_view path)
{
    return IsPathRooted(path) ? std::string(1, kSeparator) : std::string();
}

// Only a leading "/" counts, which is why Combine changes the separators before asking.
bool PathUtility::IsPathRooted(std::string_view path)
{
    return !path.empty() && path.front() == kSeparator;
}

std::string PathUtility::GetRandomFileName()
{
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz012345";
    unsigned char random[11];
    if (RAND_bytes(random, sizeof(random)) != 1)
    {
        throw std::runtime_error("no random bytes for a file name");
    }
    std::string name;
    for (std::size_t i = 0; i < sizeof(random); ++i)
    {
        if (i == 8)
        {
            name += '.';
        }
        // The alphabet has 32 characters, so the low five bits choose one, and each comes from 8
        // of the 256 byte values. Eleven bytes give eight characters, a dot and three more; no
        // file is created.
        name += kChars[random[i] & 31];
    }
    return name;
}

std::string PathUtility::GetTempFileName()
{
    const std::string folder = GetTempPath();
    if (folder.empty())
    {
        throw std::runtime_error("GetTempFileName: there is no temporary folder");
    }
    std::string name = folder + "tmpXXXXXX.tmp";
    // mkstemps creates the file and writes the chosen characters over the X's in `name`; 4 is the
    // length of the ".tmp" suffix it must leave alone. The empty file stays on disk and is the
    // caller's to delete.
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0)
    {
        throw fs::filesystem_error("GetTempFileName", fs::path(folder),
                                   std::error_code(errno, std::generic_category()));
    }
    ::close(fd);
    return name;
}

// The empty text, not a placeholder text such as "null", when there is none: a placeholder would pass
// for a relative folder and GetTempFileName would create files in the working folder.
std::string PathUtility::GetTempPath()
{
    std::error_code error;
    // The error overload reports a missing temporary folder through `error` instead of throwing.
    std::string folder = fs::temp_directory_path(error).string();
    if (error || folder.empty())
    {
        return {};
    }
    return EndsWithSeparator(folder) ? folder : folder + kSeparator;
}

std::string PathUtility::AbsolutePath(std::string_view path)
{
    if (path.empty())
    {
        throw std::invalid_argument("The path is empty.");
    }
    const fs::path given(path);
    // Steps are removed as text, without following links or asking whether anything exists: in the
    // working folder "/w", "a/.." becomes "/w/" and, after the trim below, "/w". The length test
    // below keeps the root "/" itself.
    std::string normal =
        (given.is_absolute() ? given : fs::current_path() / given).lexically_normal().string();
    // lexically_normal leaves a "/" after a final "." or ".."; the runtime keeps one only when given.
    if (normal.size() > 1 && EndsWithSeparator(normal) && !EndsWithSeparator(path))
    {
        normal.pop_back();
    }
    return normal;
}

} // namespace CorvaFramework
