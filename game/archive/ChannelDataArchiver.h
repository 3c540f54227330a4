#pragma once
// The channel account's user id and provider id, stored by the aggregation channel after a channel
// login and read when paying; "nil" is the empty marker. The sixth and last section of the archive.
// Main thread.

#include <optional>
#include <string>

#include "game/archive/Archiver.h"

namespace CorvaGame
{

class ChannelDataArchiver : public Archiver
{
public:
    static constexpr const char* UserUidKey = "aggregatorUserUid";
    static constexpr const char* ProviderIdKey = "aggregatorAppproviderid";

    void GetArchiver(CorvaFramework::BinaryWriter& writer) override;
    void SetArchiver(CorvaFramework::BinaryReader& reader) override;
    // The two keys: the field is the value's text when it is a text, else "nil".
    void SetData(const std::string& key, const Boxed& value) override;
    // The two keys: the field unchanged; else null.
    Boxed GetData(const std::string& key) override;
    void UnRemindPwd(const std::string& /*key*/) override {}

    // The field, or "nil" when it is null or empty.
    std::string GetAggregatorUserId() const;
    std::string GetAggregatorApproiveid() const;

private:
    std::optional<std::string>* Field(const std::string& key);

    std::optional<std::string> m_aggregatorUserUid{"nil"};
    std::optional<std::string> m_aggregatorAppproviderid{"nil"};
};

} // namespace CorvaGame
