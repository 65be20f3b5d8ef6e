#include "editor/natural_order.hpp"

#include <glib.h>

#include <algorithm>
#include <numeric>
#include <string_view>

namespace editor {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string lower_case(std::string_view text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
    // Not text GLib can lower-case: only the ASCII letters change.
    std::string result(text);
    for (char& c : result)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
  }
  gchar* lowered = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
  std::string result(lowered);
  g_free(lowered);
  return result;
}

// The runs of a name: even places hold other characters (lower-cased, the
// first one empty when the name begins with a digit), odd places digits
// without leading zeros.
using Key = std::vector<std::string>;

Key make_key(std::string_view name) {
  Key key;
  std::size_t i = 0;
  while (true) {
    std::size_t stop = i;
    while (stop < name.size() && !is_digit(name[stop])) ++stop;
    key.push_back(lower_case(name.substr(i, stop - i)));
    if (stop == name.size()) break;
    i = stop;
    while (stop < name.size() && is_digit(name[stop])) ++stop;
    std::string_view digits = name.substr(i, stop - i);
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    key.emplace_back(digits);
    if (stop == name.size()) break;
    i = stop;
  }
  return key;
}

// Negative, zero or positive as in strcmp.
int compare_keys(const Key& a, const Key& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (i % 2 == 1 && a[i].size() != b[i].size()) return a[i].size() < b[i].size() ? -1 : 1;
    if (const int order = a[i].compare(b[i]); order != 0) return order;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool natural_less(const std::string& a, const std::string& b) { return compare_keys(make_key(a), make_key(b)) < 0; }

void sort_natural(std::vector<std::string>& names) {
  std::vector<Key> keys;
  keys.reserve(names.size());
  for (const std::string& name : names) keys.push_back(make_key(name));
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return compare_keys(keys[a], keys[b]) < 0; });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (std::size_t index : order) sorted.push_back(std::move(names[index]));
  names = std::move(sorted);
}

}  // namespace editor
