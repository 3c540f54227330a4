#pragma once
// The engine's scene dump without its header line, roots at the left margin: what a test compares
// after each step.

#include "platform/engine/SceneManager.h"

#include <string>

namespace ResourceTest
{

inline std::string SceneTree()
{
    const std::string dump = Platform::Engine::SceneManager::Dump();
    std::string tree;
    std::size_t start = dump.find('\n') + 1;
    while (start > 0 && start < dump.size())
    {
        const std::size_t end = dump.find('\n', start);
        tree.append(dump, start + 2, end - start - 1);
        start = end + 1;
    }
    return tree;
}

} // namespace ResourceTest
