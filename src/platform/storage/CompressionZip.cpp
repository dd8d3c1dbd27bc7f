// Zip archives, built and read in memory through minizip's file hooks, so that
// a saved archive goes through WriteFileAtomically like every other file.

#include <fmt/format.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstring>
#include <set>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/Compression.h"

namespace platform {
namespace {

// Stands in for an open file in minizip's hooks. With `target` set it is a growing output,
// otherwise a read-only view of bytes that someone else owns.
struct MemoryStream {
    std::string* target = nullptr;  ///< set when writing
    std::string_view source;        ///< read from when not writing
    std::size_t position = 0;
    bool failed = false;

    std::size_t Size() const { return target != nullptr ? target->size() : source.size(); }
    const char* Data() const { return target != nullptr ? target->data() : source.data(); }
};

// The "file" is the MemoryStream that Hooks stored as the opaque pointer, so name and mode are
// ignored and the same pointer comes back as the stream in the other hooks.
voidpf OpenStream(voidpf opaque, const void*, int) {
    return opaque;
}

uLong ReadStream(voidpf, voidpf stream, void* buffer, uLong size) {
    auto& memory = *static_cast<MemoryStream*>(stream);
    // Reads stop at the end: at position 90 of 100 bytes, a request for 20 gets 10. The inner min
    // keeps a position past the end from wrapping the subtraction, and the count is then 0.
    const std::size_t count = std::min<std::size_t>(size, memory.Size() - std::min(memory.position, memory.Size()));
    std::memcpy(buffer, memory.Data() + memory.position, count);
    memory.position += count;
    return static_cast<uLong>(count);
}

// The writer seeks back to fill in each entry's sizes, so writes may overwrite.
uLong WriteStream(voidpf, voidpf stream, const void* buffer, uLong size) {
    auto& memory = *static_cast<MemoryStream*>(stream);
    if (memory.target == nullptr) {
        memory.failed = true;
        return 0;
    }
    // Grows only when the write passes the end. Four bytes written at position 30 of 100 replace
    // bytes 30 to 33 and leave the size alone.
    if (memory.target->size() < memory.position + size) memory.target->resize(memory.position + size);
    std::memcpy(memory.target->data() + memory.position, buffer, size);
    memory.position += size;
    return size;
}

ZPOS64_T TellStream(voidpf, voidpf stream) {
    return static_cast<MemoryStream*>(stream)->position;
}

long SeekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto& memory = *static_cast<MemoryStream*>(stream);
    const std::size_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? memory.position : memory.Size();
    // A reader may seek up to the end but not past it: from position 60 of 100 an offset of 40 is
    // accepted and 41 refused. A writer may go further, and the next write fills the gap with
    // zeros.
    if (offset > memory.Size() - std::min(base, memory.Size()) && memory.target == nullptr) return -1;
    memory.position = base + offset;
    return 0;
}

int CloseStream(voidpf, voidpf) {
    return 0;
}

int StreamError(voidpf, voidpf stream) {
    return static_cast<MemoryStream*>(stream)->failed ? 1 : 0;
}

// The table holds the address of `memory`, which must therefore stay in place and outlive the
// archive handle opened with it. The order of the hooks is that of the fields in minizip's struct.
zlib_filefunc64_def Hooks(MemoryStream& memory) {
    return {OpenStream, ReadStream, WriteStream, TellStream, SeekStream, CloseStream, StreamError, &memory};
}

// Names reach minizip as C strings, so a zero byte would cut one short, and two different names
// could end up the same. The set's views point into `entries`, which outlives it.
bool CheckNames(const std::vector<ZipEntry>& entries, std::string& error) {
    std::set<std::string_view> seen;
    for (const auto& entry : entries) {
        if (entry.name.empty() || entry.name.find('\0') != std::string::npos) {
            error = "A zip entry needs a name without zero bytes";
            return false;
        }
        if (!seen.insert(entry.name).second) {
            error = fmt::format("The zip entry name \"{}\" is used twice", entry.name);
            return false;
        }
    }
    return true;
}

bool AddEntry(zipFile zip, const ZipEntry& entry) {
    zip_fileinfo info{};
    info.tmz_date.tm_year = 1980;  // a fixed date keeps archives of the same entries identical
    // A day of 0 would not be a valid date. The month stays 0, which counts as January.
    info.tmz_date.tm_mday = 1;
    // Classic zip headers hold sizes in 32 bits, with 0xffffffff reserved to mean that the size is
    // elsewhere. An entry of that size or more needs the zip64 form, and minizip must know before
    // the first byte.
    const int zip64 = entry.bytes.size() >= 0xffffffffu ? 1 : 0;
    if (zipOpenNewFileInZip64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, zip64) !=
        ZIP_OK)
        return false;
    std::string_view rest = entry.bytes;
    bool ok = true;
    while (ok && !rest.empty()) {
        // minizip takes an unsigned count, so large contents go in pieces of at most 1 GiB; 2.5
        // GiB takes three calls.
        const auto count = static_cast<unsigned>(std::min<std::size_t>(rest.size(), 1u << 30));
        ok = zipWriteInFileInZip(zip, rest.data(), count) == ZIP_OK;
        rest.remove_prefix(count);
    }
    // The close stands first so that it also runs after a failed write and the entry does not stay
    // open.
    return zipCloseFileInZip(zip) == ZIP_OK && ok;
}

// Owns an archive opened for reading.
class Reader {
public:
    explicit Reader(std::string_view archive) : memory_{nullptr, archive} {
        zlib_filefunc64_def hooks = Hooks(memory_);
        // minizip copies the hook table, so the local one may go, but the copy still points at
        // `memory_`. A null handle means that the bytes were not recognised as an archive.
        zip_ = unzOpen2_64(nullptr, &hooks);
    }
    ~Reader() {
        if (zip_ != nullptr) unzClose(zip_);
    }
    // A copy would close the same handle twice, and its hooks would point into the other object.
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    unzFile Get() const { return zip_; }

private:
    // Only views the archive, so the caller's bytes must outlive the Reader.
    MemoryStream memory_;
    unzFile zip_ = nullptr;
};

// Asks twice: the first call tells the length of the name, the second fills a string of that
// length. The size is the archive's own claim.
bool CurrentEntry(unzFile zip, ZipEntryInfo& entry) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    std::string name(info.size_filename, '\0');
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    entry = {std::move(name), info.uncompressed_size};
    return true;
}

// Collects what really comes out, whatever size the archive claims. It stops once `maxSize` is
// passed, so `bytes` holds at most one 64 KiB buffer more than allowed before it is cleared.
bool ReadCurrent(unzFile zip, std::size_t maxSize, std::string& bytes, std::string& error) {
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        error = "The zip entry cannot be opened: the archive is damaged or uses an unknown method";
        return false;
    }
    bytes.clear();
    char buffer[64 * 1024];
    int count = 0;
    while ((count = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0 && bytes.size() <= maxSize)
        bytes.append(buffer, static_cast<std::size_t>(count));
    // minizip reports a wrong checksum on closing, and only when the entry was read to its end.
    const int closed = unzCloseCurrentFile(zip);
    // The size is tested first because an oversized entry is left half read, and the other two
    // results say nothing about that.
    if (bytes.size() > maxSize)
        error = fmt::format("The zip entry expands to more than {} bytes", maxSize);
    else if (count < 0 || closed != UNZ_OK)
        error = closed == UNZ_CRCERROR ? "The zip entry fails its checksum" : "The zip entry is damaged";
    else
        return true;
    bytes.clear();
    return false;
}

}  // namespace

// Builds into a local string, so `archive` changes only on success.
bool MakeZip(const std::vector<ZipEntry>& entries, std::string& archive, std::string& error) {
    if (!CheckNames(entries, error)) return false;
    std::string built;
    MemoryStream memory{&built};
    zlib_filefunc64_def hooks = Hooks(memory);
    zipFile zip = zipOpen2_64(nullptr, APPEND_STATUS_CREATE, nullptr, &hooks);
    bool ok = zip != nullptr;
    for (std::size_t i = 0; ok && i < entries.size(); ++i) ok = AddEntry(zip, entries[i]);
    // zipClose writes the central directory, without which the archive cannot be read. It also
    // runs after a failed entry, to release the handle.
    if (zip != nullptr && zipClose(zip, nullptr) != ZIP_OK) ok = false;
    if (!ok || memory.failed) {
        error = "Cannot build the zip archive";
        return false;
    }
    archive = std::move(built);
    return true;
}

bool WriteZipFile(const std::filesystem::path& path, const std::vector<ZipEntry>& entries, std::string& error) {
    std::string archive;
    return MakeZip(entries, archive, error) && WriteFileAtomically(path, archive, error);
}

bool ListZip(std::string_view archive, std::vector<ZipEntryInfo>& entries, std::string& error) {
    const Reader reader(archive);
    entries.clear();
    int status = reader.Get() != nullptr ? unzGoToFirstFile(reader.Get()) : UNZ_BADZIPFILE;
    while (status == UNZ_OK) {
        ZipEntryInfo entry;
        // Leaves `status` at UNZ_OK, which is not the end-of-list value, so the list is discarded
        // as damaged below.
        if (!CurrentEntry(reader.Get(), entry)) break;
        entries.push_back(std::move(entry));
        status = unzGoToNextFile(reader.Get());
    }
    if (status == UNZ_END_OF_LIST_OF_FILE) return true;
    entries.clear();
    error = "The zip archive is damaged";
    return false;
}

bool ExtractZipEntry(std::string_view archive, std::string_view name, std::size_t maxSize, std::string& bytes, std::string& error) {
    const Reader reader(archive);
    if (reader.Get() == nullptr) {
        error = "The zip archive is damaged";
        return false;
    }
    const std::string wanted(name);
    ZipEntryInfo entry;
    // The lookup takes a C string, so a name with a zero byte would match a shorter entry; it is
    // refused first. The 1 asks for a case-sensitive match.
    if (wanted.find('\0') != std::string::npos || unzLocateFile(reader.Get(), wanted.c_str(), 1) != UNZ_OK ||
        !CurrentEntry(reader.Get(), entry)) {
        error = fmt::format("The zip archive has no entry \"{}\"", name);
        return false;
    }
    // Refuses early on the claimed size, before anything is expanded. The claim may be too low, so
    // ReadCurrent applies the limit again to the real bytes.
    if (entry.size > maxSize) {
        error = fmt::format("The zip entry \"{}\" is {} bytes, more than the {} allowed", name, entry.size, maxSize);
        return false;
    }
    if (!ReadCurrent(reader.Get(), maxSize, bytes, error)) {
        error = fmt::format("{} (\"{}\")", error, name);
        return false;
    }
    return true;
}

}  // namespace platform
