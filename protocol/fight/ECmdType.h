#pragma once
// The fight client's numbering of fight-script commands. It equals the command's protocol id, and
// the presentation table of the fight client is keyed by it, so the values are fixed. The act-failed
// command (protocol id 43) has no member: its number is the same as CMD_COUNT.

#include <cstdint>

namespace CorvaGame
{

enum class ECmdType : int32_t
{
    CMD_ACT_START = 0,
    CMD_ACT_END = 1,
    CMD_ACT_DO = 2,
    CMD_HP_CHANGE = 3,
    CMD_DIE = 4,
    CMD_RELIVE = 5,
    CMD_BUFF = 6,
    CMD_ESCAPE = 7,
    CMD_DEFENSE = 8,
    CMD_MISS = 9,
    CMD_DEL_FIGHTER = 10,
    CMD_MP_CHANGE = 11,
    CMD_MP_CHANGE_SHOW = 12,
    CMD_PROTECT = 13,
    CMD_POP_MESSAGE = 14,
    CMD_CHANGE_SHAPE = 15,
    CMD_ADD_FIGHTER = 16,
    CMD_CRITICAL = 17,
    CMD_SP_NUMBER = 18,
    CMD_ITEM_LIMIT = 19,
    CMD_USE_ITEM = 20,
    CMD_SUMMON_LIST = 21,
    CMD_LAST_TARGET = 22,
    CMD_UPDATE_MAX_HP = 23,
    CMD_UPDATE_MAX_MP = 24,
    CMD_MOTION = 25,
    CMD_BOUT_END = 26,
    CMD_DYE = 27,
    CMD_NO_CMD = 28,
    CMD_ADD_TARGET = 29,
    CMD_DRUG_FLAG = 30,
    CMD_AUTO_EFFECT = 31,
    CMD_BIGBOSS_COMBINE = 32,
    CMD_BIGBOSS_DECOMBINE = 33,
    CMD_BIGBOSS_COMBINE_BEGIN = 34,
    CMD_BIGBOSS_DECOMBINE_BEGIN = 35,
    CMD_CHANGE_NAME = 36,
    CMD_FBSP_NUMBER = 37,
    CMD_EFFECT = 38,
    CMD_RUSH = 39,
    CMD_BUFF_VALUE = 40,
    CMD_SKILL_CD = 41,
    CMD_CATCH = 42,
    CMD_COUNT = 43,
};

} // namespace CorvaGame
