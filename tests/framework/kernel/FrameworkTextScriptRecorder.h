/*
 * Turns each script call it overrides into one line of text in a public list, so a test can
 * compare names, arguments and order as plain strings. From construction to destruction it also
 * sets the lookup through which the current script module is found. Only one should live at a
 * time, since a second takes over the lookup and the end of either clears it.
 */
#pragma once
// A script module that records what the kernel asks of it; its script loads end one frame after they start.

#include "framework/kernel/IScriptModule.h"

#include <functional>
#include <string>
#include <vector>

namespace CorvaTest
{

class ScriptRecorder : public CorvaFramework::NoScriptModule
{
public:
    using Args = std::vector<CorvaFramework::Boxed>;

    ScriptRecorder()
    {
        // The lookup holds the address of this object, so a recorder must stay where it was built.
        CorvaFramework::IScriptModule::SetLookup([this] { return this; });
    }
    // Without this the lookup would go on answering with a pointer to a destroyed object.
    ~ScriptRecorder() override { CorvaFramework::IScriptModule::SetLookup(nullptr); }

    std::vector<std::string> calls;

    void RegisterScriptMessage(int32_t id, const std::string& script, const std::string& method) override
    {
        calls.push_back("Register " + std::to_string(id) + " " + script + "." + method);
    }
    void UnRegisterScriptMessage(int32_t id, const std::string& script, const std::string& method) override
    {
        calls.push_back("UnRegister " + std::to_string(id) + " " + script + "." + method);
    }
    void SendScriptMessage(int32_t id, const Args& args) override
    {
        calls.push_back("Send " + std::to_string(id) + Join(args));
    }
    void SendScriptMessageToScript(int32_t id, const std::string& script, const Args& args) override
    {
        calls.push_back("SendToScript " + std::to_string(id) + " " + script + Join(args));
    }
    void SendScriptMessageToMethod(int32_t id, const std::string& script, const std::string& method,
                                   const Args& args) override
    {
        calls.push_back("SendToMethod " + std::to_string(id) + " " + script + "." + method + Join(args));
    }
    void GC() override { calls.push_back("GC"); }
    // The call is on the list as soon as it is made; only the end callback waits for the next
    // frame.
    Platform::Routine LoadNotPreloadScripts(int index, std::function<void()> end) override
    {
        calls.push_back("LoadNotPreloadScripts " + std::to_string(index));
        return EndNextFrame(std::move(end));
    }
    Platform::Routine LoadLuaFileWithoutConfig(int pathType, std::function<void()> end) override
    {
        calls.push_back("LoadLuaFileWithoutConfig " + std::to_string(pathType));
        return EndNextFrame(std::move(end));
    }
    void ClearRequiredFile() override { calls.push_back("ClearRequiredFile"); }

private:
    static std::string Join(const Args& args)
    {
        std::string text;
        for (const auto& arg : args)
        {
            // The space goes in front of each argument, so {1, "a"} gives " 1 a" and an empty list
            // adds nothing to the line.
            text += " " + CorvaFramework::DescribeParam(arg);
        }
        return text;
    }
    // Takes the callback by value, so the coroutine keeps its own copy across the wait. Being
    // static, it does not depend on the recorder still being there.
    static Platform::Routine EndNextFrame(std::function<void()> end)
    {
        co_await Platform::NextFrame{};
        end();
    }
};

} // namespace CorvaTest
