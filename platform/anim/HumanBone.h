// Bone roles as content fields: "role": "leftFoot" reads through the role names of the model module.
// Game code looks bones up by role so that skeletons with different bone names work alike.
#pragma once

#include "platform/core/FieldCodec.h"
#include "platform/model/BoneRoles.h"

namespace peek {

template <>
struct EnumNames<HumanBone> {
  static constexpr const auto& names = kHumanBoneNames;
};

}  // namespace peek
