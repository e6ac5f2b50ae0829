// Parsing of the axis configuration and the list of key names.
#include "platform/input/InputConfig.h"

#include <array>

#include "platform/core/FieldCodec.h"
#include "platform/core/FieldRange.h"

namespace peek {

// Turns the JSON axis list into AxisDefinition records and decides which key names exist.
// ParseInputConfig checks the outer shape and hands each entry to Axis, which uses Key, Number and
// Flag for optional fields. The first problem stops the parse, and the scopes opened on the way
// down give the error its place. Key names are matched exactly, so "a" is known and "A" is not.
bool IsKnownKey(std::string_view key) {
  if (key.size() == 1) return (key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9');
  static constexpr std::array<std::string_view, 24> kNamed = {
      "space",     "escape",     "return",   "tab",       "left shift", "right shift", "left ctrl", "right ctrl",
      "left alt",  "right alt",  "up",       "down",      "left",       "right",       "backspace", "delete",
      "mouse 0",   "mouse 1",    "mouse 2",  "enter",     "f1",         "f2",          "f3",        "f4"};
  for (std::string_view k : kNamed)
    if (k == key) return true;
  return false;
}

namespace {

// An absent field keeps the default already in out and is no error; an empty string is accepted
// too and means no key.
bool Key(const nlohmann::json& a, const char* field, std::string& out, LoadContext& ctx) {
  auto it = a.find(field);
  if (it == a.end()) return true;
  LoadContext::Scope s(ctx, field);
  if (!FieldCodec<std::string>::Read(*it, out, ctx)) return false;
  if (!out.empty() && !IsKnownKey(out)) return ctx.Fail("unknown key \"" + out + "\"");
  return true;
}

bool Number(const nlohmann::json& a, const char* field, float& out, LoadContext& ctx, double most = kNoLimit) {
  auto it = a.find(field);
  if (it == a.end()) return true;
  LoadContext::Scope s(ctx, field);
  // The range is tested before the value is stored: with most at 1, a dead of 1.5 fails and out
  // keeps its default.
  return FieldRange{0, most}.Check(*it, ctx) && FieldCodec<float>::Read(*it, out, ctx);
}

bool Flag(const nlohmann::json& a, const char* field, bool& out, LoadContext& ctx) {
  auto it = a.find(field);
  if (it == a.end()) return true;
  LoadContext::Scope s(ctx, field);
  return FieldCodec<bool>::Read(*it, out, ctx);
}

bool Axis(const nlohmann::json& a, AxisDefinition& d, LoadContext& ctx) {
  if (!a.is_object()) return ctx.Fail("expected an object");
  auto name = a.find("name");
  if (name == a.end() || !name->is_string() || name->get<std::string>().empty()) return ctx.Fail("missing \"name\"");
  d.name = name->get<std::string>();
  // Stands when the entry has no type, so plain key axes need not name one.
  std::string type = "keys";
  if (auto t = a.find("type"); t != a.end()) {
    LoadContext::Scope s(ctx, "type");
    if (!FieldCodec<std::string>::Read(*t, type, ctx)) return false;
    if (type != "keys" && type != "mouse") return ctx.Fail("expected \"keys\" or \"mouse\"");
  }
  d.kind = type == "mouse" ? AxisDefinition::Kind::Mouse : AxisDefinition::Kind::Keys;
  if (!Key(a, "positive", d.positive, ctx) || !Key(a, "negative", d.negative, ctx) ||
      !Key(a, "altPositive", d.altPositive, ctx) || !Key(a, "altNegative", d.altNegative, ctx) ||
      !Number(a, "gravity", d.gravity, ctx) || !Number(a, "sensitivity", d.sensitivity, ctx) ||
      !Number(a, "dead", d.dead, ctx, 1.0) || !Flag(a, "snap", d.snap, ctx) || !Flag(a, "invert", d.invert, ctx))
    return false;
  // Checked for either type, though only mouse axes use it; a bad number fails a keys entry too.
  if (auto m = a.find("axis"); m != a.end()) {
    LoadContext::Scope s(ctx, "axis");
    if (!FieldCodec<int>::Read(*m, d.mouseAxis, ctx)) return false;
    if (d.mouseAxis < 0 || d.mouseAxis > 2) return ctx.Fail("expected 0 (x), 1 (y) or 2 (wheel)");
  }
  return true;
}

}  // namespace

bool ParseInputConfig(const nlohmann::json& j, const std::string& file, std::vector<AxisDefinition>& out,
                      std::string* error) {
  LoadContext ctx;
  ctx.file = file;
  // Collected apart from out, so a failure at the third entry leaves the caller's list as it was.
  std::vector<AxisDefinition> axes;
  auto list = j.is_object() ? j.find("axes") : j.end();
  bool ok = true;
  // The order matters: list is looked at only once j is known to be an object that has axes.
  if (!j.is_object() || list == j.end() || !list->is_array()) {
    ok = ctx.Fail("expected {\"axes\": [...]}");
  } else {
    LoadContext::Scope s(ctx, "axes");
    for (std::size_t i = 0; i < list->size() && ok; ++i) {
      LoadContext::Scope e(ctx, std::to_string(i));
      AxisDefinition d;
      ok = Axis((*list)[i], d, ctx);
      if (ok) axes.push_back(std::move(d));
    }
  }
  if (!ok) {
    if (error) *error = ctx.error;
    return false;
  }
  out = std::move(axes);
  return true;
}

}  // namespace peek
