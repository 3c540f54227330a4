#pragma once
// The small parameter objects handed to a scene action when it is added to a task: the scene rule with
// its map name, the simple rule with a second parameter, and the rules of terrain pictures and dynamic
// objects with their layout data; the factory that makes them and the shared empty rule.

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/base/Singleton.h"

namespace CorvaGame
{

class ITaskRule
{
public:
    explicit ITaskRule(std::string simpleRule = {}) : m_SimpleRule(std::move(simpleRule)) {}
    virtual ~ITaskRule() = default;

    const std::string& SimpleRule() const { return m_SimpleRule; }
    // Takes what the rule needs from a data object of any type.
    virtual void ParseRule(const std::any& data) = 0;

protected:
    std::string m_SimpleRule;
};

class ISceneRule : public ITaskRule
{
public:
    using ITaskRule::ITaskRule;

    const std::string& MapName() const { return SimpleRule(); }
    void ParseRule(const std::any&) override {}
};

class SimpleSceneRule : public ISceneRule
{
public:
    SimpleSceneRule() = default;
    SimpleSceneRule(std::string rule, std::string param2) : ISceneRule(std::move(rule)), m_Param2(std::move(param2))
    {
    }

    const std::string& Param2() const { return m_Param2; }

private:
    std::string m_Param2;
};

// The picture layout of a map's terrain; the defaults are those of a 3584 x 2560 map.
struct TerrainLoadRuleData
{
    int32_t SceneMapSizeX = 3584;
    int32_t SceneMapSizeY = 2560;
    int32_t AtlasSize = 256;
    int32_t LitPicSize = 256;
    float LitPicPos = 2.56f;
    int32_t MapHorLitPicNum = 7;
    int32_t MapVerLitPicNum = 5;
    float LitPicSizePercent = 0.5f;
    int32_t OneAtlasPicCount = 4;
    int32_t OneAtlasHVPicCount = 2;
    int32_t LitPicCount = 35;

    // Recomputes the layout for a map of MapCX x MapCY pixels.
    void InitData(int32_t mapCX, int32_t mapCY);
};

class TerrainLoadRule : public ISceneRule
{
public:
    TerrainLoadRuleData Data;

    // Takes a TerrainLoadRuleData and ignores anything else.
    void ParseRule(const std::any& data) override;
};

// The picture cell of dynamic objects.
struct TerrainDynamicObjRuleData
{
    static constexpr int32_t LIT_PIC_SIZE = 512;
    static constexpr float LIT_PIC_PIX = 5.12f;
};

class DynamicObjRule : public ISceneRule
{
public:
    const TerrainDynamicObjRuleData& Data() const { return m_Data; }
    void ParseRule(const std::any& data) override;

private:
    TerrainDynamicObjRuleData m_Data;
};

class TaskRuleFactory : public CorvaFramework::Singleton<TaskRuleFactory>
{
public:
    // A new rule of class Rule, made with its default constructor and given the data.
    template <class Rule, class Data> std::shared_ptr<Rule> Create(const Data& data)
    {
        auto rule = std::make_shared<Rule>();
        rule->ParseRule(std::any(data));
        return rule;
    }

    // The one rule with an empty rule string and an empty second parameter, for actions that need none.
    const std::shared_ptr<SimpleSceneRule>& EmptyRule();

private:
    std::shared_ptr<SimpleSceneRule> m_EmptyRule;
};

} // namespace CorvaGame
