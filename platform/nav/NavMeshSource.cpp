// A source coming or going changes the scene's navigation geometry; the service rebuilds on next use.
#include "platform/nav/NavMeshSource.h"

#include "platform/nav/NavigationService.h"

namespace peek {

void NavMeshSource::OnEnable() {
  if (NavigationService* s = NavigationService::Instance()) s->MarkSourcesChanged();
}

void NavMeshSource::OnDisable() {
  if (NavigationService* s = NavigationService::Instance()) s->MarkSourcesChanged();
}

}  // namespace peek
