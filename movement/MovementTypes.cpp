// Registers the cover-point traversal component type.
#include "game_types.h"
#include "movement/PointToPointCover.h"

void RegisterMovementTypes() { peek::RegisterComponent<PointToPointCover>("PointToPointCover"); }
