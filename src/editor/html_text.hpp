// Fields of flashcard exports often hold HTML: the word list needs the text
// a browser would show, without the markup.
#pragma once

#include <string>
#include <string_view>

namespace editor {

// The plain text of an HTML fragment: tags and comments removed, line
// breaks and block boundaries (<br>, <div>, <p>, <li> …) one blank, runs of
// white space one blank, character references decoded (&amp; &nbsp; &#228;
// &#xE4; &auml; …; a non-breaking space becomes a blank). A "<" that opens
// no tag and an "&" that starts no known reference stay as they are.
std::string html_to_text(std::string_view html);

// Whether a text holds markup that only HTML writes: a line break or block
// tag (<br>, <div>, </p> …) or a non-breaking space reference. Plain word
// lists hold none of them, while "<" and "&" alone are common in plain text.
bool looks_like_html(std::string_view text);

}  // namespace editor
