#include "tables/launcher.h"

#include "framework/serialization/StringSplitUtility.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberText.h"

std::shared_ptr<BootData> BootConfigDataPool::GetBoot(int32_t index, bool missAdd)
{
    if (Count() == 0)
    {
        if (!missAdd)
            return nullptr;
        Add(std::make_shared<BootConfig>());
    }
    const Row row = Get(index >= 0 && index < Count() ? index : 0);
    if (!row)
        return nullptr; // a row that a file left absent has no record to give or take
    if (!row->Boot.empty() && row->Boot.front())
        return row->Boot.front();
    if (!missAdd)
        return nullptr;
    auto record = std::make_shared<BootData>();
    if (row->Boot.empty())
        row->Boot.push_back(record);
    else
        row->Boot.front() = record; // an absent first record: the records behind it stay
    return record;
}

ApplicationType BootConfigDataPool::GetClientType()
{
    const auto boot = GetBoot(-1, false);
    return boot ? boot->AppType : ApplicationType::Full;
}

std::string BootConfigDataPool::GetClientVersion()
{
    for (const auto& [key, row] : SoVersionDataPool::Instance().Data())
    {
        if (row && !row->Version.empty())
            return row->Version;
    }
    const auto boot = GetBoot(-1, false);
    if (!boot || boot->Version.empty())
        return {};
    const std::string& ver = boot->Version;
    // Widened so that a stored revision of int32's largest value cannot overflow.
    return Platform::Runtime::Format("{0}.{1}.{2}.{3}", SplitVersion(ver, 0), SplitVersion(ver, 1),
                                     SplitVersion(ver, 2), int64_t{SplitVersion(ver, 3)} + 1);
}

int32_t BootConfigDataPool::SplitVersion(std::string_view ver, int32_t index)
{
    if (ver.empty() || index < 0)
        return 0;
    const auto pieces = CorvaFramework::StringSplitUtility::SplitArray(ver, ".");
    if (!pieces || static_cast<size_t>(index) >= pieces->size())
        return 0;
    int32_t number = 0;
    return Platform::Runtime::TryParse((*pieces)[static_cast<size_t>(index)], number) ? number : 0;
}

int64_t BootConfigDataPool::GetAreaID()
{
    const auto boot = GetBoot(-1, false);
    return boot ? boot->AreaID : 0;
}

void BootConfigDataPool::SetAreaID(int64_t areaID)
{
    if (areaID == 0)
        return;
    if (const auto boot = GetBoot(-1, false))
        boot->AreaID = areaID;
}

std::string BootConfigDataPool::GetBuildTime()
{
    const auto boot = GetBoot(-1, false);
    return boot ? boot->BuildTime : std::string();
}

void BootConfigDataPool::SetBuildTime(const std::string& time)
{
    if (const auto boot = GetBoot(0, true))
        boot->BuildTime = time;
}

void BootConfigDataPool::SetClientVersion(const std::string& ver)
{
    if (const auto boot = GetBoot(0, true))
        boot->Version = ver;
}

int32_t BootConfigDataPool::GetChannelIndex()
{
    const auto boot = GetBoot(-1, false);
    int32_t channel = 0;
    return boot && Platform::Runtime::TryParse(boot->Channel, channel) ? channel : 0;
}

int32_t BootConfigDataPool::GetVersionAny(bool isSrc, int32_t index)
{
    if (isSrc)
    {
        const auto boot = GetBoot(-1, false);
        return SplitVersion(boot ? boot->Version : std::string(), index);
    }
    return SplitVersion(GetClientVersion(), index);
}

bool BootConfigDataPool::IsTempUseNewConfigVersion()
{
    return GetVersionAny(false, 2) > 227;
}
