#pragma once
// Small helpers window scripts call through "GameGeneralScriptUtility" and "CL" (described in Game.bind):
// version texts, display lengths of texts, colour texts, the word filter, the server clock, radix 32 of
// 64-bit ids and the game-master command line. Texts are UTF-8; a missing text counts as empty. Main
// thread.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/math/Color.h"

namespace CorvaGame::TextScriptAPI
{

// The client version: the first native-library version set, else the boot version with its fourth
// number raised by one; "" without either.
std::string Version();
std::string FrameworkVersion();
// The boot row's build time; "" without a boot row.
std::string VersionTime();

// Display lengths. Rules B to D read every character outside ASCII (a surrogate pair is one character,
// a byte that is no UTF-8 one more) as one "?".
// A: a UTF-16 unit above 127 counts 2, any other 1.
int32_t GetStringLength(const std::optional<std::string>& str);
// B: "?", letters and characters outside ASCII count 2, any other 1.
int32_t GetStringLengthNoDifferLetter(const std::optional<std::string>& str);
// C: as B, and digits count 2.
int32_t GetStringLengthNoDifferLetterAndNum(const std::optional<std::string>& str);
// D: every character counts 2.
int32_t GetStringLengthCharLengthEqually(const std::optional<std::string>& str);
// The longest head of at most len / 2 characters; never splits a character.
std::string GetStringCharLengthEquallyByLength(const std::optional<std::string>& str, int32_t len);

// Three or four decimal bytes ("255,0,0" is opaque red); white for an empty text; any other number of
// parts reads as the 0-to-1 colour text form. Throws std::invalid_argument for a part of the byte forms
// that is no number.
Platform::Engine::Color StringToColor(const std::optional<std::string>& colorStr);

bool CheckSensitiveWord(const std::optional<std::string>& text, int32_t filterNum);
std::string FilterWordsWithChar(const std::optional<std::string>& sourceText, char16_t replaceChar,
                                int32_t filterNum, const std::optional<std::string>& numReplace);

// The server's clock in seconds since 1970: the local clock plus the offset the last version check of
// the game server gave (none before the first, so the local clock).
uint64_t GetSerTimeByNetTime();
int32_t GetMillisecond();

uint64_t Str2uLong(const std::optional<std::string>& str);
std::string uLong2Str(uint64_t value);

// "@name params": sends the command name and the rest after the first space; nothing for a text that
// does not start with "@".
void GMCommandReq(const std::optional<std::string>& cmd);

} // namespace CorvaGame::TextScriptAPI
