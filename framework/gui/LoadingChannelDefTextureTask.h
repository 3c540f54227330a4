#pragma once
// Reads the channel pictures' description and then one picture a frame into the GUI's textures and
// sprites (see ChannelDefTextureLoad).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/loading/LoadingTask.h"

class ChannelDefAtlas;

namespace CorvaFramework
{

class LoadingChannelDefTextureTask : public LoadingRoutineTask
{
public:
    using Call = std::function<void()>;

    // A second Set on one task only adds the callback.
    void Set(const std::string& tpsheetPath, const std::string& pngPath, Call taskEndCall);
    void OnReset() override;

    std::optional<std::vector<std::string>> m_Task;
    std::map<std::string, std::string> info;
    Call endCall;

protected:
    Platform::Routine Run(uint64_t generation) override;

private:
    void ReadAtlas(const std::string& path);
    // False when the row's picture was not made into a texture (no frame is spent on it).
    bool LoadRow(const ChannelDefAtlas& row);
};

} // namespace CorvaFramework
