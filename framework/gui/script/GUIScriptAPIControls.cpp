#include "framework/gui/script/GUIScriptAPIControls.h"

namespace CorvaFramework
{

bool GUIScriptAPIControls::OnDrag(const ButtonPtr& obj, const Platform::Runtime::Boxed& key)
{
    return obj && obj->OnDrag(key, nullptr);
}

} // namespace CorvaFramework
