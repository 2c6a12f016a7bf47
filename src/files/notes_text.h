// The text of notes files: read as UTF-8 when the bytes are valid UTF-8,
// else as Windows-1252; written as Windows-1252 unless some character has no
// form there (then UTF-8, never "?").
#pragma once

#include <optional>
#include <string>

namespace nubo {

// Text of a notes file as the program holds it: a byte-order mark dropped,
// every line ended by CR LF. nullopt for a text over 16 MB.
std::optional<std::string> notesFromFile(const std::string& bytes);
// Bytes of a notes file; a line end added only when a text lacks one.
std::string notesToFile(const std::string& text);

}  // namespace nubo
