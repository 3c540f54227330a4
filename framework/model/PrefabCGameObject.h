#pragma once

#include "framework/model/CGameObject.h"
#include "framework/resource/Asset.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace CorvaFramework
{

// A wrapper that shows an instance of an object template loaded by resource key. It owns an engine
// object of its own; writing the asset key loads the template, instantiates it and hangs the instance
// under that object as the main object. A later key replaces the instance, and a result that arrives
// for a key already replaced is dropped, so only the latest request ever shows. Destruction gives the
// instances back to the resource module. Main thread.
class PrefabCGameObject : public CGameObject
{
public:
    enum class ePrefabMember : int32_t
    {
        key = 27,
        go = 28,
        go_max = 29,
        parent = 30,
        assetKey = 31,
        max = 32,
    };

    // A new engine object named `key` under `parent`'s, then loads `AssetKey`.
    static std::shared_ptr<PrefabCGameObject> CreatePrefab(const std::string& key,
                                                           const std::string& AssetKey,
                                                           const std::shared_ptr<CGameObject>& parent);

    virtual std::string Key() const { return GetMember(Member(ePrefabMember::key)).ToString(); }
    virtual void Key(const std::string& value) { SetMember(Member(ePrefabMember::key), SValue::Ctor(value)); }
    // The resource key in decimal; writing gives the shown instance back first and loads the new key
    // (an empty text loads nothing; a key that is no decimal number raises
    // Platform::Runtime::FormatException and loads nothing).
    virtual std::string AssetKey() const { return GetMember(Member(ePrefabMember::assetKey)).ToString(); }
    virtual void AssetKey(const std::string& value);

    // The wrapper of the shown instance. Writing none destroys the current one.
    std::shared_ptr<CGameObject> MainGO() const;
    void MainGO(const std::shared_ptr<CGameObject>& value);
    // The owner wrapper (not the engine parent of CGameObject::Parent). Writing none destroys this
    // wrapper; writing a wrapper takes its layer and hangs this object under it.
    std::shared_ptr<CGameObject> Parent() const;
    void Parent(const std::shared_ptr<CGameObject>& value);
    void SetParent(const std::shared_ptr<CGameObject>& value) { Parent(value); }

    bool LoadResoure(int32_t name);
    void OnLoadResoure(int32_t name, Asset& asset);
    // Gives back an instance this wrapper made (and destroys it); anything else is left alone.
    void UnLoadResource(SceneObject* obj);

    void Destroy() override;

    // Instances made and not given back.
    std::size_t OutstandingCount() const noexcept { return m_ResoureNames.size(); }

protected:
    virtual void OnResoure(int32_t name, SceneObject* resObject);

    void OnDestroy() override;
    void RelationChildMembers() override;
    void OnChangedMember(int32_t key, const SValue& value) override;

private:
    struct Instance
    {
        int32_t resKey = 0;
        EngineAsset asset;
    };

    static constexpr int32_t Member(ePrefabMember key) { return static_cast<int32_t>(key); }

    // Every instance made and not given back, by the instance id of its engine object.
    std::map<int, Instance> m_ResoureNames;
    // Numbers the loads; a result for an older number than the latest is stale.
    uint64_t m_LoadRequest = 0;
};

} // namespace CorvaFramework
