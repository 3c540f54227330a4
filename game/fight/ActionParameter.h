#pragma once
// One typed parameter value of a fight action. Pooled: Create hands one out, Destroy (or the owning
// handle) gives it back.

#include <memory>
#include <string>

#include "game/fight/ActionDefine.h"
#include "game/fight/ActionPooled.h"
#include "tables/scenes.h"

namespace CorvaGame
{

class ActionParameter
{
public:
    static constexpr const char* ERROR = "action parameter error in type";

    static Pooled<ActionParameter> Create();
    static void Destroy(const std::shared_ptr<ActionParameter>& parameter);

    eActionParameterType Type = eActionParameterType::None;

    void Set(float value);
    void Set(int value);
    void Set(bool value);
    void Set(const std::string& value);
    void Set(const char* value) { Set(std::string(value)); }
    void Set(eRoleMovement value);

    // Each throws std::logic_error(ERROR) when Type is not its kind.
    float GetFloat() const;
    int GetInt() const;
    bool GetBool() const;
    const std::string& GetString() const;
    eRoleMovement GetMovement() const;
    void Get(float& value) const { value = GetFloat(); }
    void Get(int& value) const { value = GetInt(); }
    void Get(bool& value) const { value = GetBool(); }
    void Get(std::string& value) const { value = GetString(); }
    void Get(eRoleMovement& value) const { value = GetMovement(); }

    // The value slots back to their initial values; Type stays (the next Set writes it).
    void Reset();

private:
    friend struct ActionPoolAccess;

    void Expect(eActionParameterType type) const;

    float m_fValue = -1;
    int m_iValue = -1;
    bool m_bValue = false;
    std::string m_sValue;
    eRoleMovement m_RoleMovementValue = eRoleMovement::NONE;
    // Given back and not handed out again: a second give-back does nothing.
    bool m_InPool = false;
};

} // namespace CorvaGame
