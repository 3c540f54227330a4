#pragma once
// Named numbers, texts and flags, in three separate maps; a name never stored reads as 0, "" or false.

#include <string>
#include <string_view>
#include <unordered_map>

namespace BehaviorTree
{

class Variables
{
public:
    void SetString(const std::string& name, std::string value);
    void SetNumber(const std::string& name, float value);
    void SetFlag(const std::string& name, bool value);
    std::string GetString(const std::string& name) const;
    float GetNumber(const std::string& name) const;
    bool GetFlag(const std::string& name) const;
    void AddNumber(const std::string& name, float value);
    void MulNumber(const std::string& name, float value);
    bool NumberEquals(const std::string& name, float value) const;
    bool NumberLessThan(const std::string& name, float value) const;
    bool NumberLessThanOrEqualTo(const std::string& name, float value) const;
    bool NumberGreaterThan(const std::string& name, float value) const;
    bool NumberGreaterThanOrEqualTo(const std::string& name, float value) const;
    bool StringEquals(const std::string& name, std::string_view value) const;

    // |a - b| below a millionth of the larger magnitude, or below 8 times the smallest float.
    static bool ApproximatelyEqual(float a, float b);

private:
    std::unordered_map<std::string, float> floats;
    std::unordered_map<std::string, std::string> strings;
    std::unordered_map<std::string, bool> bools;
};

} // namespace BehaviorTree
