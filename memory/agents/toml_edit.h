#pragma once

#include "memory/error.h"

#include <toml++/toml.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A small editor for the few keys written into codex's config.toml: it finds where each table
// header and key-value of the text stands, so that an edit replaces or removes exactly those
// lines and every other byte of the user's file stays as it was. Reading values is toml++'s job.
namespace quorvane::agent_config::toml_edit {

// Key names from the root, unquoted.
using KeyPath = std::vector<std::string>;

struct Statement {
    enum class Kind : std::uint8_t { table, array_table, key_value };
    Kind kind = Kind::key_value;
    KeyPath path;                // from the root: a header's own path, or the section's path and the key
    bool in_root = false;        // a key-value before the first header
    std::size_t begin = 0;       // start of its first line
    std::size_t end = 0;         // past the line feed of its last line, or the end of the text
    std::size_t value_begin = 0; // key-value: its value's bytes
    std::size_t value_end = 0;
};

// The document, or config "not valid TOML: {}" with the reader's description and position.
MemoryResult<toml::table> parse(std::string_view text);

// The headers and key-values of TOML text that toml++ accepted, in document order; config error
// for a construct the scanner cannot follow.
MemoryResult<std::vector<Statement>> scan(std::string_view text);

// What a removal does with the blank lines around what it takes out.
enum class Spacing : std::uint8_t {
    // Every other byte stays: the place is filled again at once.
    keep,
    // The separation an insertion adds goes too: a header section takes the blank line above it
    // along; a key-value standing alone between blank lines (or the text's ends) takes one of
    // them; and what ends the text without a line ending takes the line ending before it.
    tidy,
};

// The text without any definition of the item at `path`: its header sections (sub-tables
// included), its dotted keys and its key-values. `anchor`, an offset into the old text, is moved
// to the same place in the new one.
std::string remove_item(std::string_view text, const std::vector<Statement>& statements, const KeyPath& path,
    std::size_t* anchor = nullptr, Spacing spacing = Spacing::keep);

// Inserts whole lines, each ended by `eol`, at `offset`, a line start or the end of the text. At
// the end of a text whose last line has no line ending, that line gets one and the inserted
// lines end without one, as the file did.
std::string insert_lines(std::string_view text, std::size_t offset, std::string_view lines, std::string_view eol);

// The line ending new lines at `offset` get: the one of the line before, else the text's first,
// else a line feed. A CRLF file stays CRLF.
std::string_view line_ending_at(std::string_view text, std::size_t offset);

// Where the text's trailing blank lines begin (its end when it has none).
std::size_t end_of_content(std::string_view text);

// A TOML basic string.
std::string quote(std::string_view text);
// ["a", "b"]: basic strings with one blank after each comma.
std::string string_array(const std::vector<std::string>& items);

bool starts_with(const KeyPath& path, const KeyPath& prefix);

// The item at the root's key path, or none.
const toml::node* find(const toml::table& root, const KeyPath& path);

} // namespace quorvane::agent_config::toml_edit
