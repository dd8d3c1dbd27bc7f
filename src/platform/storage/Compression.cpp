/*
 * Compresses and expands whole strings with zlib and converts bytes to and from base64 with
 * libsodium. The zlib and gzip functions share one loop for each direction and differ only in the
 * window value they pass, which selects the framing. Both loops refill the input through Feed and
 * grow the output a chunk at a time. Failed decompression leaves the output empty, whereas failed
 * base64 decoding leaves it as it was.
 */
#include "platform/storage/Compression.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <limits>

#include "platform/storage/SodiumPrivate.h"

namespace platform {
namespace {

constexpr int ZLIB_WINDOW = 15;
constexpr int GZIP_WINDOW = 15 + 16;  // zlib's way of asking for gzip framing
constexpr std::size_t CHUNK = 64 * 1024;
// zlib counts input in uInt, which can be narrower than size_t, so longer input is handed over in
// several parts.
constexpr std::size_t MAX_FEED = std::numeric_limits<uInt>::max();
constexpr int VARIANT = sodium_base64_VARIANT_ORIGINAL;  // padded, with '+' and '/'

// Gives zlib the next part once it has used up the last one; doing so earlier would drop unread
// bytes. The const_cast is there for zlib's non-const pointer type, as zlib does not write to its
// input.
void Feed(z_stream& stream, std::string_view& input) {
    if (stream.avail_in != 0 || input.empty()) return;
    const std::size_t count = std::min(input.size(), MAX_FEED);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(count);
    input.remove_prefix(count);
}

std::string Compress(std::string_view input, int window) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, window, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
    std::string output;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        Feed(stream, input);
        const std::size_t used = output.size();
        output.resize(used + CHUNK);
        // Set again each round because the resize may have moved the string's memory.
        stream.next_out = reinterpret_cast<Bytef*>(output.data() + used);
        stream.avail_out = static_cast<uInt>(CHUNK);
        // An empty `input` means that the last part has been handed over, though zlib may still be
        // reading it. From then on each call passes Z_FINISH until the end of the stream is
        // written.
        status = deflate(&stream, input.empty() ? Z_FINISH : Z_NO_FLUSH);
        // Cuts off the unused room: if 300 bytes of the 65536 were filled, avail_out is 65236 and
        // the string grows by 300.
        output.resize(output.size() - stream.avail_out);
    }
    deflateEnd(&stream);
    return output;
}

// Runs until the stream ends or `status` becomes an error. With a `maxSize` of 100000 the first
// round offers 65536 bytes and, if they are filled, the second offers 34465, so byte 100001 can
// appear and be refused. `used` never exceeds `maxSize` at the top of a round, which keeps the
// subtraction from wrapping.
bool Decompress(std::string_view input, int window, std::size_t maxSize, std::string& output, std::string& error) {
    z_stream stream{};
    if (inflateInit2(&stream, window) != Z_OK) {
        error = "Cannot start decompression: out of memory";
        return false;
    }
    output.clear();
    int status = Z_OK;
    while (status == Z_OK) {
        Feed(stream, input);
        const std::size_t used = output.size();
        // Room for one byte more than allowed is what reveals an oversized stream.
        const std::size_t room = maxSize - used < CHUNK ? maxSize - used + 1 : CHUNK;
        output.resize(used + room);
        stream.next_out = reinterpret_cast<Bytef*>(output.data() + used);
        stream.avail_out = static_cast<uInt>(room);
        status = inflate(&stream, Z_NO_FLUSH);
        output.resize(output.size() - stream.avail_out);
        if (output.size() > maxSize) {
            status = Z_MEM_ERROR;
            error = fmt::format("The compressed data expands to more than {} bytes", maxSize);
        } else if (status == Z_BUF_ERROR && stream.avail_in == 0 && input.empty()) {
            error = "The compressed data is cut short";
        } else if (status == Z_BUF_ERROR) {
            status = Z_OK;  // no progress this round only because output was full
        } else if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
            error = fmt::format("The compressed data is damaged: {}", stream.msg != nullptr ? stream.msg : "bad stream");
        }
    }
    // Left-over bytes may sit in zlib's current part or in the part not yet fed, so both are
    // checked. A second gzip member after the first is refused this way too.
    const bool trailing = status == Z_STREAM_END && (stream.avail_in != 0 || !input.empty());
    inflateEnd(&stream);
    if (trailing) error = "The compressed data has bytes after its end";
    if (status != Z_STREAM_END || trailing) {
        output.clear();
        return false;
    }
    return true;
}

}  // namespace

std::string Deflate(std::string_view bytes) {
    return Compress(bytes, ZLIB_WINDOW);
}

bool Inflate(std::string_view compressed, std::size_t maxSize, std::string& bytes, std::string& error) {
    return Decompress(compressed, ZLIB_WINDOW, maxSize, bytes, error);
}

std::string Gzip(std::string_view bytes) {
    return Compress(bytes, GZIP_WINDOW);
}

bool Gunzip(std::string_view compressed, std::size_t maxSize, std::string& bytes, std::string& error) {
    return Decompress(compressed, GZIP_WINDOW, maxSize, bytes, error);
}

std::string Base64Encode(std::string_view bytes) {
    detail::StartSodium();
    // The length macro counts a terminating zero: 5 bytes need 8 characters, so 9 are reserved and
    // the last is dropped below.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), VARIANT), '\0');
    sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), VARIANT);
    text.pop_back();  // the terminating zero
    return text;
}

bool Base64Decode(std::string_view text, std::string& bytes) {
    detail::StartSodium();
    // Rounded up so that text of any length has room: 8 characters reserve 9 bytes and decode to
    // at most 6. The real size comes back in `size`.
    std::string decoded(text.size() / 4 * 3 + 3, '\0');
    std::size_t size = 0;
    const char* end = nullptr;
    const int status = sodium_base642bin(reinterpret_cast<unsigned char*>(decoded.data()), decoded.size(), text.data(), text.size(),
                                         nullptr, &size, &end, VARIANT);
    // Given an end pointer the decoder stops quietly at the first bad character, so
    // the whole text must have been read.
    if (status != 0 || end != text.data() + text.size()) return false;
    decoded.resize(size);
    bytes = std::move(decoded);
    return true;
}

}  // namespace platform
