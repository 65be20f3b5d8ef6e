#include "editor/kvtml.hpp"

#include <glib.h>

#include <algorithm>
#include <map>
#include <set>

#include "settings/language.hpp"
#include "settings/paths.hpp"
#include "settings/text.hpp"

namespace editor {

using settings::_;

namespace {

constexpr std::string_view UTF8_MARK = "\xEF\xBB\xBF";

std::string lower_ascii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = g_ascii_tolower(c);
  return lowered;
}

std::string_view skip_blanks(std::string_view text) {
  if (text.substr(0, UTF8_MARK.size()) == UTF8_MARK) text.remove_prefix(UTF8_MARK.size());
  while (!text.empty() && g_ascii_isspace(text.front())) text.remove_prefix(1);
  return text;
}

// The text in UTF-8: the encoding that the XML declaration names, UTF-8
// when it names none.
std::optional<std::string> xml_text(std::string_view bytes) {
  if (bytes.substr(0, UTF8_MARK.size()) == UTF8_MARK) bytes.remove_prefix(UTF8_MARK.size());
  std::string encoding = "utf-8";
  if (bytes.substr(0, 5) == "<?xml") {
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    const std::size_t at = declaration.find("encoding");
    const std::size_t quote = declaration.find_first_of("\"'", at);
    if (at != std::string_view::npos && quote != std::string_view::npos) {
      const std::size_t end = declaration.find(declaration[quote], quote + 1);
      if (end != std::string_view::npos) encoding = lower_ascii(declaration.substr(quote + 1, end - quote - 1));
    }
  }
  if (encoding == "utf-8" || encoding == "utf8") return std::string(bytes);
  gsize written = 0;
  gchar* converted = g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", encoding.c_str(), nullptr,
                               &written, nullptr);
  if (converted == nullptr) return std::nullopt;
  std::string text(converted, written);
  g_free(converted);
  // The declaration no longer tells the truth; the parser does not read it.
  return text;
}

const char* attribute(const gchar** names, const gchar** values, const char* wanted) {
  for (; *names != nullptr; ++names, ++values)
    if (std::string_view(*names) == wanted) return *values;
  return nullptr;
}

// The parser's state while it walks the file.
struct Reader {
  KvtmlDocument document;
  std::vector<std::string> path;  // open elements, the root first
  bool root_seen = false;
  bool not_kvtml = false;
  bool old_version = false;
  // The text of the element being read, and where it goes.
  std::string* collecting = nullptr;
  std::map<std::string, std::size_t> entry_ids;
  std::optional<std::size_t> entry;        // the entry being read
  std::optional<std::size_t> translation;  // its language being read
  struct Container {
    std::optional<std::size_t> parent;
    std::string name;
    std::vector<std::string> entry_ids;
  };
  std::vector<Container> containers;
  std::vector<std::size_t> open_containers;
  std::vector<std::optional<std::size_t>> identifier_stack;

  bool at(std::initializer_list<std::string_view> tail) const {
    if (path.size() < tail.size()) return false;
    return std::equal(tail.begin(), tail.end(), path.end() - static_cast<std::ptrdiff_t>(tail.size()));
  }
  bool in_lessons() const { return path.size() >= 2 && path[1] == "lessons"; }

  KvtmlDocument::Language& language(std::size_t index) {
    if (document.languages.size() <= index) document.languages.resize(index + 1);
    return document.languages[index];
  }
};

std::optional<std::size_t> index_of(const char* id) {
  if (id == nullptr || *id == '\0') return std::nullopt;
  gchar* end = nullptr;
  const guint64 value = g_ascii_strtoull(id, &end, 10);
  // More languages than that are no word list.
  if (*end != '\0' || value > 64) return std::nullopt;
  return static_cast<std::size_t>(value);
}

void start_element(GMarkupParseContext*, const gchar* name, const gchar** names, const gchar** values,
                   gpointer data, GError** error) {
  auto& r = *static_cast<Reader*>(data);
  const std::string_view element = name;
  if (!r.root_seen) {
    r.root_seen = true;
    const char* version = attribute(names, values, "version");
    r.not_kvtml = element != "kvtml";
    r.old_version = !r.not_kvtml && (version == nullptr || version[0] != '2');
    if (r.not_kvtml || r.old_version) {
      g_set_error_literal(error, G_MARKUP_ERROR, G_MARKUP_ERROR_INVALID_CONTENT, "not KVTML 2");
      return;
    }
  }
  r.path.emplace_back(element);
  if (r.at({"kvtml", "information", "title"})) {
    r.collecting = &r.document.title;
  } else if (r.at({"kvtml", "identifiers", "identifier"})) {
    const auto index = index_of(attribute(names, values, "id"));
    r.identifier_stack.push_back(index);
    if (index) r.language(*index);
  } else if (r.at({"identifiers", "identifier", "name"}) || r.at({"identifiers", "identifier", "locale"})) {
    if (const auto index = r.identifier_stack.empty() ? std::nullopt : r.identifier_stack.back()) {
      auto& language = r.language(*index);
      r.collecting = element == "name" ? &language.name : &language.locale;
    }
  } else if (r.at({"kvtml", "entries", "entry"})) {
    const char* id = attribute(names, values, "id");
    r.entry = r.document.entries.size();
    r.document.entries.emplace_back();
    if (id != nullptr) r.entry_ids.try_emplace(id, *r.entry);
  } else if (r.at({"entries", "entry", "translation"})) {
    r.translation = index_of(attribute(names, values, "id"));
  } else if ((r.at({"entry", "translation", "text"}) || r.at({"entry", "translation", "comment"})) && r.entry &&
             r.translation) {
    auto& entry = r.document.entries[*r.entry];
    auto& texts = element == "text" ? entry.texts : entry.comments;
    if (texts.size() <= *r.translation) texts.resize(*r.translation + 1);
    r.language(*r.translation);
    r.collecting = &texts[*r.translation];
  } else if (element == "container" && r.in_lessons() && (r.at({"lessons", "container"}) || r.at({"container", "container"}))) {
    Reader::Container container;
    if (!r.open_containers.empty()) container.parent = r.open_containers.back();
    r.open_containers.push_back(r.containers.size());
    r.containers.push_back(std::move(container));
  } else if (r.in_lessons() && !r.open_containers.empty() && r.at({"container", "name"})) {
    r.collecting = &r.containers[r.open_containers.back()].name;
  } else if (r.in_lessons() && !r.open_containers.empty() && r.at({"container", "entry"})) {
    if (const char* id = attribute(names, values, "id")) r.containers[r.open_containers.back()].entry_ids.emplace_back(id);
  }
}

void end_element(GMarkupParseContext*, const gchar* name, gpointer data, GError**) {
  auto& r = *static_cast<Reader*>(data);
  const std::string_view element = name;
  r.collecting = nullptr;
  if (r.at({"kvtml", "identifiers", "identifier"})) {
    r.identifier_stack.pop_back();
  } else if (r.at({"kvtml", "entries", "entry"})) {
    r.entry.reset();
  } else if (r.at({"entries", "entry", "translation"})) {
    r.translation.reset();
  } else if (element == "container" && r.in_lessons() && !r.open_containers.empty()) {
    r.open_containers.pop_back();
  }
  if (!r.path.empty()) r.path.pop_back();
}

void text(GMarkupParseContext*, const gchar* text, gsize length, gpointer data, GError**) {
  auto& r = *static_cast<Reader*>(data);
  if (r.collecting != nullptr) r.collecting->append(text, length);
}

std::string clean(std::string_view text) {
  bool replaced = false;
  return list_text(text, replaced);
}

}  // namespace

bool is_kvtml(const std::string& path, std::string_view bytes) {
  const std::string name = lower_ascii(path);
  if (name.size() >= 6 && name.compare(name.size() - 6, 6, ".kvtml") == 0) return true;
  return skip_blanks(bytes).substr(0, 1) == "<";
}

KvtmlRead read_kvtml(std::string_view bytes) {
  KvtmlRead read;
  const std::optional<std::string> xml = xml_text(bytes);
  if (!xml || !settings::is_utf8(*xml)) {
    read.message = _("The file is not a KVTML vocabulary file.");
    return read;
  }
  Reader reader;
  static const GMarkupParser parser = {start_element, end_element, text, nullptr, nullptr};
  GMarkupParseContext* context =
      g_markup_parse_context_new(&parser, G_MARKUP_TREAT_CDATA_AS_TEXT, &reader, nullptr);
  GError* error = nullptr;
  const bool parsed = g_markup_parse_context_parse(context, xml->data(), static_cast<gssize>(xml->size()), &error) &&
                      g_markup_parse_context_end_parse(context, &error);
  gint line = 0;
  g_markup_parse_context_get_position(context, &line, nullptr);
  g_markup_parse_context_free(context);
  if (error != nullptr) g_error_free(error);
  if (reader.old_version) {
    read.message = _("Only KVTML files of version 2 can be imported. Open the file in its vocabulary program "
                     "and save it again to get one.");
    return read;
  }
  if (!reader.root_seen || reader.not_kvtml) {
    read.message = _("The file is not a KVTML vocabulary file.");
    return read;
  }
  if (!parsed) {
    read.message = settings::fill(_("The KVTML file is damaged near line {}."), std::to_string(line));
    return read;
  }

  KvtmlDocument& document = reader.document;
  std::set<std::size_t> in_lessons;
  std::size_t number = 0;
  for (const Reader::Container& container : reader.containers) {
    ++number;
    std::string name = clean(container.name);
    if (name.empty()) name = settings::fill(_("Lesson {}"), std::to_string(number));
    KvtmlDocument::Lesson lesson;
    // Containers and lessons share their numbers; parents come first.
    lesson.name = container.parent ? document.lessons[*container.parent].name + " / " + name : name;
    for (const std::string& id : container.entry_ids) {
      const auto found = reader.entry_ids.find(id);
      if (found == reader.entry_ids.end()) continue;
      lesson.entries.push_back(found->second);
      in_lessons.insert(found->second);
    }
    document.lessons.push_back(std::move(lesson));
  }
  for (std::size_t index = 0; index < document.entries.size(); ++index)
    if (in_lessons.count(index) == 0) document.outside.push_back(index);
  read.document = std::move(document);
  return read;
}

bool uses_comments(const KvtmlDocument& document) {
  if (document.languages.size() > 1) return false;
  return std::any_of(document.entries.begin(), document.entries.end(), [](const KvtmlDocument::Entry& entry) {
    return !entry.comments.empty() && !clean(entry.comments[0]).empty();
  });
}

std::string kvtml_problem(const KvtmlDocument& document) {
  if (document.entries.empty()) return _("The file holds no words.");
  if (document.languages.size() < 2 && !uses_comments(document))
    return _("The file holds words of a single language without comments, so there are no pairs to import.");
  return {};
}

std::vector<std::string> language_labels(const KvtmlDocument& document) {
  std::vector<std::string> labels;
  for (const KvtmlDocument::Language& language : document.languages) {
    std::string label = clean(language.name);
    if (label.empty()) label = clean(language.locale);
    if (label.empty()) label = settings::fill(_("Language {}"), std::to_string(labels.size() + 1));
    labels.push_back(std::move(label));
  }
  return labels;
}

ImportResult import_kvtml(const KvtmlDocument& document, const Columns& columns, const std::string& unit_name) {
  ImportResult result;
  result.columns = columns;
  result.columns.unit.reset();
  result.column_count = document.languages.size();
  result.column_names = language_labels(document);
  const bool comments = uses_comments(document);
  auto side = [](const std::vector<std::string>& texts, std::size_t language, std::size_t& replaced) {
    if (language >= texts.size()) return std::string();
    bool changed = false;
    std::string text = list_text(texts[language], changed);
    if (changed) ++replaced;
    return text;
  };
  auto add_unit = [&](const std::string& name, const std::vector<std::size_t>& entries) {
    for (std::size_t index : entries) {
      const KvtmlDocument::Entry& entry = document.entries[index];
      std::size_t replaced = 0;
      std::string vocable = comments ? side(entry.comments, 0, replaced) : side(entry.texts, columns.vocable, replaced);
      std::string translation = comments ? side(entry.texts, 0, replaced) : side(entry.texts, columns.translation, replaced);
      if (vocable.empty() || translation.empty()) {
        ++result.skipped_lines;
        continue;
      }
      result.replaced_texts += replaced;
      auto [unit, added] = result.units.try_emplace(name);
      if (added) result.unit_order.push_back(name);
      unit->second.push_back(list::Pair{vocable, translation});
      ++result.pairs;
      result.records.push_back({name, std::move(vocable), std::move(translation)});
    }
  };
  for (const KvtmlDocument::Lesson& lesson : document.lessons) add_unit(lesson.name, lesson.entries);
  std::string outside_name = clean(document.title);
  if (outside_name.empty()) outside_name = clean(unit_name);
  if (outside_name.empty()) outside_name = _("Vocabulary");
  add_unit(outside_name, document.outside);
  return result;
}

namespace {

// Text as XML element content. Characters that XML cannot carry (control
// characters) stay out; a carriage return is written as a reference, since
// a parser would turn a bare one into a line feed.
std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> write_kvtml(const std::string& title, const std::vector<std::string>& names,
                                       const list::Units& units, const std::string& vocable_name,
                                       const std::string& translation_name) {
  const std::string end = settings::LINE_END;
  std::string entries;
  std::string lessons;
  std::size_t id = 0;
  std::set<std::string_view> written;
  for (const std::string& name : names) {
    if (!written.insert(name).second) continue;
    const auto unit = units.find(name);
    if (unit == units.end()) continue;
    std::string lesson;
    for (const list::Pair& pair : unit->second) {
      if (pair.vocable.empty() || pair.translation.empty()) continue;
      const std::string number = std::to_string(id++);
      entries += "    <entry id=\"" + number + "\">" + end;
      entries += "      <translation id=\"0\">" + end + "        <text>" + escaped(pair.vocable) + "</text>" + end +
                 "      </translation>" + end;
      entries += "      <translation id=\"1\">" + end + "        <text>" + escaped(pair.translation) + "</text>" +
                 end + "      </translation>" + end;
      entries += "    </entry>" + end;
      lesson += "      <entry id=\"" + number + "\"/>" + end;
    }
    if (lesson.empty()) continue;
    lessons += "    <container>" + end + "      <name>" + escaped(name) + "</name>" + end +
               "      <inpractice>true</inpractice>" + end + lesson + "    </container>" + end;
  }
  if (id == 0) return std::nullopt;
  std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + end +
                     "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">" + end +
                     "<kvtml version=\"2.0\">" + end;
  file += "  <information>" + end + "    <generator>Dravonel</generator>" + end + "    <title>" + escaped(title) +
          "</title>" + end + "  </information>" + end;
  file += "  <identifiers>" + end;
  const std::string languages[] = {vocable_name, translation_name};
  for (std::size_t index = 0; index < 2; ++index)
    file += "    <identifier id=\"" + std::to_string(index) + "\">" + end + "      <name>" + escaped(languages[index]) +
            "</name>" + end + "      <locale></locale>" + end + "    </identifier>" + end;
  file += "  </identifiers>" + end;
  file += "  <entries>" + end + entries + "  </entries>" + end;
  file += "  <lessons>" + end + lessons + "  </lessons>" + end;
  file += "</kvtml>" + end;
  return file;
}

}  // namespace editor
