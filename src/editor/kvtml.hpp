// KVTML 2, the open file format of the free vocabulary trainers (Parley,
// KWordQuiz, KHangman): reading one into units and pairs, and writing a
// list as one. Plain code, without widgets.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/import.hpp"
#include "list/vocabulary.hpp"

namespace editor {

// What a KVTML file holds of interest here, texts as the file has them.
struct KvtmlDocument {
  struct Language {
    std::string name;
    std::string locale;
  };
  struct Entry {
    // By language: the text and its comment.
    std::vector<std::string> texts;
    std::vector<std::string> comments;
  };
  struct Lesson {
    // "Outer / Inner" for a lesson inside another.
    std::string name;
    std::vector<std::size_t> entries;
  };
  std::string title;
  std::vector<Language> languages;
  std::vector<Entry> entries;
  // In document order, each lesson before the lessons inside it.
  std::vector<Lesson> lessons;
  // Entries that no lesson holds, in file order.
  std::vector<std::size_t> outside;
};

struct KvtmlRead {
  std::optional<KvtmlDocument> document;
  // Why there is no document: a translated message.
  std::string message;
};

// Whether the bytes are an XML document or come from a file named ".kvtml",
// and so are for the KVTML reader rather than the text import.
bool is_kvtml(const std::string& path, std::string_view bytes);

// Reads a KVTML 2 file with GLib's XML parser.
KvtmlRead read_kvtml(std::string_view bytes);

// A translated message when the document holds nothing that can become
// pairs: no entries, or a single language without comments. Empty otherwise.
std::string kvtml_problem(const KvtmlDocument& document);

// Whether pairs come from comments and texts: a file of one language whose
// words carry hints.
bool uses_comments(const KvtmlDocument& document);

// The languages as the preview names them: name, else locale, else a number.
std::vector<std::string> language_labels(const KvtmlDocument& document);

// The units and pairs of a document, the vocable from the language
// `columns.vocable` and the translation from `columns.translation` (or the
// comment and the text, see uses_comments). Each lesson is a unit; entries
// outside lessons go to a unit named after the title, else `unit_name`.
ImportResult import_kvtml(const KvtmlDocument& document, const Columns& columns, const std::string& unit_name);

// A list as a KVTML 2 file: one lesson per unit in the order of `names`,
// two languages named `vocable_name` and `translation_name`, every complete
// pair one entry. Answers nothing when no pair is complete.
std::optional<std::string> write_kvtml(const std::string& title, const std::vector<std::string>& names,
                                       const list::Units& units, const std::string& vocable_name,
                                       const std::string& translation_name);

}  // namespace editor
