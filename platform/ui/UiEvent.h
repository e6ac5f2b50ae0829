// Interface events (a button's click, a slider's change). Two kinds of handler:
//  - bindings written in content: {"target": "Path/To/Object", "method": "MethodName", "arg": optional},
//    calling that registered method on every component of the target that has it;
//  - listeners added by code (std::function). RemoveAllListeners removes these only: what content
//    binds stays bound, as authored.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/FieldCodec.h"

namespace peek {

struct EventBinding {
  Ref<SceneObject> target;
  std::string method;
  nlohmann::json arg;  ///< null: no fixed argument (a change event then passes its value)
};

// Who an event belongs to, for its error lines: `button "OK" (press)`. The line is put together only when
// there is an error to report, so that a press in play allocates nothing.
struct EventOwner {
  std::string_view kind;      ///< "button", "slider"
  const std::string& name;    ///< the owner object's name
  std::string_view part = {};  ///< "press", "release" or empty
  std::string Describe() const;
};

// Calls one binding; `dynamicArg` is the event's own value (or nullptr). Returns the number of components
// called.
int CallBinding(const EventBinding& b, const float* dynamicArg, const EventOwner& who);

// Code listeners of an event. Each call sees them as they stood when it began, without copying them: the
// ones added during a call, and a removal during one, take effect when the outermost call returns (a list
// that grew while one of its functions ran would move that function).
template <class... Args>
class ListenerList {
public:
  void Add(std::function<void(Args...)> fn) {
    if (calling_ > 0) pending_.push_back(std::move(fn));
    else list_.push_back(std::move(fn));
  }
  void Clear() {
    if (calling_ == 0) {
      list_.clear();
      return;
    }
    clearPending_ = true;
    pending_.clear();
  }
  std::size_t size() const { return (clearPending_ ? 0 : list_.size()) + pending_.size(); }
  void Call(Args... args) {
    ++calling_;
    const std::size_t n = list_.size();
    for (std::size_t i = 0; i < n; ++i) list_[i](args...);
    if (--calling_ > 0) return;
    if (clearPending_) list_.clear();
    clearPending_ = false;
    for (auto& fn : pending_) list_.push_back(std::move(fn));
    pending_.clear();
  }

private:
  std::vector<std::function<void(Args...)>> list_, pending_;
  int calling_ = 0;
  bool clearPending_ = false;
};

class ClickEvent {
public:
  std::vector<EventBinding> bindings;
  void AddListener(std::function<void()> fn) { listeners_.Add(std::move(fn)); }
  void RemoveAllListeners() { listeners_.Clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  void Invoke(const EventOwner& who) const;

private:
  mutable ListenerList<> listeners_;
};

class ValueEvent {
public:
  std::vector<EventBinding> bindings;
  void AddListener(std::function<void(float)> fn) { listeners_.Add(std::move(fn)); }
  void RemoveAllListeners() { listeners_.Clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  void Invoke(float value, const EventOwner& who) const;

private:
  mutable ListenerList<float> listeners_;
};

template <> struct FieldCodec<EventBinding> {
  static const char* TypeName() { return "event binding"; }
  static bool Read(const nlohmann::json& j, EventBinding& v, LoadContext& ctx);
  static nlohmann::json Write(const EventBinding& v);
  static void Copy(const EventBinding& s, EventBinding& d, const CloneMap& map);
};

// Events read and write as their list of bindings; cloning copies the bindings, not code listeners.
template <class E>
struct EventCodec {
  static const char* TypeName() { return "event"; }
  static bool Read(const nlohmann::json& j, E& v, LoadContext& ctx) {
    return FieldCodec<std::vector<EventBinding>>::Read(j, v.bindings, ctx);
  }
  static nlohmann::json Write(const E& v) { return FieldCodec<std::vector<EventBinding>>::Write(v.bindings); }
  static void Copy(const E& s, E& d, const CloneMap& map) {
    FieldCodec<std::vector<EventBinding>>::Copy(s.bindings, d.bindings, map);
  }
};
template <> struct FieldCodec<ClickEvent> : EventCodec<ClickEvent> {};
template <> struct FieldCodec<ValueEvent> : EventCodec<ValueEvent> {};

}  // namespace peek
