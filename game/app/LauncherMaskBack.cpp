#include "game/app/LauncherMaskBack.h"

#include "framework/log/CDebug.h"

namespace CorvaGame
{

void LauncherMaskBack::Open(const std::string& tip)
{
    if (m_IsWork)
    {
        return;
    }
    m_IsWork = true;
    CorvaFramework::CDebug::Log(">>> Open LauncherMaskBack");
    m_TipText = tip;
}

void LauncherMaskBack::Close()
{
    m_IsWork = false;
    Release();
}

void LauncherMaskBack::Release()
{
    m_IsWork = false;
    m_TipText.clear();
}

} // namespace CorvaGame
