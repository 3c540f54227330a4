#pragma once
// What the login states and the login reply handlers share: the standard message box of the login
// road and the user archive's values.

#include <string>

namespace CorvaGame::LoginSupport
{

// A box of type DonotNeedSure with the key and text, style Basic, buttons "确定" and "取消", title "提示",
// 130 by 46, colour "178,92,30,255", no count-down. Nothing without the message box manager.
void ShowMessageBox(const std::string& messageKey, const std::string& text);

// The user archive's value under the key (the archive manager's SetData of "UserArchiver").
void SetUserArchive(const std::string& key, const std::string& value);

} // namespace CorvaGame::LoginSupport
