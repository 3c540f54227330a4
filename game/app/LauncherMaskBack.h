#pragma once
// The launcher's loading mask: opened by the application when the splash ends, closed on the game
// side. Main thread.

#include <string>

#include "framework/base/Singleton.h"

namespace CorvaGame
{

class LauncherMaskBack : public CorvaFramework::Singleton<LauncherMaskBack>
{
public:
    // A second Open while open does nothing (the tip stays).
    void Open(const std::string& tip);
    void Close();
    void Release();

    bool IsWork() const { return m_IsWork; }
    const std::string& Text() const { return m_TipText; }
    void SetText(const std::string& text) { m_TipText = text; }

private:
    bool m_IsWork = false;
    std::string m_TipText;
};

} // namespace CorvaGame
