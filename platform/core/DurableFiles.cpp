// The hand-off from file writers to the host that makes their files durable (see DurableFiles.h).
#include "platform/core/DurableFiles.h"

#include <utility>

namespace peek::DurableFiles {

namespace {
std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}
}  // namespace

void SetSyncHandler(std::function<void()> handler) { Handler() = std::move(handler); }

void Sync() {
  if (Handler()) Handler()();
}

}  // namespace peek::DurableFiles
