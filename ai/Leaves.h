#pragma once
// The ready-made leaves that need no game method.

#include <cstdint>
#include <optional>
#include <string>

#include "ai/LeafNode.h"

namespace BehaviorTree
{

class BehaviorTreeSystem;

// The engine's send option: whether a receiver is required.
enum class SendMessageOptions : int32_t
{
    RequireReceiver = 0,
    DontRequireReceiver = 1,
};

// Waits `seconds`, spread by up to half of `variance` either way, then succeeds.
class Sleep : public LeafNode
{
public:
    std::string ToString() const override;
    Task NodeTask() override;

    float seconds = 0;
    float variance = 0;
};

class Fail : public LeafNode
{
public:
    std::string ToString() const override { return "FAIL"; }
    Task NodeTask() override;
};

// A placeholder: succeeds at once and sends nothing.
class SendMessage : public LeafNode
{
public:
    std::string ToString() const override;
    Task NodeTask() override;

    std::optional<std::string> methodName;
    std::optional<std::string> pathToGameObject;
    SendMessageOptions messageOptions = SendMessageOptions::RequireReceiver;
};

// Starts the named routine on the routine host (see NamedRoutines) and succeeds without waiting.
class StartCoroutine : public LeafNode
{
public:
    std::string ToString() const override;
    Task NodeTask() override;
    void OnEnable() override;

    std::optional<std::string> coroutineName;
};

// Stops the routines started under the name, then succeeds.
class StopCoroutine : public LeafNode
{
public:
    std::string ToString() const override;
    Task NodeTask() override;
    void OnEnable() override;

    std::optional<std::string> coroutineName;
    BehaviorTreeSystem* target = nullptr;
};

// Logs its text; reports CONTINUE once and then ends without a result.
class ConsoleMessage : public LeafNode
{
public:
    std::string ToString() const override { return "日志节点"; }
    Task NodeTask() override;

    std::optional<std::string> text;
};

// A placeholder for a chat bubble: succeeds at once.
class Bubble : public LeafNode
{
public:
    std::string ToString() const override { return "聊天泡泡-叶结点"; }
    Task NodeTask() override;

    std::optional<std::string> text;
};

} // namespace BehaviorTree
