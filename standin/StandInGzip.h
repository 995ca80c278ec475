#pragma once
// The hostile gzip body a test can ask the stand-in for.
#include <cstdint>
#include <string>

namespace standin {

// A gzip member that unpacks to count blanks, about a thousandth of that in size. Built from one
// compressed block repeated, so even gigabytes take only moments.
std::string GzipOfBlanks(uint64_t count);

} // namespace standin
