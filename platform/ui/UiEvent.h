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

// Calls one binding; `dynamicArg` is the event's own value (or nullptr). `who` names the event's owner in
// error lines. Returns the number of components called.
int CallBinding(const EventBinding& b, const float* dynamicArg, std::string_view who);

class ClickEvent {
public:
  std::vector<EventBinding> bindings;
  void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  void Invoke(std::string_view who) const;

private:
  std::vector<std::function<void()>> listeners_;
};

class ValueEvent {
public:
  std::vector<EventBinding> bindings;
  void AddListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  void Invoke(float value, std::string_view who) const;

private:
  std::vector<std::function<void(float)>> listeners_;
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
