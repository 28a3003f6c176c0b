/*
 * Gives the simulated machine case-blind comparison, wildcard matching, case conversion, and
 * device paths as text. The constructor puts the local functions into two protocol tables, offers
 * both and then plugs the device in. Case changes happen in place, while path texts are copied
 * into the current machine's pool.
 */
#include "tests/firmware/text_services.h"

#include "tests/firmware/machine.h"

namespace firmware {
namespace {

using Collation = EFI_UNICODE_COLLATION_PROTOCOL;

int64_t Compare(Collation* /*self*/, const char16_t* first, const char16_t* second) {
  for (; *first != 0 && UpperCaseOf(*first) == UpperCaseOf(*second); ++first) ++second;
  return UpperCaseOf(*first) - UpperCaseOf(*second);
}

// Whether a character is in a set such as "a-fx".
bool IsInSet(char16_t character, std::u16string_view set) {
  while (!set.empty()) {
    // With "a-fx", the first pass tests A to F and drops three characters, and the second tests X
    // alone. A dash with nothing after it, as in "a-", counts as a plain character.
    const size_t last = set.size() > 2 && set[1] == u'-' ? 2 : 0;
    if (character >= UpperCaseOf(set[0]) && character <= UpperCaseOf(set[last])) return true;
    set.remove_prefix(last + 1);
  }
  return false;
}

bool Match(Collation* self, const char16_t* text, const char16_t* pattern) {
  // A star first tries to match nothing, then takes one character of the text and stays in the
  // pattern.
  if (*pattern == u'*')
    return Match(self, text, pattern + 1) || (*text != 0 && Match(self, text + 1, pattern));
  if (*pattern == 0 || *text == 0) return *pattern == *text;

  const char16_t character = UpperCaseOf(*text);
  if (*pattern != u'[')
    return (*pattern == u'?' || UpperCaseOf(*pattern) == character) &&
           Match(self, text + 1, pattern + 1);
  // For "[a-f]x", `end` is 4, so the set is the three characters "a-f" and matching resumes at
  // "x". An unclosed bracket matches nothing.
  const size_t end = std::u16string_view{pattern}.find(u']');
  return end != std::u16string_view::npos && IsInSet(character, {pattern + 1, end - 1}) &&
         Match(self, text + 1, pattern + end + 1);
}

template <char16_t (*Convert)(char16_t)>
void ChangeCase(Collation* /*self*/, char16_t* text) {
  for (; *text != 0; ++text) *text = Convert(*text);
}

char16_t* PoolText(const Path& path) {
  return Machine::Current().Pool.Copy<char16_t>(TerminatedBytes(path.Text()));
}

char16_t* NodeToText(const EFI_DEVICE_PATH_PROTOCOL* node, bool /*displayOnly*/,
                     bool /*allowShortcuts*/) {
  // Length includes the header, so a smaller value would make the subtraction below wrap.
  if (!node || node->Length < sizeof(*node)) return nullptr;
  return PoolText(
      Path{}.Node(node->Type, node->SubType,
                  {reinterpret_cast<const uint8_t*>(node + 1), node->Length - sizeof(*node)}));
}

char16_t* PathToText(const EFI_DEVICE_PATH_PROTOCOL* path, bool /*displayOnly*/,
                     bool /*allowShortcuts*/) {
  return path ? PoolText(Path{path}) : nullptr;
}

}  // namespace

TextServices::TextServices(HandleDatabase& handles)
    : Device(handles),
      Collation_{Compare, Match, ChangeCase<LowerCaseOf>, ChangeCase<UpperCaseOf>, nullptr,
                 nullptr, "en"},
      PathToText_{NodeToText, PathToText} {
  Offer(&Collation_);
  Offer(&PathToText_);
  Plug();
}

}  // namespace firmware
