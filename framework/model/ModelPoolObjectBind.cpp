#include "framework/model/ModelPoolObjectBind.h"

#include "framework/log/CDebug.h"
#include "platform/engine/Application.h"

namespace CorvaFramework
{

void ModelPoolObjectBind::OnDestroy()
{
    // The engine's shut-down destroys every object; that is no one deleting this one.
    if (!Data.empty() && Platform::Engine::Application::IsPlaying())
    {
        CDebug::LogError("有人非法删除了我 {0}", Data);
    }
}

} // namespace CorvaFramework
