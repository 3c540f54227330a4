#pragma once
// Installs the archive manager: its class by name for the client kernel's slot, the start-up's archive
// load, and the config file manager's local archive. Called from the game layer's registration.

#include <string>
#include <unordered_map>

#include "framework/config/ConfigFileManager.h"

namespace CorvaGame
{

class LocalArchiver;

// The config file manager's local archive: the archive manager's LocalArchiver, or an in-memory map
// while there is no manager. Any thread, under the config file manager's archive lock.
class LocalConfigArchive final : public CorvaFramework::IConfigArchive
{
public:
    std::string GetString(const std::string& key) override;
    void SetString(const std::string& key, const std::string& value) override;

private:
    static LocalArchiver* Local();

    std::unordered_map<std::string, std::string> m_Unsaved;
};

void RegisterArchiveServices();

} // namespace CorvaGame
