#pragma once
// The gzip content coding of the stand-in's replies, and the hostile kind a test can ask for.
#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

// Whether an Accept-Encoding header's value accepts gzip ("gzip" or "x-gzip" without q=0).
bool AcceptsGzip(std::string_view acceptEncoding);

// The bytes as a gzip member.
std::string Gzip(std::string_view bytes);

// A gzip member that unpacks to count blanks, about a thousandth of that in size. Built from one
// compressed block repeated, so even gigabytes take only moments.
std::string GzipOfBlanks(uint64_t count);

} // namespace standin
