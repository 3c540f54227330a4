#pragma once
// Turns C++ functions, member functions and properties into Lua functions without hand-written glue.
//
//   LuaBinder binder(state);
//   binder.Enum<UIAnchor>("UIAnchor", {{"TopLeft", UIAnchor::TopLeft}, ...});
//   binder.Class<GUIButton, UIElement>("GUIButton").Function("SetText", &GUIButton::SetText)
//         .Property("Width", &GUIButton::GetWidth, &GUIButton::SetWidth);
//   binder.Static("GUI").Function("Destroy", &GUIScriptAPI::DestroyElement, &GUIScriptAPI::DestroyPath);
//
// A name given several forms tries them in order and calls the first whose argument count and
// types match; none matching raises "invalid arguments to method: Table.Name". Member functions take
// the object as first argument (obj:Method(...)). A non-const reference parameter is an out value:
// the script does not pass it, and it comes back as an extra result after the return value. A
// trailing LuaVarargs<T> takes the remaining arguments. Defaults(f, d...) gives the last parameters
// defaults: the script passes any count from the required ones to all. NilGuard<R>(&C::M, fallback)
// binds a member function as a free one taking the object first; called on nil it does nothing and
// answers the fallback. An exception thrown by the C++ code becomes a Lua error with its text. Base
// classes are registered before their subclasses. Bindings are usually generated from a description
// (tools/gen_bindings.py), which names overloaded targets through Pick<R, P...>::Of(&F).
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/lua/LuaObject.h"
#include "platform/lua/LuaState.h"

namespace Platform::Lua
{

namespace Detail
{

// One form of a bound function.
class Form
{
public:
    virtual ~Form() = default;
    virtual bool Matches(lua_State* L, int argc) const = 0;
    virtual int Call(lua_State* L, int argc) const = 0;
    // The Lua function of a name with only this form: calls it without a look-up or a virtual call;
    // null when the form must be matched first (it has defaults, so the strict kinds apply).
    virtual lua_CFunction Direct() const = 0;
};

// The forms of one name; the userdata upvalue of its Lua function.
struct FunctionSet
{
    std::string name; // "Table.Name" for the error text
    std::vector<std::unique_ptr<Form>> forms;
    const Form* single = nullptr; // the form when there is only one
};

// The error of a failed call: the text is on the stack; adds the place and raises it.
int RaiseCallError(lua_State* L);
int PushMismatch(lua_State* L, const FunctionSet& set);
int PushFailure(lua_State* L, const std::exception& error);

// Throws the script error of a property read or written on nil.
void RequireSelf(const void* self);

// Pushes the Lua function of a set (the state owns the set from then on); `direct` replaces the
// entry of a one-form set.
void PushFunctionSet(lua_State* L, std::unique_ptr<FunctionSet> set, lua_CFunction direct = nullptr);

template <class T> struct IsVarargs : std::false_type
{
};
template <class T> struct IsVarargs<LuaVarargs<T>> : std::true_type
{
};

template <class P>
constexpr bool kIsOut = std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>;
template <class P> constexpr bool kIsState = std::is_same_v<std::decay_t<P>, lua_State*>;
template <class P> constexpr bool kIsRest = IsVarargs<std::decay_t<P>>::value;
// Whether a parameter takes one Lua argument of its own.
template <class P> constexpr bool kTakesOne = !kIsOut<P> && !kIsState<P> && !kIsRest<P>;

template <class P> using Storage = std::decay_t<P>;

template <class... P> struct ParamList
{
    static constexpr int kCount = static_cast<int>(sizeof...(P));
    static constexpr int kTaken = (0 + ... + (kTakesOne<P> ? 1 : 0));
    static constexpr bool kHasRest = (false || ... || kIsRest<P>);
    // The Lua argument position (1-based, before the self offset) of each parameter.
    static constexpr std::array<int, sizeof...(P) + 1> Positions()
    {
        std::array<int, sizeof...(P) + 1> positions{};
        constexpr bool takes[] = {kTakesOne<P>..., false};
        int next = 1;
        for (size_t i = 0; i < sizeof...(P); ++i)
        {
            positions[i] = next;
            if (takes[i])
                ++next;
        }
        positions[sizeof...(P)] = next;
        return positions;
    }
};

template <class P> bool CheckParam(lua_State* L, int index, int argc)
{
    if constexpr (kTakesOne<P>)
        return Stack<Storage<P>>::Is(L, index);
    else if constexpr (kIsRest<P>)
    {
        using Element = typename decltype(std::declval<Storage<P>>().values)::value_type;
        for (int i = index; i <= argc; ++i)
            if (!Stack<Element>::Is(L, i))
                return false;
        return true;
    }
    else
        return true;
}

template <class P> Storage<P> FetchParam(lua_State* L, int index, int argc)
{
    if constexpr (kTakesOne<P>)
        return Stack<Storage<P>>::Get(L, index);
    else if constexpr (kIsRest<P>)
    {
        using Element = typename decltype(std::declval<Storage<P>>().values)::value_type;
        Storage<P> rest;
        for (int i = index; i <= argc; ++i)
            rest.values.push_back(Stack<Element>::Get(L, i));
        return rest;
    }
    else if constexpr (kIsState<P>)
        return L;
    else
        return Storage<P>{};
}

template <class R> int PushResult(lua_State* L, R&& result)
{
    using Plain = std::decay_t<R>;
    static_assert(!std::is_pointer_v<Plain> || std::is_same_v<Plain, const char*>,
                  "objects reach scripts as std::shared_ptr, never as raw pointers");
    Stack<Plain>::Push(L, std::forward<R>(result));
    return 1;
}

template <class P> int PushOut(lua_State* L, const Storage<P>& value)
{
    if constexpr (kIsOut<P>)
    {
        Stack<Storage<P>>::Push(L, value);
        return 1;
    }
    else
        return 0;
}

// The defaults of a form: one optional value per parameter, set for the trailing ones that have one.
template <class... P> using DefaultValues = std::tuple<std::optional<Storage<P>>...>;

template <class P>
Storage<P> FetchOrDefault(lua_State* L, int index, int argc, const std::optional<Storage<P>>* fallback)
{
    if constexpr (kTakesOne<P>)
    {
        if (fallback != nullptr && index > argc && *fallback)
            return **fallback;
    }
    return FetchParam<P>(L, index, argc);
}

// Self is the object in Lua argument 1 for member functions (Self = void for free functions).
template <class Self, class F, class R, class... P> class BoundForm final : public Form
{
public:
    explicit BoundForm(F function) : m_Function(std::move(function)) {}

    // The last sizeof...(D) parameters default to the given values.
    template <class... D> BoundForm(F function, D&&... defaults) : m_Function(std::move(function))
    {
        constexpr size_t count = sizeof...(D);
        static_assert(count <= sizeof...(P), "more defaults than parameters");
        SetDefaults(std::make_index_sequence<count>{}, std::forward_as_tuple(std::forward<D>(defaults)...));
        m_Required = kOffset + ParamList<P...>::kTaken - static_cast<int>(count);
    }

    bool Matches(lua_State* L, int argc) const override
    {
        constexpr int fixed = kOffset + ParamList<P...>::kTaken;
        if constexpr (ParamList<P...>::kHasRest)
        {
            if (argc < fixed)
                return false;
        }
        else if (argc < m_Required || argc > fixed)
            return false;
        if constexpr (!std::is_void_v<Self>)
        {
            if (ToObject(L, 1, &ClassOf<Self>(), nullptr) == nullptr)
                return false;
        }
        return MatchAll(L, argc, std::index_sequence_for<P...>{});
    }

    // Checks the count and the object; the conversions check the rest (throwing ArgumentMismatch).
    lua_CFunction Direct() const override { return m_Required == kFixed ? &Entry : nullptr; }

    // Upvalue 1 is the function's set; its one form is this one, without defaults (Direct), so the
    // call converts every argument as it is, with nothing to look up or fall back to. The Lua error
    // is raised only after every C++ object of the call is gone.
    static int Entry(lua_State* L)
    {
        const auto* set = static_cast<const FunctionSet*>(lua_touserdata(L, lua_upvalueindex(1)));
        int results;
        try
        {
            results = Invoke(static_cast<const BoundForm*>(set->single)->m_Function, L, lua_gettop(L));
        }
        catch (const ArgumentMismatch&)
        {
            results = PushMismatch(L, *set);
        }
        catch (const std::exception& error)
        {
            results = PushFailure(L, error);
        }
        if (results < 0)
            return RaiseCallError(L);
        return results;
    }

    int Call(lua_State* L, int argc) const override
    {
        return Invoke(m_Function, L, argc, m_Required == kFixed ? nullptr : &m_Defaults, m_Required);
    }

    // Checks the count, converts, calls `function` and pushes its results; throws ArgumentMismatch.
    template <class G>
    static int Invoke(const G& function, lua_State* L, int argc,
                      const DefaultValues<P...>* defaults = nullptr, int required = kFixed)
    {
        if (ParamList<P...>::kHasRest ? argc < kFixed : argc < required || argc > kFixed)
            throw ArgumentMismatch("wrong number of arguments");
        return CallWith(function, L, argc, defaults, std::index_sequence_for<P...>{});
    }

private:
    static constexpr int kOffset = std::is_void_v<Self> ? 0 : 1;
    static constexpr int kFixed = kOffset + ParamList<P...>::kTaken;
    static constexpr auto kPositions = ParamList<P...>::Positions();

    template <size_t... J, class Tuple> void SetDefaults(std::index_sequence<J...>, Tuple&& values)
    {
        constexpr size_t first = sizeof...(P) - sizeof...(J);
        using Params = std::tuple<P...>;
        static_assert((true && ... && kTakesOne<std::tuple_element_t<first + J, Params>>),
                      "only parameters the script passes take defaults");
        static_assert(!ParamList<P...>::kHasRest, "a value list takes no defaults");
        (std::get<first + J>(m_Defaults).emplace(std::get<J>(std::forward<Tuple>(values))), ...);
    }

    template <class Q> static constexpr bool Omitted(int index, int argc)
    {
        return kTakesOne<Q> && index > argc;
    }

    template <size_t... I>
    bool MatchAll([[maybe_unused]] lua_State* L, [[maybe_unused]] int argc, std::index_sequence<I...>) const
    {
        // A parameter whose argument is left out takes its default.
        return (
            true && ... &&
            (Omitted<P>(kOffset + kPositions[I], argc) || CheckParam<P>(L, kOffset + kPositions[I], argc)));
    }

    template <class G, size_t... I>
    static int CallWith(const G& function, lua_State* L, [[maybe_unused]] int argc,
                        [[maybe_unused]] const DefaultValues<P...>* defaults, std::index_sequence<I...>)
    {
        std::tuple<Storage<P>...> args{FetchOrDefault<P>(L, kOffset + kPositions[I], argc,
                                                         defaults ? &std::get<I>(*defaults) : nullptr)...};
        int pushed = 0;
        if constexpr (std::is_void_v<Self>)
        {
            if constexpr (std::is_void_v<R>)
                std::invoke(function, std::forward<P>(std::get<I>(args))...);
            else
                pushed = PushResult<R>(L, std::invoke(function, std::forward<P>(std::get<I>(args))...));
        }
        else
        {
            // Argument 1 keeps the object alive for the call.
            auto* self = static_cast<Self*>(ToObject(L, 1, &ClassOf<Self>(), nullptr));
            if (self == nullptr)
                throw ArgumentMismatch("not an object of the class");
            if constexpr (std::is_void_v<R>)
                std::invoke(function, self, std::forward<P>(std::get<I>(args))...);
            else
                pushed = PushResult<R>(L, std::invoke(function, self, std::forward<P>(std::get<I>(args))...));
        }
        return pushed + (0 + ... + PushOut<P>(L, std::get<I>(args)));
    }

    F m_Function;
    DefaultValues<P...> m_Defaults;
    int m_Required = kFixed;
};

// The signature of a callable: free functions, member functions and (non-generic) lambdas. Make takes
// the callable and the defaults of its last parameters.
template <class F> struct Signature : Signature<decltype(&F::operator())>
{
    using Self = void; // a lambda is called like a free function
    template <class G, class... D> static auto Make(G&& f, D&&... defaults)
    {
        return Signature<decltype(&F::operator())>::template MakeFree<F>(std::forward<G>(f),
                                                                         std::forward<D>(defaults)...);
    }
};

template <class R, class... P> struct Signature<R (*)(P...)>
{
    using Self = void;
    template <class G, class... D> static std::unique_ptr<Form> Make(G f, D&&... defaults)
    {
        return std::make_unique<BoundForm<void, R (*)(P...), R, P...>>(f, std::forward<D>(defaults)...);
    }
};
template <class R, class... P> struct Signature<R (*)(P...) noexcept> : Signature<R (*)(P...)>
{
};

template <class C, class R, class... P> struct MemberSignature
{
    template <class G, class... D> static std::unique_ptr<Form> Make(G f, D&&... defaults)
    {
        return std::make_unique<BoundForm<C, G, R, P...>>(f, std::forward<D>(defaults)...);
    }
    template <class Lambda, class G, class... D> static std::unique_ptr<Form> MakeFree(G&& f, D&&... defaults)
    {
        return std::make_unique<BoundForm<void, Lambda, R, P...>>(std::forward<G>(f),
                                                                  std::forward<D>(defaults)...);
    }
};

template <class C, class R, class... P> struct Signature<R (C::*)(P...)> : MemberSignature<C, R, P...>
{
};
template <class C, class R, class... P> struct Signature<R (C::*)(P...) const> : MemberSignature<C, R, P...>
{
};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...) noexcept> : MemberSignature<C, R, P...>
{
};
template <class C, class R, class... P>
struct Signature<R (C::*)(P...) const noexcept> : MemberSignature<C, R, P...>
{
};

// A callable with the defaults of its last parameters (made by Lua::Defaults).
template <class F, class... D> struct Defaulted
{
    F function;
    std::tuple<D...> defaults;
};
template <class T> struct IsDefaulted : std::false_type
{
};
template <class F, class... D> struct IsDefaulted<Defaulted<F, D...>> : std::true_type
{
};

template <class F> std::unique_ptr<Form> MakeForm(F&& f)
{
    using Plain = std::decay_t<F>;
    if constexpr (IsDefaulted<Plain>::value)
    {
        using Inner = std::decay_t<decltype(f.function)>;
        return std::apply(
            [&](const auto&... values) { return Signature<Inner>::Make(f.function, values...); }, f.defaults);
    }
    else
        return Signature<Plain>::Make(std::forward<F>(f));
}

// A member function called as a free one with the object first; nil does nothing and answers the
// fallback. The parameters are the member's own, so the conversions are the same as on the object.
template <class R, class M, class C, class... P> class NilGuarded
{
public:
    NilGuarded(M member, R fallback) : m_Member(member), m_Fallback(std::move(fallback)) {}

    R operator()(const std::shared_ptr<C>& self, P... args) const
    {
        if (!self)
            return m_Fallback;
        return static_cast<R>(std::invoke(m_Member, *self, std::forward<P>(args)...));
    }

private:
    M m_Member;
    R m_Fallback;
};
template <class M, class C, class... P> class NilGuarded<void, M, C, P...>
{
public:
    explicit NilGuarded(M member) : m_Member(member) {}

    void operator()(const std::shared_ptr<C>& self, P... args) const
    {
        if (self)
            std::invoke(m_Member, *self, std::forward<P>(args)...);
    }

private:
    M m_Member;
};

// Self: the class scripts must pass (void: the member's own class).
template <class R, class Self, class M> struct NilGuardOf;
template <class R, class Self, class C, class MR, class... P> struct NilGuardOf<R, Self, MR (C::*)(P...)>
{
    using Object = std::conditional_t<std::is_void_v<Self>, C, Self>;
    using Type = NilGuarded<R, MR (C::*)(P...), Object, P...>;
};
template <class R, class Self, class C, class MR, class... P>
struct NilGuardOf<R, Self, MR (C::*)(P...) const>
{
    using Object = std::conditional_t<std::is_void_v<Self>, C, Self>;
    using Type = NilGuarded<R, MR (C::*)(P...) const, const Object, P...>;
};

// A data member read as a property that scripts cannot write.
template <class C, class V> struct MemberReader
{
    V C::*member;

    V operator()(const std::shared_ptr<C>& self) const
    {
        RequireSelf(self.get());
        return self.get()->*member;
    }
};

// A free function whose last parameter is a list, called with the list's values one by one as the
// remaining arguments of the call (made by Lua::Rest). Each argument is read as an E, then stored in
// the list as a T (E is T unless the arguments are read in another form than the list keeps).
template <class R, class T, class E, class... P> class RestCall
{
public:
    explicit RestCall(R (*function)(P..., const std::vector<T>&)) : m_Function(function) {}

    R operator()(P... args, LuaVarargs<E> rest) const
    {
        if constexpr (std::is_same_v<T, E>)
            return m_Function(std::forward<P>(args)..., rest.values);
        else
        {
            std::vector<T> values;
            values.reserve(rest.values.size());
            for (const E& value : rest.values)
                values.push_back(static_cast<const T&>(value));
            return m_Function(std::forward<P>(args)..., values);
        }
    }

private:
    R (*m_Function)(P..., const std::vector<T>&);
};
// Splits the parameters into the leading ones and the list.
template <class E, class R, class Front, class... Back> struct RestOf;
template <class E, class R, class... F, class Next, class... Back>
struct RestOf<E, R, std::tuple<F...>, Next, Back...> : RestOf<E, R, std::tuple<F..., Next>, Back...>
{
};
template <class E, class R, class... F, class T> struct RestOf<E, R, std::tuple<F...>, const std::vector<T>&>
{
    using Type = RestCall<R, T, std::conditional_t<std::is_void_v<E>, T, E>, F...>;
};

// The Lua function of a free or member function named at compile time: a call reads no upvalue (the
// set is read only for the text of an error).
template <class Bound, auto F> struct FixedCall
{
    static int Entry(lua_State* L)
    {
        int results;
        try
        {
            results = Bound::Invoke(F, L, lua_gettop(L));
        }
        catch (const ArgumentMismatch&)
        {
            results =
                PushMismatch(L, *static_cast<const FunctionSet*>(lua_touserdata(L, lua_upvalueindex(1))));
        }
        catch (const std::exception& error)
        {
            results = PushFailure(L, error);
        }
        if (results < 0)
            return RaiseCallError(L);
        return results;
    }
};
template <auto F> struct FixedEntry;
template <class R, class... P, R (*F)(P...)>
struct FixedEntry<F> : FixedCall<BoundForm<void, R (*)(P...), R, P...>, F>
{
};
template <class C, class R, class... P, R (C::*F)(P...)>
struct FixedEntry<F> : FixedCall<BoundForm<C, R (C::*)(P...), R, P...>, F>
{
};
template <class C, class R, class... P, R (C::*F)(P...) const>
struct FixedEntry<F> : FixedCall<BoundForm<C, R (C::*)(P...) const, R, P...>, F>
{
};

// Builds the forms of one name and stores its function in the table at tableIndex.
template <class... F>
void AddFunction(lua_State* L, int tableIndex, const std::string& owner, const char* name, F&&... forms)
{
    auto set = std::make_unique<FunctionSet>();
    set->name = owner + "." + name;
    (set->forms.push_back(MakeForm(std::forward<F>(forms))), ...);
    PushFunctionSet(L, std::move(set));
    lua_setfield(L, tableIndex, name);
}

template <auto F>
void AddFixedFunction(lua_State* L, int tableIndex, const std::string& owner, const char* name)
{
    auto set = std::make_unique<FunctionSet>();
    set->name = owner + "." + name;
    set->forms.push_back(MakeForm(F));
    PushFunctionSet(L, std::move(set), &FixedEntry<F>::Entry);
    lua_setfield(L, tableIndex, name);
}

// Registry keys of a class's member, getter and setter tables (kept in its metatable).
// members: the index of the class table made when its rows were deferred (its global is set then),
// or 0 to make one and set the global.
void NewClassMetatable(lua_State* L, const ClassInfo* info, const ClassInfo* base, int members = 0);
void NewStaticTable(lua_State* L, const std::string& name);
// The class's global table now, its metatable and rows when something first reaches it.
void DeferClass(lua_State* L, const ClassInfo* info, const ClassInfo* base, BindRows rows);
// The static table's rows when something first reaches it (after the rows deferred before them).
void DeferStatic(lua_State* L, const std::string& name, const std::string& shown, BindRows rows);
// Makes the static table's deferred rows now, so that rows added at once come after them.
void MakeDeferredStatic(lua_State* L, const std::string& name);
// Makes every deferred class and static table, in registration order.
void MakeAllDeferred(lua_State* L);
void NewEnum(lua_State* L, const void* key, const std::string& name,
             const std::vector<std::pair<std::string, std::int64_t>>& members);
// Pushes the table of a class (members, getters or setters: field "__members", "__getters", "__setters").
void PushClassTable(lua_State* L, const void* key, const char* which);
void PushStaticTable(lua_State* L, const std::string& name, const char* which);

} // namespace Detail

// One name a binding description gives: its class, table or enumeration, and the name in it (empty for
// the owner itself). The generator lists them for the completeness tests.
struct BindingName
{
    const char* owner;
    const char* name;
};

// Every name the bindings of a state registered, as (owner, name): each class, static table and
// enumeration with an empty name, then its functions, properties, constants or members (own ones, not
// those inherited from a base).
std::vector<std::pair<std::string, std::string>> ListBoundNames(LuaState& state);

// Whether one form of the static table's function takes the arguments a Lua expression list gives
// ("1, 'a', PayType.AliPay"), matched as a call would match them but without calling it.
bool AcceptsArguments(LuaState& state, const std::string& table, const std::string& name,
                      const std::string& arguments);

// The last parameters of f take these defaults: a script passes any count from the required ones to all.
// One form, so an overload group keeps its order and the mismatch text stays the same.
template <class F, class... D>
Detail::Defaulted<std::decay_t<F>, std::decay_t<D>...> Defaults(F&& f, D&&... defaults)
{
    return {std::forward<F>(f), {std::forward<D>(defaults)...}};
}

// The member function as a free one taking the object first; on nil it does nothing and answers
// fallback (R's value-initialised value when none is given). R is the result scripts see; Self, the
// class of the object scripts pass (a subclass of the member's class; by default that class itself).
template <class R, class Self = void, class M, class... Fallback>
auto NilGuard(M member, Fallback&&... fallback)
{
    using Guard = typename Detail::NilGuardOf<R, Self, M>::Type;
    if constexpr (std::is_void_v<R>)
    {
        static_assert(sizeof...(Fallback) == 0, "a call without result has no fallback");
        return Guard(member);
    }
    else if constexpr (sizeof...(Fallback) == 0)
        return Guard(member, R{});
    else
        return Guard(member, R(std::forward<Fallback>(fallback)...));
}

// Names one function of an overload set by its parameters, and checks its result against R (same when
// void, convertible otherwise): Pick<int, const std::string&>::Of(&Api::Find).
template <class R, class... P> struct Pick
{
    template <class Result> static constexpr void CheckResult()
    {
        static_assert(std::is_void_v<R> == std::is_void_v<Result>, "the result differs from the description");
        if constexpr (!std::is_void_v<R>)
            static_assert(std::is_convertible_v<Result, R>, "the result differs from the description");
    }
    template <class Result> static constexpr auto Of(Result (*f)(P...))
    {
        CheckResult<Result>();
        return f;
    }
    template <class Result, class C> static constexpr auto Of(Result (C::*f)(P...))
    {
        CheckResult<Result>();
        return f;
    }
    template <class Result, class C> static constexpr auto Of(Result (C::*f)(P...) const)
    {
        CheckResult<Result>();
        return f;
    }
    // A data member as a read-only property's getter.
    template <class V, class C>
    requires(sizeof...(P) == 0 && !std::is_function_v<V>) static constexpr auto Of(V C::*member)
    {
        CheckResult<V>();
        return Detail::MemberReader<C, V>{member};
    }
};

// A member of a single instance as a free function: OnInstance<&Mgr::Instance, &Mgr::Find>::Call calls
// Mgr::Instance().Find(...) with the script's arguments, so a face over a manager's operation needs no
// hand-written forwarder. A data member (InstanceMember) is read by Get and written by Set.
template <auto Instance, auto Member, class M = decltype(Member)> struct OnInstance;
template <auto Instance, auto Member, class C, class R, class... P>
struct OnInstance<Instance, Member, R (C::*)(P...)>
{
    static R Call(P... args) { return (Instance().*Member)(std::forward<P>(args)...); }
};
template <auto Instance, auto Member, class C, class R, class... P>
struct OnInstance<Instance, Member, R (C::*)(P...) const>
{
    static R Call(P... args) { return (Instance().*Member)(std::forward<P>(args)...); }
};
template <auto Instance, auto Member, class M = decltype(Member)> struct InstanceMember;
template <auto Instance, auto Member, class C, class V>
requires(!std::is_function_v<V>) struct InstanceMember<Instance, Member, V C::*>
{
    static V Get() { return Instance().*Member; }
    static void Set(V value) { Instance().*Member = std::move(value); }
};

// A free function whose last parameter is a const std::vector<T>&, bound so that scripts pass the
// list's values one by one after the other arguments: Rest(&Api::Send) for Send(int, const
// std::vector<Boxed>&) takes Send(1) as well as Send(1, "a", 2). Rest<E> reads each argument as an E
// and stores it in the list's own type: Rest<ScriptValue> keeps functions and tables as themselves.
template <class E = void, class R, class... P> auto Rest(R (*function)(P...))
{
    return typename Detail::RestOf<E, R, std::tuple<>, P...>::Type(function);
}

// Adds the functions and properties of one table: a class (members and static functions) or a
// static library table.
class LuaTableBinder
{
public:
    // key: the class's registry key, or null for a static table named name. global: a static table's
    // global name when error texts show another (name); empty when they are the same.
    LuaTableBinder(LuaState& state, const void* key, std::string name, std::string global = {})
        : LuaTableBinder(state.L(), key, std::move(name), std::move(global))
    {
    }
    LuaTableBinder(lua_State* L, const void* key, std::string name, std::string global = {})
        : m_L(L), m_Key(key), m_Name(std::move(name)), m_Global(std::move(global))
    {
    }

    template <class... F> LuaTableBinder& Function(const char* name, F&&... forms)
    {
        lua_State* L = m_L;
        Detail::StackGuard guard(L);
        PushTable("__members");
        Detail::AddFunction(L, lua_gettop(L), m_Name, name, std::forward<F>(forms)...);
        return *this;
    }

    // One free or member function named at compile time (Function<&Api::Add>("Add")): the cheapest
    // call, with the same checks and error texts as the form above.
    template <auto F> LuaTableBinder& Function(const char* name)
    {
        lua_State* L = m_L;
        Detail::StackGuard guard(L);
        PushTable("__members");
        Detail::AddFixedFunction<F>(L, lua_gettop(L), m_Name, name);
        return *this;
    }

    // A read-only property (setter omitted) or a read-write one. Getter and setter are callables of
    // the object (member functions, or lambdas taking std::shared_ptr<T>) for classes, of nothing
    // for static tables; a data member pointer gives both.
    template <class G> LuaTableBinder& Property(const char* name, G&& getter)
    {
        if constexpr (std::is_member_object_pointer_v<std::decay_t<G>>)
            return DataProperty(name, getter);
        else
        {
            AddAccessor("__getters", name, std::forward<G>(getter));
            return *this;
        }
    }
    template <class G, class S> LuaTableBinder& Property(const char* name, G&& getter, S&& setter)
    {
        AddAccessor("__getters", name, std::forward<G>(getter));
        AddAccessor("__setters", name, std::forward<S>(setter));
        return *this;
    }

    // A constant field of the table.
    template <class V> LuaTableBinder& Constant(const char* name, const V& value)
    {
        lua_State* L = m_L;
        Detail::StackGuard guard(L);
        PushTable("__members");
        Lua::Push(L, value);
        lua_setfield(L, -2, name);
        return *this;
    }

private:
    template <class C, class V> LuaTableBinder& DataProperty(const char* name, V C::*member)
    {
        AddAccessor("__getters", name, member);
        AddAccessor("__setters", name,
                    [member](const std::shared_ptr<C>& self, V value)
                    {
                        Detail::RequireSelf(self.get());
                        self.get()->*member = std::move(value);
                    });
        return *this;
    }

    template <class F> void AddAccessor(const char* which, const char* name, F&& accessor)
    {
        lua_State* L = m_L;
        Detail::StackGuard guard(L);
        PushTable(which);
        if constexpr (std::is_member_object_pointer_v<std::decay_t<F>>)
            Detail::AddFunction(L, lua_gettop(L), m_Name, name, MemberGetter(accessor));
        else
            Detail::AddFunction(L, lua_gettop(L), m_Name, name, std::forward<F>(accessor));
    }

    template <class C, class V> static auto MemberGetter(V C::*member)
    {
        return [member](const std::shared_ptr<C>& self) -> V
        {
            Detail::RequireSelf(self.get());
            return self.get()->*member;
        };
    }

    void PushTable(const char* which)
    {
        if (m_Key != nullptr)
            Detail::PushClassTable(m_L, m_Key, which);
        else
            Detail::PushStaticTable(m_L, m_Global.empty() ? m_Name : m_Global, which);
    }

    lua_State* m_L;
    const void* m_Key;
    std::string m_Name;
    std::string m_Global;
};

class LuaBinder
{
public:
    explicit LuaBinder(LuaState& state) : m_State(state) {}

    // A class scripts hold as shared objects; Base (registered before) gives its inherited members.
    template <class T, class Base = void> LuaTableBinder Class(const std::string& name)
    {
        const Detail::ClassInfo* base = Describe<T, Base>(name);
        Detail::NewClassMetatable(m_State.L(), &Detail::ClassOf<T>(), base);
        return LuaTableBinder(m_State, &Detail::ClassOf<T>(), name);
    }
    // The same with its rows made when a script or C++ first reaches the class (its table, one of its
    // objects or a subclass): the global table is there at once; a state that never reaches the class
    // never holds its functions.
    template <class T, class Base = void> void Class(const std::string& name, Detail::BindRows rows)
    {
        const Detail::ClassInfo* base = Describe<T, Base>(name);
        Detail::DeferClass(m_State.L(), &Detail::ClassOf<T>(), base, rows);
    }

    // A global table of functions and properties without an object ("GUI", "CL"); a second call with
    // the same name adds to the table the first one made.
    LuaTableBinder Static(const std::string& name)
    {
        Detail::NewStaticTable(m_State.L(), name);
        Detail::MakeDeferredStatic(m_State.L(), name);
        return LuaTableBinder(m_State, nullptr, name);
    }
    // The same, with error texts naming the functions shown.Name ("CorvaGame.DataScriptAPI.Has_guard").
    LuaTableBinder Static(const std::string& name, const std::string& shown)
    {
        Detail::NewStaticTable(m_State.L(), name);
        Detail::MakeDeferredStatic(m_State.L(), name);
        return LuaTableBinder(m_State, nullptr, shown, name);
    }
    // The same with the rows made when a script or C++ first reaches the table; shown may be empty.
    void Static(const std::string& name, const std::string& shown, Detail::BindRows rows)
    {
        Detail::NewStaticTable(m_State.L(), name);
        Detail::DeferStatic(m_State.L(), name, shown, rows);
    }

    // An enumeration: a global table of its typed values plus IntToEnum(n).
    template <class E>
    void Enum(const std::string& name, std::initializer_list<std::pair<const char*, E>> members)
    {
        std::vector<std::pair<std::string, std::int64_t>> values;
        for (const auto& [memberName, value] : members)
            values.emplace_back(memberName, static_cast<std::int64_t>(value));
        Detail::NewEnum(m_State.L(), Detail::EnumKey<E>(), name, values);
    }

private:
    // The process-wide description of class T (its name, base and C++ type); answers its base.
    template <class T, class Base> const Detail::ClassInfo* Describe(const std::string& name)
    {
        Detail::ClassInfo& info = Detail::ClassOf<T>();
        info.name = name;
        info.registered = true;
        const Detail::ClassInfo* base = nullptr;
        if constexpr (!std::is_void_v<Base>)
        {
            static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
            info.base = &Detail::ClassOf<Base>();
            info.toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
            base = info.base;
        }
        info.cppType = &typeid(T);
        Detail::RememberClass(typeid(T), &info);
        if constexpr (std::is_polymorphic_v<T>)
            Detail::RememberDynamicClass(typeid(T), &info);
        return base;
    }

    LuaState& m_State;
};

} // namespace Platform::Lua
