#include "ai/Variables.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace BehaviorTree
{

void Variables::SetString(const std::string& name, std::string value)
{
    strings[name] = std::move(value);
}

void Variables::SetNumber(const std::string& name, float value)
{
    floats[name] = value;
}

void Variables::SetFlag(const std::string& name, bool value)
{
    bools[name] = value;
}

std::string Variables::GetString(const std::string& name) const
{
    const auto found = strings.find(name);
    return found == strings.end() ? std::string() : found->second;
}

float Variables::GetNumber(const std::string& name) const
{
    const auto found = floats.find(name);
    return found == floats.end() ? 0.0f : found->second;
}

bool Variables::GetFlag(const std::string& name) const
{
    const auto found = bools.find(name);
    return found != bools.end() && found->second;
}

void Variables::AddNumber(const std::string& name, float value)
{
    floats[name] += value;
}

void Variables::MulNumber(const std::string& name, float value)
{
    floats[name] *= value;
}

bool Variables::ApproximatelyEqual(float a, float b)
{
    // The platform's smallest positive single is the denormal minimum.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8);
    return std::fabs(a - b) < tolerance;
}

bool Variables::NumberEquals(const std::string& name, float value) const
{
    return ApproximatelyEqual(GetNumber(name), value);
}

bool Variables::NumberLessThan(const std::string& name, float value) const
{
    return GetNumber(name) < value;
}

bool Variables::NumberLessThanOrEqualTo(const std::string& name, float value) const
{
    return GetNumber(name) <= value;
}

bool Variables::NumberGreaterThan(const std::string& name, float value) const
{
    return GetNumber(name) > value;
}

bool Variables::NumberGreaterThanOrEqualTo(const std::string& name, float value) const
{
    return GetNumber(name) >= value;
}

bool Variables::StringEquals(const std::string& name, std::string_view value) const
{
    const auto found = strings.find(name);
    return found == strings.end() ? value.empty() : found->second == value;
}

} // namespace BehaviorTree
