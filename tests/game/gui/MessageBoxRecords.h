#pragma once
// The box records handed to the box manager so far, the one on show first, each whole (kind, key, text,
// window, functions, style, buttons, title, size, colour, count-down), so that a case compares a box at
// once rather than one part of it.

#include "game/app/Managers.h"
#include "game/gui/MessageBoxManger.h"

#include <string>
#include <vector>

namespace CorvaTest
{

inline std::vector<std::string> MessageBoxRecords()
{
    std::vector<std::string> boxes;
    const CorvaGame::MessageBoxManger* manager = CorvaGame::Managers::MessageBox();
    if (manager == nullptr)
    {
        return boxes;
    }
    if (!manager->CurrentMessage().empty())
    {
        boxes.push_back(manager->CurrentMessage());
    }
    for (const std::string& record : manager->Messages())
    {
        if (record != manager->CurrentMessage())
        {
            boxes.push_back(record);
        }
    }
    return boxes;
}

} // namespace CorvaTest
