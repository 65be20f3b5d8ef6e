// Small text helpers shared by every file format of the program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace settings {

// Cuts text into lines at LF, CR LF and lone CR. A last line without a line
// end is kept; nothing follows the last line end.
std::vector<std::string> split_lines(std::string_view text);

// The text without blanks (space, tab, line ends) at either end.
std::string strip(std::string_view text);

// Fills the one "{}" of a translated format with a value. The value is never
// read as a format itself.
std::string fill(std::string_view format, std::string_view value);

// A user's text (a name, a unit, a file name) as it goes into a text shown on
// screen. Where right-to-left writing is involved, in the text, in the text
// around it or in the window's reading direction, it is set apart with the
// Unicode isolates FSI and PDI: it keeps its own reading direction, and the
// text around it keeps its own. Otherwise it stays as it is.
std::string isolate(std::string_view text, std::string_view around = {});

// fill() for a user's text on screen: the value is isolated as above.
std::string fill_isolated(std::string_view format, std::string_view value);

// The last component of a path, as shown to the user: valid UTF-8 whatever
// bytes the file name holds.
std::string base_name(const std::string& path);

bool is_utf8(std::string_view text);

// The text without control characters and without the invisible format
// characters that come with pasted text (byte-order mark, zero-width space,
// word joiner); bytes that are not UTF-8 go too. Tabs and line breaks are
// control characters: a caller that keeps them as blanks turns them first.
std::string visible_text(std::string_view text);

// A path of the file system's encoding as UTF-8 text, such as the program
// keeps in its files. A name that cannot be converted keeps its valid part
// and gets replacement characters for the rest, so the text is always UTF-8.
std::string utf8_path(const std::string& filename);

// A UTF-8 path in the file system's encoding, as the toolkit's file choosers
// take it.
std::string filename_of(const std::string& utf8);

// Whether anything exists at a UTF-8 path; an empty path names nothing.
bool path_exists(const std::string& path);

// Reads a whole file; answers false when it cannot be opened or read.
bool read_file(const std::string& path, std::string& content);

// The system calls behind write_file_atomically, so that tests can make any
// step fail. Each answers as its POSIX namesake: -1 on failure.
struct FileCalls {
  long long (*write)(int fd, const char* data, std::size_t size);
  int (*flush)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
};
const FileCalls& system_file_calls();
// The same without the flushes of the file and its folder: for a file whose
// loss in a power cut costs nothing, as defaults that are written again.
const FileCalls& unflushed_file_calls();

// Replaces a file at once or not at all: writes a new temporary file with a
// unique name beside the target, flushes it, gives it the old file's
// permissions, renames it over the target and flushes the folder. A link
// stays a link: the file it points to is replaced. On any failure the
// temporary file is removed and the target is left as it was. Answers an
// empty text on success; "create" when the target is a read-only file (no
// write bit, or none for this user) or the temporary file could not be
// made; "write" otherwise.
std::string write_file_atomically(const std::string& path, std::string_view content,
                                  const FileCalls& calls = system_file_calls());

}  // namespace settings
