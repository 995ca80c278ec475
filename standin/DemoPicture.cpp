#include "standin/DemoPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace standin {

namespace {

uint32_t Crc32(const std::string& bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const std::string& bytes)
{
    uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutBigEndian(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::string typed = type + data;
    out += typed;
    PutBigEndian(out, Crc32(typed));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string StoredZlib(const std::string& raw)
{
    std::string out = "\x78\x01";
    size_t offset = 0;
    do {
        const size_t length = std::min<size_t>(raw.size() - offset, 65535);
        const bool last = offset + length == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(length & 0xFF);
        out += static_cast<char>(length >> 8);
        out += static_cast<char>(~length & 0xFF);
        out += static_cast<char>((~length >> 8) & 0xFF);
        out.append(raw, offset, length);
        offset += length;
    } while (offset < raw.size());
    PutBigEndian(out, Adler32(raw));
    return out;
}

uint8_t Channel(double value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0, 1.0) * 255.0 + 0.5);
}

// Hue in turns (0..1), saturation and value 0..1.
Rgb FromHsv(double hue, double saturation, double value)
{
    const double h = (hue - std::floor(hue)) * 6.0;
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = value * (1 - saturation), q = value * (1 - saturation * f), t = value * (1 - saturation * (1 - f));
    const double rgb[6][3] = {{value, t, p}, {q, value, p}, {p, value, t}, {p, q, value}, {t, p, value}, {value, p, q}};
    return {Channel(rgb[sector][0]), Channel(rgb[sector][1]), Channel(rgb[sector][2])};
}

} // namespace

std::string EncodePng(int width, int height, const std::vector<Rgb>& pixels)
{
    if (width < 1 || height < 1 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::invalid_argument("a picture needs width x height pixels");
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace

    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw += '\0'; // filter type of the row: none
        for (int x = 0; x < width; ++x) {
            const Rgb& pixel = pixels[static_cast<size_t>(y) * width + x];
            raw += static_cast<char>(pixel.R);
            raw += static_cast<char>(pixel.G);
            raw += static_cast<char>(pixel.B);
        }
    }

    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", "");
    return png;
}

std::vector<Rgb> DemoPicturePixels(int number, int width, int height)
{
    // Golden-angle steps spread the hues of consecutive photos around the colour wheel.
    const double hue = std::fmod(number * 0.381966, 1.0);
    const double horizon = height * (0.55 + 0.15 * std::fmod(number * 0.618034, 1.0));
    const double sunX = width * (0.2 + 0.6 * std::fmod(number * 0.754877, 1.0));
    const double sunY = horizon * 0.45;
    const double sunRadius = std::max(2.0, std::min(width, height) * 0.12);

    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = x - sunX, dy = y - sunY;
            // A gentle hill line, different for every photo.
            const double hill = horizon - height * 0.06 * std::sin(x * 6.2832 / width * 1.5 + number);
            if (dx * dx + dy * dy <= sunRadius * sunRadius)
                pixels.push_back(FromHsv(hue + 0.12, 0.35, 1.0));
            else if (y < hill)
                pixels.push_back(FromHsv(hue, 0.25 + 0.5 * y / hill, 0.95 - 0.2 * y / hill));
            else
                pixels.push_back(FromHsv(hue + 0.45, 0.6, 0.55 - 0.3 * (y - hill) / height));
        }
    }
    return pixels;
}

} // namespace standin
