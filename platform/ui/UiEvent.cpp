// Calling event handlers, and reading bindings from content.
#include "platform/ui/UiEvent.h"

#include <any>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

namespace {
// Carries an event from its content binding to the methods it names. Read parses a binding and
// queues a check that the target has the method, to run once objects exist. Invoke later sends
// each binding through CallBinding, which tries every component of the target, and then calls the
// listeners added in code. Failures at call time are logged and do not stop the remaining
// bindings.
bool HasMethod(const SceneObject& obj, const std::string& method) {
  for (const auto& c : obj.components())
    if (c->typeInfo() && c->typeInfo()->FindMethod(method)) return true;
  return false;
}
}  // namespace

// The button press event, for example, gives: button "Play" (press).
std::string EventOwner::Describe() const {
  std::string line = std::string(kind) + " \"" + name + "\"";
  if (!part.empty()) line += " (" + std::string(part) + ")";
  return line;
}

int CallBinding(const EventBinding& b, const float* dynamicArg, const EventOwner& who) {
  SceneObject* target = b.target.Get();
  if (!target) {
    Log::Error(who.Describe() + ": the target of \"" + b.method + "\" no longer exists");
    return 0;
  }
  int calls = 0;
  // Index loop and a fresh lookup per component: a handler may add components or destroy its object.
  for (std::size_t i = 0; i < target->components().size(); ++i) {
    // This pointer is used only within this pass, since the call below may change the component
    // list.
    Component* c = target->components()[i].get();
    const TypeInfo* type = c->typeInfo();
    const MethodInfo* m = type ? type->FindMethod(b.method) : nullptr;
    // Once a handler queues its object for destruction, the object's remaining components are
    // skipped.
    if (!m || c->owner().destroyQueued()) continue;
    std::any arg;
    if (m->arity == 1) {
      // An argument written in the binding wins over the event's own value, so a slider binding
      // with "arg" 5 sends 5 wherever the slider stands.
      if (!b.arg.is_null()) {
        if (!m->argFromJson(b.arg, arg)) {
          Log::Error(who.Describe() + ": the argument of \"" + b.method + "\" is not a " + m->argType);
          continue;
        }
      } else if (dynamicArg) {
        arg = *dynamicArg;
      }
    }
    if (World::Get().CallMethod(*c, b.method, arg.has_value() ? &arg : nullptr)) ++calls;
  }
  // Zero calls alone is no error here: the method may exist but have been skipped, or its argument
  // already reported above.
  if (calls == 0 && !HasMethod(*target, b.method))
    Log::Error(who.Describe() + ": no component of \"" + target->name + "\" has a method \"" + b.method + "\"");
  return calls;
}

// With no dynamic value, a one-argument method gets an argument only if the binding has "arg".
void ClickEvent::Invoke(const EventOwner& who) const {
  for (const EventBinding& b : bindings) CallBinding(b, nullptr, who);
  listeners_.Call();
}

void ValueEvent::Invoke(float value, const EventOwner& who) const {
  for (const EventBinding& b : bindings) CallBinding(b, &value, who);
  listeners_.Call(value);
}

bool FieldCodec<EventBinding>::Read(const nlohmann::json& j, EventBinding& v, LoadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected {\"target\": path, \"method\": name}, got " + JsonKindName(j));
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "method" && it.key() != "arg")
      return ctx.Fail("unknown key \"" + it.key() + "\" (expected target, method, arg)");
  if (!j.contains("target") || !j["target"].is_string()) return ctx.Fail("a binding needs a \"target\" path");
  if (!j.contains("method") || !j["method"].is_string() || j["method"].get<std::string>().empty())
    return ctx.Fail("a binding needs a \"method\" name");
  v.method = j["method"].get<std::string>();
  // A missing "arg" is stored as null, which CallBinding takes as no fixed argument and Write
  // leaves out.
  v.arg = j.value("arg", nlohmann::json());
  {
    // The braces end this scope before PlaceString is read below, so the later error is placed at
    // the binding, not at its "target".
    LoadContext::Scope s(ctx, "target");
    if (!FieldCodec<Ref<SceneObject>>::Read(j["target"], v.target, ctx)) return false;
  }
  // Checked once every object exists: a binding to a method nobody has is refused with the file.
  const std::string where = ctx.PlaceString(), path = j["target"].get<std::string>();
  // The fixup keeps this address, so the binding must not move or be destroyed before the fixups
  // run.
  EventBinding* slot = &v;
  ctx.fixups.push_back([slot, where, path](LoadContext& c) {
    SceneObject* obj = slot->target.Unchecked();
    // A target that resolves to nothing passes this check; only a found object lacking the method
    // is refused.
    if (obj && !HasMethod(*obj, slot->method))
      return c.FailAt(where, "no component of \"" + path + "\" has a method \"" + slot->method + "\"");
    return true;
  });
  return true;
}

nlohmann::json FieldCodec<EventBinding>::Write(const EventBinding& v) {
  nlohmann::json out = {{"target", FieldCodec<Ref<SceneObject>>::Write(v.target)}, {"method", v.method}};
  if (!v.arg.is_null()) out["arg"] = v.arg;
  return out;
}

void FieldCodec<EventBinding>::Copy(const EventBinding& s, EventBinding& d, const CloneMap& map) {
  // The target goes through the clone map, while the method name and argument are copied as they
  // are.
  FieldCodec<Ref<SceneObject>>::Copy(s.target, d.target, map);
  d.method = s.method;
  d.arg = s.arg;
}

}  // namespace peek
