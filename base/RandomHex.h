#pragma once
// Unguessable values: nonces, secret paths.
#include <cstddef>
#include <optional>
#include <string>

namespace base {

// Lower-case hex digits of that many bytes from the system's cryptographic random source;
// nothing when it has none to give.
std::optional<std::string> RandomHex(size_t bytes);

} // namespace base
