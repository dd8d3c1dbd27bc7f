#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Compression and text encodings for saves, uploads and downloads.
///
/// Every decoder is strict and bounded: input that is truncated, has bytes
/// after its end, or fails its checksum is refused, and output beyond
/// `maxSize` bytes is refused rather than produced, so a small hostile input
/// cannot fill memory.

/// zlib-format (RFC 1950) compression at the default level.
std::string Deflate(std::string_view bytes);
bool Inflate(std::string_view compressed, std::size_t maxSize, std::string& bytes, std::string& error);

/// gzip-format (RFC 1952) compression, as web servers send it.
std::string Gzip(std::string_view bytes);
bool Gunzip(std::string_view compressed, std::size_t maxSize, std::string& bytes, std::string& error);

/// Standard padded base64 (RFC 4648 section 4, '+' and '/').
std::string Base64Encode(std::string_view bytes);
/// False on any character outside the alphabet, wrong padding or whitespace.
bool Base64Decode(std::string_view text, std::string& bytes);

struct ZipEntry {
    std::string name;   ///< path inside the archive, '/' between folders
    std::string bytes;  ///< contents
};

struct ZipEntryInfo {
    std::string name;
    std::uint64_t size = 0;  ///< bytes, as the archive claims before extraction
};

/// Builds a zip archive in memory, each entry deflated. Names must be unique
/// and not empty.
bool MakeZip(const std::vector<ZipEntry>& entries, std::string& archive, std::string& error);
/// MakeZip, then WriteFileAtomically.
bool WriteZipFile(const std::filesystem::path& path, const std::vector<ZipEntry>& entries, std::string& error);

/// The entries of an archive, in archive order.
bool ListZip(std::string_view archive, std::vector<ZipEntryInfo>& entries, std::string& error);
/// One entry's contents, checked against its checksum.
bool ExtractZipEntry(std::string_view archive, std::string_view name, std::size_t maxSize, std::string& bytes, std::string& error);

}  // namespace platform
