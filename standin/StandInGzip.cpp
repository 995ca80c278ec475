#include "standin/StandInGzip.h"

#include <zlib.h>

#include <memory>
#include <stdexcept>

namespace standin {

namespace {

// ID1 ID2, deflate, no flags, no time, no extra flags, unknown system.
constexpr char GzipHeader[] = {'\x1f', '\x8b', 8, 0, 0, 0, 0, 0, 0, '\xff'};

// Raw deflate blocks of bytes from a fresh stream. With Z_FULL_FLUSH they refer to nothing
// before them, end on a byte boundary and none is marked last, so copies can follow each other;
// Z_FINISH ends the stream.
std::string Deflate(std::string_view bytes, int flush)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib cannot start compressing");
    const std::unique_ptr<z_stream, decltype(&deflateEnd)> end(&stream, &deflateEnd);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string packed;
    char buffer[16384];
    int result = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        result = deflate(&stream, flush);
        if (result == Z_STREAM_ERROR)
            throw std::runtime_error("zlib cannot compress");
        packed.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    return packed;
}

void AppendLittleEndian32(std::string& to, uint64_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        to += static_cast<char>((value >> shift) & 0xff);
}

// Header, the deflate stream, then the CRC-32 and the size modulo 2^32 of what it unpacks to.
std::string GzipMember(const std::string& deflated, uLong crc, uint64_t size)
{
    std::string member(GzipHeader, sizeof GzipHeader);
    member += deflated;
    AppendLittleEndian32(member, crc);
    AppendLittleEndian32(member, size);
    return member;
}

} // namespace

std::string GzipOfBlanks(uint64_t count)
{
    constexpr uint64_t Chunk = 1 << 20;
    const std::string blanks(Chunk, ' ');
    const std::string block = Deflate(blanks, Z_FULL_FLUSH);
    const uLong blockCrc = crc32(0, reinterpret_cast<const Bytef*>(blanks.data()), static_cast<uInt>(Chunk));

    std::string deflated;
    deflated.reserve((count / Chunk + 1) * block.size() + 16);
    uLong crc = crc32(0, nullptr, 0);
    for (uint64_t whole = count / Chunk; whole > 0; --whole) {
        deflated += block;
        crc = crc32_combine(crc, blockCrc, static_cast<z_off_t>(Chunk));
    }
    const std::string_view rest(blanks.data(), count % Chunk);
    deflated += Deflate(rest, Z_FULL_FLUSH);
    crc = crc32_combine(crc, crc32(0, reinterpret_cast<const Bytef*>(rest.data()), static_cast<uInt>(rest.size())),
                        static_cast<z_off_t>(rest.size()));
    deflated += Deflate("", Z_FINISH);
    return GzipMember(deflated, crc, count);
}

} // namespace standin
