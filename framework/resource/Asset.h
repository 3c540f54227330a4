#pragma once
// What a resource callback receives: a pooled view of the objects one load produced, with the caller's
// data, valid only during the callback (the resource module gives it back to the pool right after).
// Instances made through it are booked against their bundle by the resource module. Main thread.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/resource/BundleObject.h"

namespace CorvaFramework
{

using AssetArray = std::optional<std::vector<EngineAsset>>;

class Asset : public std::enable_shared_from_this<Asset>
{
public:
    static constexpr int PoolCapacity = 2000;

    // From the pool. Without the scene flag it is invalid when the array is present but empty, or when
    // there is no array and no object (logged).
    static std::shared_ptr<Asset> Create(int32_t key, EngineAsset asset, AssetArray assets, std::any dataParm,
                                         bool isScene);
    // The one shared invalid asset, carrying the latest caller data.
    static Asset& None(std::any dataParm);
    // Back to the pool.
    static void Release(std::shared_ptr<Asset> asset);

    int32_t Key() const noexcept { return m_Key; }
    bool IsInvalid() const noexcept { return m_IsInvalid; }
    const EngineAsset& Object() const noexcept { return m_Asset; }
    const AssetArray& Objects() const noexcept { return m_Assets; }
    const std::any& DataParm() const noexcept { return m_DataParm; }

    // Null without an object or when invalid; else an instance booked by the resource module.
    EngineAsset Instantiate() const;
    // The object, or without one the first element of a non-empty array; null otherwise or when invalid.
    EngineAsset InstantiateFirst() const;
    // Null without an array or when invalid; else one instance per element, in order.
    std::optional<std::vector<EngineAsset>> Instantiates() const;
    // The held object's component of kind T when the object is a scene object, else null (false). The
    // engine stand-in loads every bundle entry, templates included, as an engine asset that becomes a
    // scene object only when instantiated, so a held object is never one and these answer null and
    // false.
    template <class T> T* GetComponent() const { return nullptr; }
    template <class T> bool HasComponent() const { return GetComponent<T>() != nullptr; }
    // An instance of the first array element of that name; null without an array or a match.
    EngineAsset InstantiatesSprite(const std::string& name) const;
    // Through the resource module's books; the reference is cleared.
    static void Destory(EngineAsset& object);

    // The pool contract.
    void Initialization() {}
    void Reset();

private:
    int32_t m_Key = 0;
    bool m_IsInvalid = false;
    EngineAsset m_Asset;
    AssetArray m_Assets;
    std::any m_DataParm;
};

} // namespace CorvaFramework
