#include "editor/html_text.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <iterator>

namespace editor {

namespace {

struct Entity {
  const char* name;
  std::uint32_t code;
};

// The named character references of HTML 4 and &apos;, sorted by name.
constexpr Entity ENTITIES[] = {
    {"AElig", 0xC6}, {"Aacute", 0xC1}, {"Acirc", 0xC2}, {"Agrave", 0xC0}, {"Alpha", 0x391}, {"Aring", 0xC5},
    {"Atilde", 0xC3}, {"Auml", 0xC4}, {"Beta", 0x392}, {"Ccedil", 0xC7}, {"Chi", 0x3A7}, {"Dagger", 0x2021},
    {"Delta", 0x394}, {"ETH", 0xD0}, {"Eacute", 0xC9}, {"Ecirc", 0xCA}, {"Egrave", 0xC8}, {"Epsilon", 0x395},
    {"Eta", 0x397}, {"Euml", 0xCB}, {"Gamma", 0x393}, {"Iacute", 0xCD}, {"Icirc", 0xCE}, {"Igrave", 0xCC},
    {"Iota", 0x399}, {"Iuml", 0xCF}, {"Kappa", 0x39A}, {"Lambda", 0x39B}, {"Mu", 0x39C}, {"Ntilde", 0xD1},
    {"Nu", 0x39D}, {"OElig", 0x152}, {"Oacute", 0xD3}, {"Ocirc", 0xD4}, {"Ograve", 0xD2}, {"Omega", 0x3A9},
    {"Omicron", 0x39F}, {"Oslash", 0xD8}, {"Otilde", 0xD5}, {"Ouml", 0xD6}, {"Phi", 0x3A6}, {"Pi", 0x3A0},
    {"Prime", 0x2033}, {"Psi", 0x3A8}, {"Rho", 0x3A1}, {"Scaron", 0x160}, {"Sigma", 0x3A3}, {"THORN", 0xDE},
    {"Tau", 0x3A4}, {"Theta", 0x398}, {"Uacute", 0xDA}, {"Ucirc", 0xDB}, {"Ugrave", 0xD9}, {"Upsilon", 0x3A5},
    {"Uuml", 0xDC}, {"Xi", 0x39E}, {"Yacute", 0xDD}, {"Yuml", 0x178}, {"Zeta", 0x396}, {"aacute", 0xE1},
    {"acirc", 0xE2}, {"acute", 0xB4}, {"aelig", 0xE6}, {"agrave", 0xE0}, {"alefsym", 0x2135}, {"alpha", 0x3B1},
    {"amp", 0x26}, {"and", 0x2227}, {"ang", 0x2220}, {"apos", 0x27}, {"aring", 0xE5}, {"asymp", 0x2248},
    {"atilde", 0xE3}, {"auml", 0xE4}, {"bdquo", 0x201E}, {"beta", 0x3B2}, {"brvbar", 0xA6}, {"bull", 0x2022},
    {"cap", 0x2229}, {"ccedil", 0xE7}, {"cedil", 0xB8}, {"cent", 0xA2}, {"chi", 0x3C7}, {"circ", 0x2C6},
    {"clubs", 0x2663}, {"cong", 0x2245}, {"copy", 0xA9}, {"crarr", 0x21B5}, {"cup", 0x222A}, {"curren", 0xA4},
    {"dArr", 0x21D3}, {"dagger", 0x2020}, {"darr", 0x2193}, {"deg", 0xB0}, {"delta", 0x3B4}, {"diams", 0x2666},
    {"divide", 0xF7}, {"eacute", 0xE9}, {"ecirc", 0xEA}, {"egrave", 0xE8}, {"empty", 0x2205}, {"emsp", 0x2003},
    {"ensp", 0x2002}, {"epsilon", 0x3B5}, {"equiv", 0x2261}, {"eta", 0x3B7}, {"eth", 0xF0}, {"euml", 0xEB},
    {"euro", 0x20AC}, {"exist", 0x2203}, {"fnof", 0x192}, {"forall", 0x2200}, {"frac12", 0xBD}, {"frac14", 0xBC},
    {"frac34", 0xBE}, {"frasl", 0x2044}, {"gamma", 0x3B3}, {"ge", 0x2265}, {"gt", 0x3E}, {"hArr", 0x21D4},
    {"harr", 0x2194}, {"hearts", 0x2665}, {"hellip", 0x2026}, {"iacute", 0xED}, {"icirc", 0xEE}, {"iexcl", 0xA1},
    {"igrave", 0xEC}, {"image", 0x2111}, {"infin", 0x221E}, {"int", 0x222B}, {"iota", 0x3B9}, {"iquest", 0xBF},
    {"isin", 0x2208}, {"iuml", 0xEF}, {"kappa", 0x3BA}, {"lArr", 0x21D0}, {"lambda", 0x3BB}, {"lang", 0x2329},
    {"laquo", 0xAB}, {"larr", 0x2190}, {"lceil", 0x2308}, {"ldquo", 0x201C}, {"le", 0x2264}, {"lfloor", 0x230A},
    {"lowast", 0x2217}, {"loz", 0x25CA}, {"lrm", 0x200E}, {"lsaquo", 0x2039}, {"lsquo", 0x2018}, {"lt", 0x3C},
    {"macr", 0xAF}, {"mdash", 0x2014}, {"micro", 0xB5}, {"middot", 0xB7}, {"minus", 0x2212}, {"mu", 0x3BC},
    {"nabla", 0x2207}, {"nbsp", 0xA0}, {"ndash", 0x2013}, {"ne", 0x2260}, {"ni", 0x220B}, {"not", 0xAC},
    {"notin", 0x2209}, {"nsub", 0x2284}, {"ntilde", 0xF1}, {"nu", 0x3BD}, {"oacute", 0xF3}, {"ocirc", 0xF4},
    {"oelig", 0x153}, {"ograve", 0xF2}, {"oline", 0x203E}, {"omega", 0x3C9}, {"omicron", 0x3BF}, {"oplus", 0x2295},
    {"or", 0x2228}, {"ordf", 0xAA}, {"ordm", 0xBA}, {"oslash", 0xF8}, {"otilde", 0xF5}, {"otimes", 0x2297},
    {"ouml", 0xF6}, {"para", 0xB6}, {"part", 0x2202}, {"permil", 0x2030}, {"perp", 0x22A5}, {"phi", 0x3C6},
    {"pi", 0x3C0}, {"piv", 0x3D6}, {"plusmn", 0xB1}, {"pound", 0xA3}, {"prime", 0x2032}, {"prod", 0x220F},
    {"prop", 0x221D}, {"psi", 0x3C8}, {"quot", 0x22}, {"rArr", 0x21D2}, {"radic", 0x221A}, {"rang", 0x232A},
    {"raquo", 0xBB}, {"rarr", 0x2192}, {"rceil", 0x2309}, {"rdquo", 0x201D}, {"real", 0x211C}, {"reg", 0xAE},
    {"rfloor", 0x230B}, {"rho", 0x3C1}, {"rlm", 0x200F}, {"rsaquo", 0x203A}, {"rsquo", 0x2019}, {"sbquo", 0x201A},
    {"scaron", 0x161}, {"sdot", 0x22C5}, {"sect", 0xA7}, {"shy", 0xAD}, {"sigma", 0x3C3}, {"sigmaf", 0x3C2},
    {"sim", 0x223C}, {"spades", 0x2660}, {"sub", 0x2282}, {"sube", 0x2286}, {"sum", 0x2211}, {"sup", 0x2283},
    {"sup1", 0xB9}, {"sup2", 0xB2}, {"sup3", 0xB3}, {"supe", 0x2287}, {"szlig", 0xDF}, {"tau", 0x3C4},
    {"there4", 0x2234}, {"theta", 0x3B8}, {"thetasym", 0x3D1}, {"thinsp", 0x2009}, {"thorn", 0xFE}, {"tilde", 0x2DC},
    {"times", 0xD7}, {"trade", 0x2122}, {"uArr", 0x21D1}, {"uacute", 0xFA}, {"uarr", 0x2191}, {"ucirc", 0xFB},
    {"ugrave", 0xF9}, {"uml", 0xA8}, {"upsih", 0x3D2}, {"upsilon", 0x3C5}, {"uuml", 0xFC}, {"weierp", 0x2118},
    {"xi", 0x3BE}, {"yacute", 0xFD}, {"yen", 0xA5}, {"yuml", 0xFF}, {"zeta", 0x3B6}, {"zwj", 0x200D},
    {"zwnj", 0x200C},
};

// Elements whose boundaries break a line on the page; elsewhere a tag joins
// the texts around it ("<b>H</b>aus" is "Haus").
constexpr std::array<const char*, 21> BREAKING = {"address", "article", "blockquote", "br", "dd", "div", "dl",
                                                  "dt", "h1", "h2", "h3", "h4", "h5", "h6", "hr", "li", "ol",
                                                  "p", "section", "tr", "ul"};

bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

bool is_ascii_alpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::string lower_ascii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered;
}

void append_code_point(std::string& out, std::uint32_t code) {
  char buffer[6];
  const int length = g_unichar_to_utf8(static_cast<gunichar>(code), buffer);
  out.append(buffer, static_cast<std::size_t>(length));
}

bool valid_code_point(std::uint64_t code) {
  return code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

// The character of a reference at `at` (which holds "&"), and its length;
// nothing when there is no valid reference.
std::pair<std::uint32_t, std::size_t> reference(std::string_view html, std::size_t at) {
  std::size_t i = at + 1;
  if (i < html.size() && html[i] == '#') {
    ++i;
    int base = 10;
    if (i < html.size() && (html[i] == 'x' || html[i] == 'X')) {
      base = 16;
      ++i;
    }
    std::uint64_t code = 0;
    const std::size_t digits = i;
    while (i < html.size() && g_ascii_isxdigit(html[i]) && (base == 16 || g_ascii_isdigit(html[i])) &&
           i - digits < 8) {
      code = code * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(g_ascii_xdigit_value(html[i]));
      ++i;
    }
    if (i == digits || i >= html.size() || html[i] != ';' || !valid_code_point(code)) return {0, 0};
    return {static_cast<std::uint32_t>(code), i + 1 - at};
  }
  const std::size_t name_start = i;
  while (i < html.size() && g_ascii_isalnum(html[i]) && i - name_start < 10) ++i;
  if (i == name_start || i >= html.size() || html[i] != ';') return {0, 0};
  const std::string_view name = html.substr(name_start, i - name_start);
  const Entity* found = std::lower_bound(std::begin(ENTITIES), std::end(ENTITIES), name,
                                         [](const Entity& entity, std::string_view wanted) {
                                           return std::string_view(entity.name) < wanted;
                                         });
  if (found == std::end(ENTITIES) || name != found->name) return {0, 0};
  return {found->code, i + 1 - at};
}

// The end of a tag or comment that starts at `at` (which holds "<"), just
// past its ">", and its element name in lower case ("!" for a comment or
// declaration); nothing when the "<" opens no tag.
std::pair<std::size_t, std::string> tag(std::string_view html, std::size_t at) {
  std::size_t i = at + 1;
  if (html.substr(i, 3) == "!--") {
    const std::size_t end = html.find("-->", i + 3);
    return {end == std::string_view::npos ? html.size() : end + 3, "!"};
  }
  if (i < html.size() && html[i] == '!') {
    const std::size_t end = html.find('>', i);
    if (end == std::string_view::npos) return {0, {}};
    return {end + 1, "!"};
  }
  if (i < html.size() && html[i] == '/') ++i;
  const std::size_t name_start = i;
  while (i < html.size() && g_ascii_isalnum(html[i])) ++i;
  const std::size_t name_end = i;
  if (name_end == name_start || !is_ascii_alpha(html[name_start])) return {0, {}};
  if (i < html.size() && !is_white(html[i]) && html[i] != '>' && html[i] != '/') return {0, {}};
  // Attribute values in quotes may hold ">".
  char quote = 0;
  for (; i < html.size(); ++i) {
    if (quote != 0) {
      if (html[i] == quote) quote = 0;
    } else if (html[i] == '"' || html[i] == '\'') {
      quote = html[i];
    } else if (html[i] == '>') {
      return {i + 1, lower_ascii(html.substr(name_start, name_end - name_start))};
    }
  }
  return {0, {}};
}

bool breaks_line(const std::string& name) {
  return std::any_of(BREAKING.begin(), BREAKING.end(), [&](const char* known) { return name == known; });
}

}  // namespace

std::string html_to_text(std::string_view html) {
  std::string out;
  out.reserve(html.size());
  bool blank = false;  // white space waits until a visible character follows
  auto put_blank = [&] { blank = !out.empty(); };
  std::size_t i = 0;
  while (i < html.size()) {
    const char c = html[i];
    if (c == '<') {
      auto [end, name] = tag(html, i);
      if (end != 0) {
        if (breaks_line(name)) put_blank();
        // Style sheets and scripts are no text.
        if (name == "style" || name == "script") {
          const std::size_t close = lower_ascii(html.substr(end)).find("</" + name);
          const std::size_t close_end = close == std::string::npos ? close : html.find('>', end + close);
          end = close_end == std::string_view::npos ? html.size() : close_end + 1;
        }
        i = end;
        continue;
      }
    }
    if (is_white(c)) {
      put_blank();
      ++i;
      continue;
    }
    if (blank) {
      out += ' ';
      blank = false;
    }
    if (c == '&') {
      const auto [code, length] = reference(html, i);
      if (length != 0) {
        if (code == 0xA0 || code == ' ') {
          put_blank();
        } else {
          append_code_point(out, code);
        }
        i += length;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

bool looks_like_html(std::string_view text) {
  std::size_t at = 0;
  while ((at = text.find_first_of("<&", at)) != std::string_view::npos) {
    if (text[at] == '&') {
      if (text.size() - at >= 6 && g_ascii_strncasecmp(text.data() + at, "&nbsp;", 6) == 0) return true;
    } else {
      const auto [end, name] = tag(text, at);
      if (end != 0 && breaks_line(name)) return true;
    }
    ++at;
  }
  return false;
}

}  // namespace editor
