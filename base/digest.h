#pragma once
// SHA-256 of bytes in memory and of files. A file is streamed through the digest in large
// chunks, never held whole: program files of sanitizer builds run to a hundred megabytes, and
// their checks run at every start.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace base {

using Sha256Digest = std::array<std::uint8_t, 32>;

// OpenSSL failing to hash (it only does when memory runs out) throws, as running out of memory
// does anywhere else.
Sha256Digest sha256(std::string_view bytes);

// Sees each chunk of a file, in order, as it is hashed; returning false abandons the file.
using ChunkSink = std::function<bool(std::string_view chunk)>;

// The digest of the file's bytes as they are now. None when it cannot be opened or read to its
// end, when it is a directory, or when `sink` abandons it.
std::optional<Sha256Digest> sha256OfFile(const std::string& path, const ChunkSink& sink = {});

}  // namespace base
