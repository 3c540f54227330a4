/*
 * Supplies two behaviours that tests attach to scene objects: one that turns engine callbacks into
 * an ordered text trace, and an empty one. Each hook override of the recorder builds
 * "<label>.<hook>" and appends it to a journal owned by the test. Several recorders can share one
 * journal, so the order between objects can be checked as one joined string.
 */
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Time.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace CorvaTest
{

// What happened, in order: "<label>.<hook>" entries.
struct Journal
{
    std::vector<std::string> entries;

    void Add(std::string entry) { entries.push_back(std::move(entry)); }
    std::string Joined() const
    {
        std::string text;
        for (const auto& entry : entries)
        {
            // The separator depends on the text built so far, so no space leads: "a.Awake" and
            // "a.Start" give "a.Awake a.Start".
            text.append(text.empty() ? "" : " ").append(entry);
        }
        return text;
    }
    void Clear() { entries.clear(); }
};

// A behaviour that writes each hook into a journal and can run an action in some of them.
class Recorder : public Platform::Engine::Behaviour
{
public:
    Recorder(Journal& journal, std::string label) : m_journal(journal), m_label(std::move(label)) {}

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override
    {
        // Noted before the action runs, so entries the action causes come after this one.
        Note("Start");
        Run(onStart);
    }
    void Update() override
    {
        Note("Update");
        Run(onUpdate);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(True)" : "Focus(False)"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(True)" : "Pause(False)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override
    {
        Note("OnDestroy");
        Run(onDestroy);
    }

private:
    void Note(const char* hook) { m_journal.Add(m_label + "." + hook); }
    static void Run(const std::function<void()>& action)
    {
        // Calling an empty std::function throws std::bad_function_call, so an unset action is
        // skipped.
        if (action)
        {
            action();
        }
    }

    // Held by reference: the journal must outlive the recorder, including hooks that run at
    // tear-down.
    Journal& m_journal;
    std::string m_label;
};

// A plain host for routines and invocations.
class Host : public Platform::Engine::Behaviour
{
};

} // namespace CorvaTest
