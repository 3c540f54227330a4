#pragma once
// Free key/text pairs for other subsystems (table digests, update markers, the roles' appearance
// choices). The config conversion reaches it from its worker thread, so every operation holds the
// config file manager's archive lock.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/archive/Archiver.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaGame
{

class LocalArchiver : public Archiver
{
public:
    static inline const std::string Empty;

    void GetArchiver(CorvaFramework::BinaryWriter& writer) override;
    // Entries with an empty value are not restored.
    void SetArchiver(CorvaFramework::BinaryReader& reader) override;
    // The value's text form (the empty text for null), as UTF-8 bytes; an empty key does nothing.
    void SetData(const std::string& key, const Boxed& value) override;
    // Null for an absent key.
    Boxed GetData(const std::string& key) override;
    // Removes the entry.
    void UnRemindPwd(const std::string& key) override;

    void SetString(const std::string& key, const std::string& text);
    // "" when absent.
    std::string GetString(const std::string& key);

private:
    Platform::Runtime::OrderedDictionary<std::string, std::vector<uint8_t>> m_Datas;
};

} // namespace CorvaGame
