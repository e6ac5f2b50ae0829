// A callable kept in place, for the registries' many small readers, writers and callers. Each holds at most a
// member or method pointer, copied as plain bytes: no heap, and no class, virtual table or type name per
// lambda as std::function keeps (with a few thousand registered fields and methods those were most of the
// browser build's size).
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace peek {

template <class Signature>
class InlineCall;

template <class R, class... Args>
class InlineCall<R(Args...)> {
public:
  // Room for a method pointer, the largest thing the registries capture.
  static constexpr std::size_t kCapacity = 2 * sizeof(void*);

  InlineCall() = default;

  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InlineCall> && std::is_invocable_r_v<R, const F&, Args...>)
  InlineCall(F f) {  // NOLINT(google-explicit-constructor): assigned from lambdas like std::function
    static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                  "an InlineCall captures only plain values (member pointers, numbers)");
    static_assert(sizeof(F) <= kCapacity && alignof(F) <= alignof(void*), "an InlineCall captures at most two pointers");
    ::new (static_cast<void*>(storage_)) F(f);
    invoke_ = [](const void* storage, Args... args) -> R {
      return (*std::launder(static_cast<const F*>(storage)))(std::forward<Args>(args)...);
    };
  }

  explicit operator bool() const { return invoke_ != nullptr; }

  // Calling an empty one is a fault of the caller, as with a null function pointer.
  R operator()(Args... args) const { return invoke_(storage_, std::forward<Args>(args)...); }

private:
  alignas(void*) unsigned char storage_[kCapacity] = {};
  R (*invoke_)(const void*, Args...) = nullptr;
};

}  // namespace peek
