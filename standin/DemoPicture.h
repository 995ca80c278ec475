#pragma once
// Small pictures for the demo album, drawn by code so the demo needs no image files.
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct Rgb {
    uint8_t R = 0, G = 0, B = 0;
};

// A PNG file (8-bit RGB, no interlace) of width x height pixels given row by row from the top.
// Stored without compression: the pictures are small and the encoder stays a few lines.
std::string EncodePng(int width, int height, const std::vector<Rgb>& pixels);

// Photo `number`'s picture: a little landscape whose colours and sun position follow the number,
// so neighbouring photos look clearly different.
std::vector<Rgb> DemoPicturePixels(int number, int width, int height);

} // namespace standin
