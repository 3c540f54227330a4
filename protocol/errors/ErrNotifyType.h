#pragma once
// How an error is shown: a prompt is a line in the chat window, a popup a message box, a wave a
// floating notification.

#include <cstdint>

namespace CorvaGame
{

enum class ErrNotifyType : int32_t
{
    NO_PORMPT_NO_POPUP = 0,
    ONLY_PROMPT = 1,
    ONLY_POPUP = 2,
    PROMPT_AND_POPUP = 3,
    PROMPT_IN_PC_WAVE_IN_MOBILE = 4,
    PROMPT_IN_PC_WAVE_TALK_IN_MOBILE = 5,
};

} // namespace CorvaGame
