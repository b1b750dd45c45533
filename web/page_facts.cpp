// What the page asks of pubcvt's own rules, so that it never writes them
// again: the names pubcvt would read and write for a name from the user's
// disk and how it shows them, and what an ART file's header says. Built into the page's pubcvt
// only; the page calls these through the runtime's ccall, never main.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "converter/art_source.h"
#include "converter/command_line.h"
#include "converter/format_table.h"
#include "host/terminal_text.h"
#include "web/page_records.h"

namespace {

// The last answer, kept until the next call: the runtime copies it out.
std::string page_answer;

}  // namespace

extern "C" {

// The name pubcvt reads for `name`: NAME.art when it has no extension.
const char* page_input_name(const char* name) {
  page_answer = name;
  if (name_extension(page_answer).empty()) page_answer += ".art";
  return page_answer.c_str();
}

// The name pubcvt gives its output for an input of `name` in a format whose
// extension is `extension`.
const char* page_output_name(const char* name, const char* extension) {
  page_answer = put_extension(name, extension);
  return page_answer.c_str();
}

// `name` as the programs show a name from outside at a terminal: every
// character that could act on it or turn a line around (controls,
// direction marks) as the code page 437 glyphs of its bytes.
const char* page_shown_name(const char* name) {
  page_answer = text_as_glyphs(name);
  return page_answer.c_str();
}

// What a file of `size` bytes that starts with `bytes` (its first 8, or
// all of it when it is shorter) says about itself as an ART picture.
void page_art_facts(const uint8_t* bytes, uint32_t size, PageArtFacts* facts) {
  *facts = PageArtFacts{};
  if (size < ART_HEADER_SIZE) return;
  ArtHeader header;
  std::memcpy(header.bytes, bytes, ART_HEADER_SIZE);
  facts->is_art = art_header_is_valid(header) ? 1 : 0;
  facts->width = art_width(header);
  facts->height = art_height(header);
  const ArtRowLayout layout = art_row_layout(art_width(header), ART_EVEN_PADDED_ROWS);
  const uint32_t stride = uint32_t{layout.row_length} + (layout.pad_byte ? 1u : 0u);
  facts->rows = stride == 0 ? 0 : (size - static_cast<uint32_t>(ART_HEADER_SIZE)) / stride;
  facts->stride = stride;
}

// The 8-byte header `header` made to say `height` rows: the picture cut to
// the rows a file cut short still holds.
void page_art_cut_header(uint8_t* header, uint16_t height) {
  ArtHeader cut;
  std::memcpy(cut.bytes, header, ART_HEADER_SIZE);
  art_set_height(cut, height);
  std::memcpy(header, cut.bytes, ART_HEADER_SIZE);
}

// The formats pubcvt writes, in the order its help lists them: how many,
// then the i-th one's `field`: "switch" ("/fn"), "extension" ("png"),
// "title" ("PNG") or "menu_name" ("IMG (GEM)"); "" for no such field.
uint32_t page_format_count() { return static_cast<uint32_t>(output_formats().count); }

const char* page_format_field(uint32_t i, const char* field) {
  const FormatEntry& entry = output_formats().first[i < output_formats().count ? i : 0];
  const std::string name = field;
  if (name == "switch") {
    page_answer = std::string("/f") + static_cast<char>(entry.letter - 'A' + 'a');
  } else if (name == "extension") {
    page_answer = entry.extension;
  } else if (name == "title") {
    page_answer = entry.title;
  } else if (name == "menu_name") {
    page_answer = entry.menu_name;
  } else {
    page_answer.clear();
  }
  return page_answer.c_str();
}

}  // extern "C"
