// Reading and writing rigid-body constraint flags in content.
#include "platform/physics/PhysicsTypes.h"

#include <string>

namespace peek {

namespace {
// Converts constraint flags between content and their bit set. Read takes an integer or a list of
// names, while Write produces names only, so a value loaded as an integer is saved as a list. Both
// rely on kFlagNames: Read searches it by name, and Write walks part of it by index, which ties
// the code to the table's order.
struct FlagName {
  const char* name;
  RigidbodyConstraints bits;
};
// Entries 1 to 6 must stay the single-bit flags, because Write indexes them; the combined names
// after them are accepted on reading but not written.
constexpr FlagName kFlagNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};
}  // namespace

bool FieldCodec<RigidbodyConstraints>::Read(const nlohmann::json& j, RigidbodyConstraints& v, LoadContext& ctx) {
  if (j.is_number_integer()) {
    long long bits = j.get<long long>();
    // The mask admits bits 1 to 6: 126 (FreezeAll) passes, while 1 fails because bit 0 is no flag.
    if (bits < 0 || (bits & ~0x7Ell) != 0) return ctx.Fail("constraint bits out of range: " + std::to_string(bits));
    v = static_cast<RigidbodyConstraints>(bits);
    return true;
  }
  if (!j.is_array()) return ctx.Fail("expected a list of constraint names or an int, got " + JsonKindName(j));
  RigidbodyConstraints out = RigidbodyConstraints::None;
  for (const auto& item : j) {
    bool known = false;
    if (item.is_string())
      for (const FlagName& f : kFlagNames)
        if (item.get<std::string>() == f.name) {
          out |= f.bits;
          known = true;
        }
    if (!known) return ctx.Fail("unknown constraint " + item.dump());
  }
  // Assigned only once the whole list is known, so a failed read leaves v as it was; an empty list
  // gives None.
  v = out;
  return true;
}

nlohmann::json FieldCodec<RigidbodyConstraints>::Write(RigidbodyConstraints v) {
  nlohmann::json out = nlohmann::json::array();
  // FreezeAll comes out as six names and None as an empty array, which Read turns back into None.
  for (int i = 1; i <= 6; ++i)
    if (HasAny(v, kFlagNames[i].bits)) out.push_back(kFlagNames[i].name);
  return out;
}

}  // namespace peek
