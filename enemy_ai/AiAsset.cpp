// The enemy-AI asset loader: kinds by editor menu name, one instance per file, cycles between files.
#include "enemy_ai/AiAsset.h"

#include <map>

#include "platform/core/TypeRegistry.h"
#include "platform/data/Assets.h"
#include "platform/data/Content.h"

namespace EnemyAI {
namespace {

struct Registry {
  std::map<std::string, AiAssetKind, std::less<>> byName;
  std::map<std::type_index, std::string> nameByType;
};

Registry& Kinds() {
  static Registry r;
  return r;
}

// Keyed by the full file path, so tests that point the content root elsewhere never see another root's files.
struct Cache {
  std::map<std::string, std::unique_ptr<AiAsset>> assets;
  int depth = 0;                     // nested Load calls of the load under way
  std::vector<std::string> started;  // files first loaded by the load under way
};

Cache& TheCache() {
  static Cache c;
  return c;
}

}  // namespace

void AiAssets::AddKind(AiAssetKind kind) {
  Registry& r = Kinds();
  r.nameByType[kind.type] = kind.name;
  std::string key = kind.name;
  r.byName[key] = std::move(kind);
}

const AiAssetKind* AiAssets::FindKind(std::string_view name) {
  auto it = Kinds().byName.find(name);
  return it == Kinds().byName.end() ? nullptr : &it->second;
}

const AiAssetKind* AiAssets::FindKind(std::type_index type) {
  auto it = Kinds().nameByType.find(type);
  return it == Kinds().nameByType.end() ? nullptr : FindKind(it->second);
}

std::vector<std::string> AiAssets::KindNames() {
  std::vector<std::string> out;
  for (const auto& [n, k] : Kinds().byName) out.push_back(n);
  return out;
}

std::string AiKindNameOf(std::type_index type) {
  if (const AiAssetKind* k = AiAssets::FindKind(type)) return "a \"" + k->name + "\"";
  return "a " + peek::ReadableTypeName(type);
}

AiAsset* AiAssets::Load(const std::string& path, std::string* error) {
  Cache& cache = TheCache();
  const std::string full = peek::Content::PathOf(path);
  // A file already loaded, or one whose load is under way higher up (a cycle), is the same instance.
  if (auto it = cache.assets.find(full); it != cache.assets.end()) return it->second.get();

  struct Depth {
    Cache& c;
    explicit Depth(Cache& cc) : c(cc) { ++c.depth; }
    ~Depth() { --c.depth; }
  } depth(cache);

  auto fail = [&](const std::string& why) -> AiAsset* {
    if (error) *error = why;
    // The outermost load drops every file it started: they may point at the one that failed.
    if (cache.depth == 1) {
      for (const std::string& f : cache.started) cache.assets.erase(f);
      cache.started.clear();
    }
    return nullptr;
  };

  nlohmann::json j;
  std::string readError;
  if (!peek::Content::ReadJson(path, j, &readError)) return fail(readError);
  peek::LoadContext ctx;
  ctx.file = full;
  if (!j.is_object()) {
    ctx.Fail("expected an asset object, got " + peek::JsonKindName(j));
    return fail(ctx.error);
  }
  auto type = j.find("type");
  if (type == j.end() || !type->is_string()) {
    ctx.Fail("missing \"type\": the kind of AI asset, such as \"Enemy AI/State\"");
    return fail(ctx.error);
  }
  const AiAssetKind* kind = FindKind(type->get<std::string>());
  if (!kind) {
    ctx.Fail("unknown AI asset kind \"" + type->get<std::string>() + "\"");
    return fail(ctx.error);
  }

  std::unique_ptr<AiAsset> made = kind->create();
  AiAsset* asset = made.get();
  asset->path = path;
  asset->name = peek::AssetNameOf(path);
  asset->kind = kind->name;
  cache.assets[full] = std::move(made);
  cache.started.push_back(full);

  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "type" || it.key() == "comment") continue;
    peek::LoadContext::Scope s(ctx, it.key());
    if (!kind->readField(*asset, it.value(), it.key(), ctx)) return fail(ctx.error);
  }
  if (std::string problem; !asset->Validate(&problem)) {
    ctx.Fail(problem);
    return fail(ctx.error);
  }
  if (cache.depth == 1) {
    // Every file of this load is read: let each finish itself, in the order they were started.
    std::vector<std::string> done;
    done.swap(cache.started);
    for (const std::string& f : done) cache.assets[f]->OnLoaded();
  }
  return asset;
}

void AiAssets::ClearCache() {
  TheCache().assets.clear();
  TheCache().started.clear();
}

}  // namespace EnemyAI
