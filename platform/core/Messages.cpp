// Named messages: a registered method called by name on every component of an object that has it.
#include "platform/core/Log.h"
#include "platform/core/WorldInternals.h"
#include "platform/core/TypeRegistry.h"

namespace peek {

namespace {
// Calls registered methods by name, looked up in each component's type record. Deliver serves both
// sends: it returns how many components of one object have the method, and the senders log an
// error when their total is 0 and a receiver is required. A receiver that rejects the argument is
// logged but still counted. CallMethod takes a separate path to a single component, without the
// activity check, and reports failure as false.
int Deliver(SceneObject& obj, std::string_view method, const std::any& arg) {
  if (!obj.live() || !obj.activeInHierarchy()) return 0;
  int calls = 0;
  const auto& list = obj.components();
  // The size is read afresh each round and elements are reached by index, so a method that adds
  // components does not break the walk.
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component& c = *list[i];
    // Once the object is queued for destruction, its remaining components do not get the message.
    if (c.owner().destroyQueued()) break;
    const TypeInfo* type = c.typeInfo();
    const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
    if (!m) continue;
    ++calls;
    const std::any* a = arg.has_value() ? &arg : nullptr;
    if (!m->call(c, a))
      Log::Error("message \"" + std::string(method) + "\": " + type->name + " expects an argument of type " +
                 m->argType);
  }
  return calls;
}
}  // namespace

int World::SendMessage(SceneObject& obj, std::string_view method, const std::any& arg, SendOptions options) {
  int calls = Deliver(obj, method, arg);
  if (calls == 0 && options == SendOptions::RequireReceiver)
    Log::Error("message \"" + std::string(method) + "\" has no receiver on \"" + obj.name + "\"");
  return calls;
}

int World::SendMessageUpwards(SceneObject& obj, std::string_view method, const std::any& arg,
                              SendOptions options) {
  int calls = 0;
  Ref<SceneObject> current(&obj);
  // An inactive object adds 0 but the climb goes on: an inactive child under a parent with 2
  // receivers gives 2.
  while (SceneObject* o = current.Get()) {
    calls += Deliver(*o, method, arg);
    // A receiver may destroy or re-parent; the next step reads the parent afresh.
    Transform* parent = o->transform().parent();
    current.Reset(parent ? &parent->owner() : nullptr);
  }
  if (calls == 0 && options == SendOptions::RequireReceiver)
    Log::Error("message \"" + std::string(method) + "\" has no receiver on \"" + obj.name + "\" or its parents");
  return calls;
}

bool World::CallMethod(Component& c, std::string_view method, const std::any* arg) {
  const TypeInfo* type = c.typeInfo();
  const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
  if (!m) {
    Log::Error((type ? type->name : std::string("component")) + " has no method \"" + std::string(method) + "\"");
    return false;
  }
  if (!m->call(c, arg)) {
    Log::Error(type->name + "." + m->name + " expects an argument of type " + m->argType);
    return false;
  }
  return true;
}

}  // namespace peek
