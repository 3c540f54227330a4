#pragma once
// The element that owns a role's model object, shadow, click box, wing, head cloth and effects, and its
// placement. Until the model layer lands it keeps only what it was asked: the model id and the visibility.

#include "game/role/RoleElement.h"

namespace CorvaGame
{

class RoleModel : public RoleElement
{
public:
    void OnInitialization() override
    {
        Subscribe({eRoleEleInternalMessage::RoleVisible, eRoleEleInternalMessage::SystemSettingRoleVisible});
    }
    void OnClear() override
    {
        Unsubscribe(
            {eRoleEleInternalMessage::RoleVisible, eRoleEleInternalMessage::SystemSettingRoleVisible});
    }

    static constexpr int NoModel = -1;

    // Asks for a model; the model layer creates it at once or in a later frame.
    virtual void SetModel(int modelID) { m_ModelID = modelID; }
    virtual void SetModelImmediate(int modelID) { m_ModelID = modelID; }
    virtual void DestroyModel() {}
    // Shows or hides model and shadow.
    virtual void SetVisable(bool visible) { m_Visable = visible; }
    virtual void SetSystemSettingVisible(bool visible) { (void)visible; }
    // Transparency 0 to 255 on all renderers.
    virtual void SetRoleModelAlpha(int alpha) { (void)alpha; }
    virtual void SetScale(float scale) { (void)scale; }
    // Places the model on a grid cell; turns it to one of the eight directions.
    virtual void SetGrid(int x, int z)
    {
        m_GridX = x;
        m_GridZ = z;
    }
    virtual void SetDir(int dir) { m_Dir = dir; }
    // Places the role on the plane (scene units): its tile follows, and the camera when it follows this role.
    virtual void SetLocalPositionXZ(float x, float z);
    float LocalPositionX() const { return m_LocalPositionX; }
    float LocalPositionZ() const { return m_LocalPositionZ; }
    int GridX() const { return m_GridX; }
    int GridZ() const { return m_GridZ; }
    int Dir() const { return m_Dir; }

    int ModelID() const { return m_ModelID; }
    bool IsVisable() const { return m_Visable; }
    // The model object is in place.
    virtual bool IsModelComplete() const { return false; }

private:
    int m_ModelID = NoModel;
    bool m_Visable = false;
    int m_GridX = -1;
    int m_GridZ = -1;
    int m_Dir = -1;
    float m_LocalPositionX = 0.0f;
    float m_LocalPositionZ = 0.0f;
};

} // namespace CorvaGame
