// URIs in log lines.
#pragma once

#include <string>
#include <string_view>

namespace cimrt {

/// The text of a URI for the log: the password of "scheme://user:password@host/..." is replaced by
/// three stars. Where the password holds a character that ends it for a strict reader ("/", "?",
/// "#"), everything up to the last "@" counts as it. Any other text comes back as it is.
std::string tvxWithoutPassword(std::string_view uri);

}  // namespace cimrt
