#pragma once
// The message of the framework message bus: an id, a parameter table and an optional sender.
// Messages are pooled per id; Create and CreateByParams hand out owning handles that release the
// message back to the pool of its id when they let go. The pools are locked, since the bus takes
// sends from any thread. An id whose parameters carry credentials declares so when it registers
// (RegisterId with secret); its text form then masks every parameter value.

#include "framework/log/CDebug.h"
#include "framework/message/MessageParams.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace CorvaFramework
{

// What a message id declares when it registers.
struct MessageIdOptions
{
    // Its parameters carry account names, passwords or tokens: texts of it never show their values.
    bool secret = false;
};

class BaseMessage
{
public:
    static constexpr int32_t NoMessageId = std::numeric_limits<int32_t>::min();
    static constexpr size_t CreatePoolCapacity = 100;
    static constexpr size_t CreateByParamsPoolCapacity = 10;

    struct Releaser
    {
        void operator()(BaseMessage* message) const noexcept;
    };
    using Ptr = std::unique_ptr<BaseMessage, Releaser>;

    BaseMessage();

    int32_t ID() const { return m_ID; }
    const MessageParams& Params() const { return m_Arguments; }
    const Boxed& Sender() const { return m_Sender; }

    void Init(int32_t id, MessageParams table, Boxed sender);
    // The no-message id, an empty table (kept), no sender; touches no pool.
    void Reset();

    // A message from the pool of id (made with room for 100 when absent) holding the caller's table.
    static Ptr Create(int32_t id, MessageParams table = {}, Boxed sender = {});
    // As Create (a missing pool gets room for 10) with the arguments under the keys 0 .. n-1.
    static Ptr CreateByParams(int32_t id, Boxed sender, std::vector<Boxed> args);
    // CreateByParams without the argument vector: the values go straight into the pooled message's
    // table, whose storage the pool kept.
    template <class... A> static Ptr CreateByValues(int32_t id, A&&... args)
    {
        Ptr message = Take(id, CreateByParamsPoolCapacity);
        message->m_ID = id;
        message->m_Arguments.Reserve(sizeof...(A));
        int32_t index = 0;
        (message->m_Arguments.AppendIndex(index++, BoxParamArgument(std::forward<A>(args))), ...);
        return message;
    }
    // Resets the message and returns it to the pool of the id it had; the handle is empty after.
    static void Release(Ptr& message);

    // Messages their user is done with: each is reset when added, so it lets go of its values at once,
    // and all go back to the pools of the ids they had together, under one lock, as Release would
    // return them one by one. The bus returns a frame's deliveries this way.
    class Returns
    {
    public:
        Returns() = default;
        Returns(const Returns&) = delete;
        Returns& operator=(const Returns&) = delete;
        ~Returns() { Flush(); }

        void Add(Ptr&& message);
        void Flush() noexcept;

        // A message owned by the list and the id whose pool it goes back to.
        struct Returned
        {
            int32_t id;
            BaseMessage* message;
        };

    private:
        void Grow();

        std::vector<Returned> m_Messages;
    };

    // The value under the int32 key index; null when absent.
    const Boxed& Get(int32_t index) const;
    // The value under index converted to T; T's default when absent, and also (logged) when the value
    // does not convert.
    template <class T> T Get(int32_t index) const
    {
        const Boxed* value = m_Arguments.FindIndex(index);
        if (value == nullptr)
        {
            return T{};
        }
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, char>)
        {
            // A value of exactly T's type needs no conversion.
            if (const auto* plain = value->PlainIf<T>())
            {
                return static_cast<T>(*plain);
            }
        }
        try
        {
            return ConvertParam<T>(*value);
        }
        catch (const BoxedCastError& e)
        {
            CDebug::LogException(e);
            return T{};
        }
    }

    const Boxed& GetParam(const Boxed& key) const;
    // The stored value as it is; T's default when absent; BoxedCastError for a value of another type.
    template <class T> T GetParam(const Boxed& key) const
    {
        const Boxed* value = m_Arguments.Find(key);
        return value == nullptr ? T{} : CastParam<T>(*value);
    }

    // "MID : id [ Sender : s , Param : k , v ... ]"; each v is "***" for a secret id.
    std::string ToString() const;

    // Declares an id (any thread); a later registration of the same id replaces the earlier one.
    static void RegisterId(int32_t id, MessageIdOptions options);
    template <class E>
    requires std::is_enum_v<E>
    static void RegisterId(E id, MessageIdOptions options) { RegisterId(static_cast<int32_t>(id), options); }
    // The id was registered with secret (any thread).
    static bool IsSecret(int32_t id);

    // Pool state, for tests: spare messages of an id, the capacity of its pool, and a fresh start.
    static size_t PooledCount(int32_t id);
    static std::optional<size_t> PoolCapacity(int32_t id);
    static void ResetPoolsForTests();

private:
    // A message from the pool of id (made with the given capacity when absent), not yet initialised.
    static Ptr Take(int32_t id, size_t capacityWhenNew);
    static void ReleaseRaw(BaseMessage* message) noexcept;

    int32_t m_ID;
    MessageParams m_Arguments;
    Boxed m_Sender;
};

} // namespace CorvaFramework
