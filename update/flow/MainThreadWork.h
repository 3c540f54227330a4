#pragma once
// Work handed from a download thread to the main thread, dropped when its owner is gone by then.

#include <functional>
#include <memory>
#include <utility>

#include "framework/kernel/LoomUtility.h"

namespace CorvaGame
{

template <class T> void QueueOnMainWhileAlive(std::weak_ptr<T> owner, std::function<void(T&)> work)
{
    CorvaFramework::LoomUtility::QueueOnMainThread(
        [owner = std::move(owner), work = std::move(work)]
        {
            if (const auto self = owner.lock())
            {
                work(*self);
            }
        });
}

} // namespace CorvaGame
