/*
 * The sign matters: bundle operations cast the result to int and wait while it is negative.
 */
#pragma once

namespace CorvaFramework
{

enum class Bundle_Operation_Result : int
{
    DependencyNotFound = -2,
    NotFound = -1,
    None = 0,
    Sucessed = 1,
    Failed = 2,
    DependencyFailed = 3,
};

const char* ToString(Bundle_Operation_Result result) noexcept;

} // namespace CorvaFramework
