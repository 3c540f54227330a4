#pragma once
// The run of a stand-in downloader with nothing to update: it ends, with one call of its end call, once
// both its start and its fetch request have come, in either order; a second start while running is
// ignored.

#include <functional>
#include <string>
#include <utility>

namespace CorvaGame
{

class NothingToUpdate
{
public:
    // `endLine` is logged when the run ends; none for an empty text.
    explicit NothingToUpdate(std::string endLine = {}) : m_EndLine(std::move(endLine)) {}

    void Start(std::function<void()> endCall);
    void AllowFetch();

private:
    void EndWhenBoth();

    std::string m_EndLine;
    std::function<void()> m_EndCall;
    bool m_Started = false;
    bool m_CanFetch = false;
};

} // namespace CorvaGame
