// The GL backend's shader programs: lit instanced and skinned meshes (sun, shadow map, textures, fog), the
// shadow map's depth passes, the sky, unlit bands, the bloom passes, the final composition with colour
// grading, and the overlay.
#pragma once

#include <string>

#include "platform/render/GlApi.h"

namespace peek::gl {

struct Programs {
  GLuint mesh = 0;       ///< lit, instanced: per-instance model matrix at attributes 2..5
  GLuint skinned = 0;    ///< lit, skinned by a joint palette
  GLuint depth = 0;      ///< shadow map: instanced meshes
  GLuint depthSkinned = 0;  ///< shadow map: skinned meshes
  GLuint sky = 0;        ///< the sky gradient behind the scene
  GLuint bands = 0;      ///< unlit world-space coloured triangles
  GLuint bright = 0;     ///< bloom: keeps what is brighter than the threshold
  GLuint blur = 0;       ///< bloom: 9-tap Gaussian along one direction
  GLuint composite = 0;  ///< scene + bloom, then saturation, brightness, contrast
  GLuint overlay = 0;    ///< screen-space textured quads
};

// Compiles every program. False with the compiler's message in *error.
bool BuildPrograms(Programs& p, std::string* error);
void DeletePrograms(Programs& p);

}  // namespace peek::gl
