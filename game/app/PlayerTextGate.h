#pragma once
// The one gate for text another player wrote (chat lines, contact messages, mails, guild and stall
// texts): every data manager passes such text through Pass before it stores, saves or hands it to a
// script. The text is shown, never acted on: every mark-up character becomes its full-width look-alike,
// and only the links the chat lets players send are rebuilt from their parsed and checked fields.
// Server texts that carry intended mark-up do not come here.

#include <cstdint>
#include <string>
#include <string_view>

namespace CorvaGame::PlayerTextGate
{

// '<', '>' and '#' as their full-width forms, which look alike and open nothing; byte for byte
// otherwise.
std::string Escape(std::string_view text);

// The text with its ill-formed UTF-8 replaced, every mark-up character escaped, and these links
// rebuilt where they stand whole and well-formed:
//   "#FACE<X:bag,Y:icon>#"                                   bag 16-bit, icon 64-bit, decimal
//   "#ITEMLINK<STR:【name】,OWERGUID:n,ITEMGUID:n,ITEMGRADE:n>#" GUIDs 64-bit, grade 8-bit
//   "#RECORDLINK<RecordName:clip>#"                          clip: a voice clip name (ClipName)
//   "#UILINK<WND:playerName,STR:name[,PARAM:a;b]>#"
//   "#UILINK<WND:申请入队,PARAM:leader;target;min;max[,STR:text]>#"  numbers 32-bit
// Shown texts inside a link are escaped, with ',' ':' and ';' too, so they cannot end a field. A link
// never touches an ASCII letter of the text around it (an invisible U+200B stands between), so no
// mark-up name can be spelt across its '#'. Linear in the text's size.
std::string Pass(std::string_view text);

// The link forms above with their fields as given (the chat's own sending writes them too).
std::string EmojiCode(uint64_t bag, uint64_t icon);
std::string ItemLink(std::string_view name, std::string_view ownerGuid, std::string_view itemGuid,
                     uint64_t grade);
// The player link around a name, its mark-up and field characters escaped as the gate escapes a shown
// field: whatever a player named itself, the link opens nothing but itself. The raw name stays the
// key for lookups; only what is shown is escaped.
std::string PlayerLink(std::string_view name);

} // namespace CorvaGame::PlayerTextGate
