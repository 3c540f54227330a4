#pragma once
// One request of the resource layer on the bundle module: the assets of a bundle, or a scene bundle.
// Operations wait in the module's in-progress list until their bundle exists, then until their
// dependencies are settled. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "framework/resource/BundleObject.h"
#include "framework/resource/BundleResult.h"
#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{

class BundleModule;

// The enumerator form the engine's routines wait on: MoveNext is true while the operation is not done,
// so a routine waits with WaitWhile over it; Current is always nothing and Reset does nothing here.
class BundleOperation
{
public:
    virtual ~BundleOperation() = default;
    virtual Platform::Runtime::Boxed Current() const { return {}; }
    virtual bool MoveNext() { return !IsDone(); }
    virtual void Reset() {}
    virtual float progress() const = 0;
    // True keeps the operation in the module's list.
    virtual bool Update() = 0;
    virtual bool IsDone() const = 0;

protected:
    explicit BundleOperation(BundleModule& module) : m_Module(module) {}
    // The progress of the table dependencies still loading in the grouped queue, with the own part.
    float DependencyProgress(int32_t key, float own) const;

    BundleModule& m_Module;
};

class BundleAssetBaseOperation : public BundleOperation
{
public:
    // The loaded asset, or null.
    virtual EngineAsset Get() const = 0;
    virtual std::vector<EngineAsset> GetObjects() const = 0;

protected:
    using BundleOperation::BundleOperation;
};

class BundleAssetLoadOperation : public BundleAssetBaseOperation
{
public:
    // An empty name asks for all assets of the kind.
    BundleAssetLoadOperation(BundleModule& module, std::shared_ptr<const BundleInfo> data, std::string name,
                             Platform::Engine::AssetKind type);

    const std::shared_ptr<const BundleInfo>& Data() const noexcept { return m_BundleData; }
    const std::string& Name() const noexcept { return m_Name; }
    const std::string& Error() const noexcept { return m_Error; }
    Bundle_Operation_Result Result() const noexcept { return m_Result; }

    bool Update() override;
    bool IsDone() const override;
    float progress() const override;
    EngineAsset Get() const override;
    std::vector<EngineAsset> GetObjects() const override;
    // Drops the weak bundle reference.
    void Reset() override { m_BundleObject.Clear(); }

private:
    std::shared_ptr<MyAssetBundleRequest> AliveRequest() const;

    std::shared_ptr<const BundleInfo> m_BundleData;
    std::string m_Name;
    std::string m_Error;
    Platform::Engine::AssetKind m_Type;
    Bundle_Operation_Result m_Result = Bundle_Operation_Result::None;
    WeakObject<BundleObject> m_BundleObject;
};

// Loads the bundle manifest out of the manifest bundle. It stays in the module's list until its asset has
// loaded, so that the module can take the manifest as the operation leaves the list.
class BundleLoadManifestOperation : public BundleAssetLoadOperation
{
public:
    using BundleAssetLoadOperation::BundleAssetLoadOperation;

    bool Update() override;
};

class BundleLevelLoadOperation : public BundleOperation
{
public:
    BundleLevelLoadOperation(BundleModule& module, int32_t bundleName, std::string levelName);

    int32_t BundleName() const noexcept { return m_BundleName; }
    const std::string& LevelName() const noexcept { return m_LevelName; }
    const std::string& Error() const noexcept { return m_Error; }

    bool Update() override;
    bool IsDone() const override;
    float progress() const override;

private:
    int32_t m_BundleName;
    std::string m_LevelName;
    std::string m_Error;
    Bundle_Operation_Result m_Result = Bundle_Operation_Result::None;
    bool m_IsDone = false;
};

} // namespace CorvaFramework
