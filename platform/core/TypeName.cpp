// Reads the part of an Itanium ABI type name that error lines show: builtin types, pointers and const, plain and
// nested class names (namespaces, std::, substitutions and template arguments are stepped over).
#include "platform/core/TypeName.h"

#include <cctype>
#include <optional>

namespace peek {
namespace {

const char* BuiltinName(char code) {
  switch (code) {
    case 'v': return "void";
    case 'b': return "bool";
    case 'c': return "char";
    case 'a': return "signed char";
    case 'h': return "unsigned char";
    case 's': return "short";
    case 't': return "unsigned short";
    case 'i': return "int";
    case 'j': return "unsigned int";
    case 'l': return "long";
    case 'm': return "unsigned long";
    case 'x': return "long long";
    case 'y': return "unsigned long long";
    case 'f': return "float";
    case 'd': return "double";
    case 'e': return "long double";
    default: return nullptr;
  }
}

class Reader {
public:
  explicit Reader(std::string_view text) : s_(text) {}

  // The readable name of the type at the cursor; nothing when it is of a form not read here.
  std::optional<std::string> Type() {
    if (AtEnd()) return std::nullopt;
    const char c = s_[i_];
    if (c == 'P' || c == 'K') {
      ++i_;
      auto inner = Type();
      if (!inner) return std::nullopt;
      return *inner + (c == 'P' ? "*" : " const");
    }
    if (const char* builtin = BuiltinName(c)) {
      ++i_;
      return std::string(builtin);
    }
    if (c == 'N') return Nested();
    if (c == 'S' && Peek(1) == 't') {
      i_ += 2;
      return NameWithArguments();
    }
    if (c == 'S') {  // a type named earlier in the text (inside template arguments): its name is not kept
      if (!SkipSubstitution() || (!AtEnd() && s_[i_] == 'I' && !SkipArguments())) return std::nullopt;
      return std::string();
    }
    if (std::isdigit(static_cast<unsigned char>(c))) return NameWithArguments();
    return std::nullopt;
  }

  bool AtEnd() const { return i_ >= s_.size(); }

private:
  char Peek(std::size_t ahead) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }

  // <length><identifier>
  std::optional<std::string> SourceName() {
    std::size_t n = 0;
    bool any = false;
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(s_[i_]))) {
      n = n * 10 + static_cast<std::size_t>(s_[i_++] - '0');
      any = true;
      if (n > s_.size()) return std::nullopt;
    }
    if (!any || n == 0 || i_ + n > s_.size()) return std::nullopt;
    std::string name(s_.substr(i_, n));
    i_ += n;
    return name;
  }

  // A source name, then template arguments if any (stepped over).
  std::optional<std::string> NameWithArguments() {
    auto name = SourceName();
    if (!name || (!AtEnd() && s_[i_] == 'I' && !SkipArguments())) return std::nullopt;
    return name;
  }

  // N [qualifiers] prefix... E: the last name of the prefix.
  std::optional<std::string> Nested() {
    ++i_;  // 'N'
    while (!AtEnd() && (s_[i_] == 'K' || s_[i_] == 'V' || s_[i_] == 'r')) ++i_;
    std::optional<std::string> last;
    while (!AtEnd() && s_[i_] != 'E') {
      const char c = s_[i_];
      if (std::isdigit(static_cast<unsigned char>(c))) {
        last = SourceName();
        if (!last) return std::nullopt;
      } else if (c == 'S') {
        if (!SkipSubstitution()) return std::nullopt;
        if (!last) last = std::string();  // a prefix named earlier (inside template arguments)
      } else if (c == 'I') {
        if (!SkipArguments()) return std::nullopt;
      } else {
        return std::nullopt;  // constructors, operators, local and unnamed types: not read here
      }
    }
    if (AtEnd() || !last) return std::nullopt;
    ++i_;  // 'E'
    return last;
  }

  // St, Sa, Sb, Ss, Si, So, Sd, or S [seq-id] _
  bool SkipSubstitution() {
    ++i_;  // 'S'
    if (AtEnd()) return false;
    const char c = s_[i_];
    if (c == 't' || c == 'a' || c == 'b' || c == 's' || c == 'i' || c == 'o' || c == 'd') {
      ++i_;
      return true;
    }
    while (!AtEnd() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || std::isupper(static_cast<unsigned char>(s_[i_]))))
      ++i_;
    if (AtEnd() || s_[i_] != '_') return false;
    ++i_;
    return true;
  }

  // I <argument>+ E, where an argument is a type or a literal L <type> <value> E.
  bool SkipArguments() {
    ++i_;  // 'I'
    while (!AtEnd() && s_[i_] != 'E') {
      if (s_[i_] == 'L') {
        const std::size_t end = s_.find('E', i_);
        if (end == std::string_view::npos) return false;
        i_ = end + 1;
      } else if (!Type()) {
        return false;
      }
    }
    if (AtEnd()) return false;
    ++i_;  // 'E'
    return true;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

std::string ReadableTypeName(std::string_view encoded) {
  Reader reader(encoded);
  auto name = reader.Type();
  return name && !name->empty() && reader.AtEnd() ? *name : std::string(encoded);
}

std::string ReadableTypeName(std::type_index type) { return ReadableTypeName(std::string_view(type.name())); }

}  // namespace peek
