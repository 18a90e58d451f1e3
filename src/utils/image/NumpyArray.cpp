/*
 * Reads and writes NumPy's NPY format and NPZ archives of NPY members. Reading parses the fixed
 * preamble and the dict-literal header text into an NpyHeader, checks the stated sizes against the
 * bytes really present, and copies the data into a zero-filled NumpyArray. NPZ members are found
 * by walking ZIP local headers from the start of the file; stored members are read in place,
 * deflated ones inflated with zlib first. Writing always produces little-endian doubles in C
 * order, NPZ members are stored uncompressed, and mode "a" rewrites an existing file's header or
 * central directory to add to it.
 */
#include "utils/image/NumpyArray.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace {

// NumPy itself refuses headers longer than 10000 bytes by default; this is
// generous and still keeps a hostile length from sizing an allocation.
const uint64_t kMaxHeaderText = 1u << 20;
// Deflate cannot expand its input by more than about 1032 to 1.
const uint64_t kMaxDeflateRatio = 1032;
// The first output buffer of an inflated member; it doubles as it fills.
const size_t kFirstInflateChunk = 64 * 1024;

// The six bytes every NPY file and member begins with.
const char kMagic[6] = {'\x93', 'N', 'U', 'M', 'P', 'Y'};

// Closes the file on every path.
struct File {
    // Null when the open failed; close sets it back to null so the destructor does not close
    // twice.
    FILE* fp = nullptr;
    File(const std::string& name, const char* mode) : fp(std::fopen(name.c_str(), mode)) { }
    ~File()
    {
        if (fp)
            std::fclose(fp);
    }
    // Closes now and reports whether everything written reached the file.
    bool close()
    {
        const int r = std::fclose(fp);
        fp = nullptr;
        return r == 0;
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
};

// Refuses a product above UINT64_MAX; out may be the same variable as a, as in elementCount, and
// is left untouched on failure.
bool multiply(uint64_t a, uint64_t b, uint64_t& out)
{
    if (a != 0 && b > UINT64_MAX / a)
        return false;
    out = a * b;
    return true;
}

// An empty shape gives 1 and any zero dimension gives 0.
bool elementCount(const std::vector<uint64_t>& shape, uint64_t& count)
{
    count = 1;
    for (uint64_t d : shape)
        if (!multiply(count, d, count))
            return false;
    return true;
}

// Bytes from the file's position to its end.
uint64_t bytesLeft(FILE* fp)
{
    // Measures by seeking to the end and then restores the position; 0 when the position cannot be
    // read or nothing is left.
    const long pos = std::ftell(fp);
    if (pos < 0 || std::fseek(fp, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(fp);
    std::fseek(fp, pos, SEEK_SET);
    return end > pos ? uint64_t(end - pos) : 0;
}

uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint64_t le64(const unsigned char* p) { return uint64_t(le32(p)) | (uint64_t(le32(p + 4)) << 32); }

void put16(std::vector<char>& out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}
void put32(std::vector<char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// ---------------------------------------------------------------------------
// The header text is a Python dict literal such as
// {'descr': '<f8', 'fortran_order': False, 'shape': (640, 480), }

size_t findKey(const std::string& text, const std::string& key)
{
    // Accepts single or double quotes and returns the index past the key, its closing quote and
    // any spaces or colons; in "'descr': '<f8'" that is 9, the quote opening the value. The first
    // occurrence of the quoted key anywhere in the text is the one used.
    size_t at = text.find("'" + key + "'");
    if (at == std::string::npos)
        at = text.find("\"" + key + "\"");
    if (at == std::string::npos)
        throw std::runtime_error("parse_npy_header: failed to find header keyword: '" + key + "'");
    at += key.size() + 2;
    while (at < text.size() && (text[at] == ' ' || text[at] == ':'))
        ++at;
    return at;
}

// An optional byte-order character, one type letter, then a decimal size: "<f8" gives 8, "|u1"
// gives 1, and "<U10" gives 40 because U counts 4 bytes per character; no digits, a size of 0 or
// an overflowing size throw.
uint64_t wordSizeOf(const std::string& descr)
{
    size_t i = 0;
    if (i < descr.size() && std::strchr("<>|=", descr[i]))
        ++i;
    if (i >= descr.size() || !std::isalpha(static_cast<unsigned char>(descr[i])))
        throw std::runtime_error("parse_npy_header: unsupported element type '" + descr + "'");
    const char kind = descr[i++];
    uint64_t size = 0;
    size_t digits = 0;
    for (; i < descr.size() && std::isdigit(static_cast<unsigned char>(descr[i])); ++i, ++digits) {
        if (!multiply(size, 10, size) || size > UINT64_MAX - uint64_t(descr[i] - '0'))
            throw std::runtime_error("parse_npy_header: unsupported element type '" + descr + "'");
        size += uint64_t(descr[i] - '0');
    }
    if (digits == 0 || size == 0 || (kind == 'U' && !multiply(size, 4, size)))
        throw std::runtime_error("parse_npy_header: unsupported element type '" + descr + "'");
    return size;
}

void parseHeaderText(const std::string& text, NpyHeader& header)
{
    // Element type.
    size_t at = findKey(text, "descr");
    // Only a quoted type string is accepted; a list, as structured types are written, is refused.
    if (at >= text.size() || (text[at] != '\'' && text[at] != '"'))
        throw std::runtime_error("parse_npy_header: unsupported element type (not a simple type)");
    const char quote = text[at];
    const size_t end = text.find(quote, at + 1);
    if (end == std::string::npos)
        throw std::runtime_error("parse_npy_header: unterminated 'descr'");
    header.descr = text.substr(at + 1, end - at - 1);
    header.wordSize = wordSizeOf(header.descr);

    // Storage order.
    at = findKey(text, "fortran_order");
    // compare clamps its length at the end of the text, so a truncated value fails the match
    // instead of reading past the string.
    if (text.compare(at, 4, "True") == 0)
        header.fortranOrder = true;
    else if (text.compare(at, 5, "False") == 0)
        header.fortranOrder = false;
    else
        throw std::runtime_error("parse_npy_header: bad value of 'fortran_order'");

    // Shape: decimal numbers between the brackets.
    at = findKey(text, "shape");
    if (at >= text.size() || text[at] != '(')
        throw std::runtime_error("parse_npy_header: failed to find header keyword: '(' or ')'");
    const size_t close = text.find(')', at);
    if (close == std::string::npos)
        throw std::runtime_error("parse_npy_header: failed to find header keyword: '(' or ')'");
    header.shape.clear();
    // Spaces and commas are skipped and every run of digits is one dimension: "(640, 480)" gives
    // {640, 480}, "(5,)" gives {5} and "()" an empty shape.
    size_t i = at + 1;
    while (i < close) {
        const char c = text[i];
        if (c == ' ' || c == ',') {
            ++i;
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c)))
            throw std::runtime_error("parse_npy_header: bad shape");
        uint64_t value = 0;
        for (; i < close && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
            if (!multiply(value, 10, value) || value > UINT64_MAX - uint64_t(text[i] - '0'))
                throw std::runtime_error("parse_npy_header: shape out of range");
            value += uint64_t(text[i] - '0');
        }
        if (i < close && text[i] == 'L') // written by Python 2
            ++i;
        header.shape.push_back(value);
    }
}

// Reads the preamble from 8 (or 12) bytes; returns where the header text
// starts and how long it is.
void parsePreamble(
    const unsigned char* p, size_t available, uint64_t& textStart, uint64_t& textLength)
{
    // Version 1 keeps a 2-byte length at offset 8 and its text at 10; versions 2 and 3 keep a
    // 4-byte length and text at 12.
    if (available < 10 || std::memcmp(p, kMagic, 6) != 0)
        throw std::runtime_error("parse_npy_header: not an NPY file");
    const int major = p[6];
    if (major == 1) {
        textStart = 10;
        textLength = le16(p + 8);
    } else if (major == 2 || major == 3) {
        if (available < 12)
            throw std::runtime_error("parse_npy_header: failed fread");
        textStart = 12;
        textLength = le32(p + 8);
    } else {
        throw std::runtime_error(
            "parse_npy_header: unsupported format version " + std::to_string(major));
    }
    if (textLength > kMaxHeaderText)
        throw std::runtime_error("parse_npy_header: header too long");
}

void checkedWrite(FILE* fp, const void* data, size_t size, const std::string& what)
{
    // A zero size writes nothing, so an empty array needs no data pointer.
    if (size && std::fwrite(data, 1, size, fp) != size)
        throw std::runtime_error(what);
}

} // namespace

// ---------------------------------------------------------------------------

NumpyArray::NumpyArray(
    const std::vector<uint64_t>& dims, uint64_t elementSize, bool fortran, const std::string& type)
    : shape(dims), wordSize(elementSize), fortranOrder(fortran), descr(type)
{
    // Sizes the zero-filled buffer from the shape; a product that overflows, or more than SIZE_MAX
    // / 2 bytes, throws before anything is allocated.
    uint64_t bytes = 0;
    if (!elementCount(shape, count) || !multiply(count, wordSize, bytes) || bytes > SIZE_MAX / 2)
        throw std::runtime_error("NumpyArray: array too large");
    buffer_ = std::make_shared<std::vector<char>>(size_t(bytes), char(0));
}

// Always a version 1 header for little-endian doubles in C order, whatever the caller's data.
std::vector<char> build_npy_header(const std::vector<uint64_t>& shape)
{
    std::string text = "{'descr': '<f8', 'fortran_order': False, 'shape': (";
    for (size_t i = 0; i < shape.size(); ++i) {
        if (i)
            text += ", ";
        text += std::to_string(shape[i]);
    }
    // A one-dimensional shape needs the tuple comma, "(5,)", or Python reads it as a plain number.
    if (shape.size() == 1)
        text += ",";
    text += "), }";
    // Pad with spaces so that preamble and text fill a multiple of 16 bytes;
    // the last character is a newline.
    text.append(16 - (10 + text.size()) % 16, ' ');
    text.back() = '\n';
    // Version 1 stores the text length in 16 bits.
    if (text.size() > 65535)
        throw std::runtime_error("build_npy_header: header too long");

    std::vector<char> header(kMagic, kMagic + 6);
    header.push_back(1);
    header.push_back(0);
    put16(header, uint16_t(text.size()));
    header.insert(header.end(), text.begin(), text.end());
    return header;
}

NpyHeader parse_npy_header(FILE* fp)
{
    // Reads 10 bytes, then 2 more for versions 2 and 3, and leaves the file at the first data
    // byte; headerBytes is that offset from where reading began.
    unsigned char pre[12];
    if (std::fread(pre, 1, 10, fp) != 10)
        throw std::runtime_error("parse_npy_header: failed fread");
    size_t have = 10;
    if (pre[6] == 2 || pre[6] == 3) {
        if (std::fread(pre + 10, 1, 2, fp) != 2)
            throw std::runtime_error("parse_npy_header: failed fread");
        have = 12;
    }
    uint64_t start = 0, length = 0;
    parsePreamble(pre, have, start, length);
    std::string text(size_t(length), '\0');
    if (length && std::fread(&text[0], 1, size_t(length), fp) != length)
        throw std::runtime_error("parse_npy_header: failed fread");
    NpyHeader header;
    parseHeaderText(text, header);
    header.headerBytes = start + length;
    return header;
}

NpyHeader parse_npy_header(const unsigned char* buffer, size_t size)
{
    uint64_t start = 0, length = 0;
    parsePreamble(buffer, size, start, length);
    // The text must lie wholly inside the member buffer.
    if (start + length > size)
        throw std::runtime_error("parse_npy_header: header runs past the end of the member");
    NpyHeader header;
    parseHeaderText(
        std::string(reinterpret_cast<const char*>(buffer) + start, size_t(length)), header);
    header.headerBytes = start + length;
    return header;
}

void parse_zip_footer(
    FILE* fp, uint16_t& memberCount, uint32_t& directorySize, uint32_t& directoryOffset)
{
    // Accepts only a 22-byte end record at the very end of the file: no archive comment, one disk,
    // equal counts, and a central directory that ends where the record begins, so offset 1000 and
    // size 100 need a file of 1122 bytes.
    if (std::fseek(fp, 0, SEEK_END) != 0)
        throw std::runtime_error("parse_zip_footer: failed fseek");
    const long fileSize = std::ftell(fp);
    if (fileSize < 22 || std::fseek(fp, -22, SEEK_END) != 0)
        throw std::runtime_error("parse_zip_footer: not a zip file");
    unsigned char footer[22];
    if (std::fread(footer, 1, 22, fp) != 22)
        throw std::runtime_error("parse_zip_footer: failed fread");
    if (std::memcmp(footer, "PK\x05\x06", 4) != 0 || le16(footer + 4) != 0 || le16(footer + 6) != 0
        || le16(footer + 8) != le16(footer + 10) || le16(footer + 20) != 0)
        throw std::runtime_error("parse_zip_footer: not a single-disk zip file without comment");
    memberCount = le16(footer + 8);
    directorySize = le32(footer + 12);
    directoryOffset = le32(footer + 16);
    if (uint64_t(directoryOffset) + directorySize + 22 != uint64_t(fileSize))
        throw std::runtime_error("parse_zip_footer: central directory out of place");
}

// ---------------------------------------------------------------------------
// Saving

void npy_save(const std::string& fileName, const double* data, const std::vector<uint64_t>& shape,
    const std::string& mode)
{
    uint64_t count = 0, dataBytes = 0;
    // data must hold count doubles.
    if (!elementCount(shape, count) || !multiply(count, 8, dataBytes) || dataBytes > SIZE_MAX / 2)
        throw std::runtime_error("npy_save: array too large");

    // Mode "a" adds rows along the first axis of an existing file; when the file cannot be opened
    // it falls through and writes a new one.
    if (mode == "a") {
        File existing(fileName, "r+b");
        if (existing.fp) {
            // Taken at position 0, before the header is read, so this is the whole file size.
            const uint64_t fileBytes = bytesLeft(existing.fp);
            const NpyHeader old = parse_npy_header(existing.fp);
            // Appending needs a C-ordered '<f8' file of the same rank whose other dimensions match
            // and whose size is exactly header plus data.
            if (old.wordSize != 8 || old.descr != "<f8")
                throw std::runtime_error("libnpy error: " + fileName + " has word size "
                    + std::to_string(old.wordSize) + " but npy_save appending data sized 8");
            if (old.shape.size() != shape.size() || shape.empty())
                throw std::runtime_error(
                    "libnpy error: npy_save attempting to append misdimensioned data to "
                    + fileName);
            for (size_t i = 1; i < shape.size(); ++i)
                if (old.shape[i] != shape[i])
                    throw std::runtime_error(
                        "libnpy error: npy_save attempting to append misshaped data to "
                        + fileName);
            if (old.fortranOrder)
                throw std::runtime_error(
                    "libnpy error: npy_save cannot append rows to the Fortran-ordered " + fileName);
            uint64_t oldCount = 0, oldBytes = 0;
            if (!elementCount(old.shape, oldCount) || !multiply(oldCount, 8, oldBytes)
                || old.headerBytes + oldBytes != fileBytes)
                throw std::runtime_error(
                    "libnpy error: " + fileName + " does not hold the data its header states");

            // A (9, 3) file with (2, 3) appended gets the header of (11, 3).
            std::vector<uint64_t> total = old.shape;
            if (total[0] > UINT64_MAX - shape[0])
                throw std::runtime_error("npy_save: array too large");
            total[0] += shape[0];
            const std::vector<char> header = build_npy_header(total);
            // A longer header would overwrite the first rows: the old rows
            // move behind it.
            std::vector<char> oldData;
            // Padding to 16 bytes often keeps the header size when the shape text grows; only when
            // the size changes are the old rows read, from where parse_npy_header left the file,
            // and written again behind the new header.
            if (header.size() != old.headerBytes) {
                oldData.resize(size_t(oldBytes));
                if (oldBytes
                    && std::fread(oldData.data(), 1, oldData.size(), existing.fp) != oldData.size())
                    throw std::runtime_error("npy_save: failed fread");
            }
            if (std::fseek(existing.fp, 0, SEEK_SET) != 0)
                throw std::runtime_error("npy_save: failed fseek");
            const std::string writeError = "npy_save: write error on " + fileName;
            checkedWrite(existing.fp, header.data(), header.size(), writeError);
            if (!oldData.empty())
                checkedWrite(existing.fp, oldData.data(), oldData.size(), writeError);
            // New rows always go at the end of the file, after the old data.
            if (std::fseek(existing.fp, 0, SEEK_END) != 0)
                throw std::runtime_error("npy_save: failed fseek");
            checkedWrite(existing.fp, data, size_t(dataBytes), writeError);
            if (!existing.close())
                throw std::runtime_error(writeError);
            return;
        }
    }

    const std::vector<char> header = build_npy_header(shape);
    File out(fileName, "wb");
    if (!out.fp)
        throw std::runtime_error("npy_save: Unable to open file " + fileName);
    const std::string writeError = "npy_save: write error on " + fileName;
    checkedWrite(out.fp, header.data(), header.size(), writeError);
    checkedWrite(out.fp, data, size_t(dataBytes), writeError);
    if (!out.close())
        throw std::runtime_error(writeError);
}

// Each call adds one member, stored uncompressed, under arrayName plus ".npy".
void npz_save(const std::string& archiveName, std::string arrayName, const double* data,
    const std::vector<uint64_t>& shape, const std::string& mode)
{
    arrayName += ".npy";
    uint64_t count = 0, dataBytes = 0;
    if (!elementCount(shape, count) || !multiply(count, 8, dataBytes))
        throw std::runtime_error("npz_save: array too large");
    const std::vector<char> npyHeader = build_npy_header(shape);
    const uint64_t memberBytes = npyHeader.size() + dataBytes;
    if (arrayName.size() > 65535)
        throw std::runtime_error("npz_save: array name too long");
    if (memberBytes + 30 + arrayName.size() > 0xFFFFFFFFu)
        throw std::runtime_error("npz_save: archive too large");

    uint16_t members = 0;
    uint32_t directorySize = 0, directoryOffset = 0;
    std::vector<char> directory;
    // Mode "a" opens the archive for update; when it does not exist, the else branch below creates
    // it.
    File file(archiveName, mode == "a" ? "r+b" : "wb");
    if (mode == "a" && file.fp) {
        // The existing directory is read into memory and the file positioned on it: the new member
        // overwrites it, and the directory is written again after the member with the new entry
        // appended.
        parse_zip_footer(file.fp, members, directorySize, directoryOffset);
        directory.resize(directorySize);
        if (std::fseek(file.fp, long(directoryOffset), SEEK_SET) != 0
            || (directorySize
                && std::fread(directory.data(), 1, directorySize, file.fp) != directorySize))
            throw std::runtime_error("npz_save: header read error while adding to existing zip");
        if (std::fseek(file.fp, long(directoryOffset), SEEK_SET) != 0)
            throw std::runtime_error("npz_save: failed fseek");
    } else {
        if (!file.fp) // mode "a" without an archive starts a new one
            file.fp = std::fopen(archiveName.c_str(), "wb");
        if (!file.fp)
            throw std::runtime_error("npz_save: Unable to open file " + archiveName);
    }

    // Without ZIP64 records every size and offset must fit in 32 bits.
    const uint64_t localBytes = 30 + arrayName.size();
    const uint64_t entryBytes = 46 + arrayName.size();
    // Without ZIP64 records the member, the new directory offset and the directory must each fit
    // in 32 bits, and the member count in 16.
    if (memberBytes > 0xFFFFFFFFu
        || uint64_t(directoryOffset) + localBytes + memberBytes > 0xFFFFFFFFu
        || uint64_t(directorySize) + entryBytes > 0xFFFFFFFFu || members == 0xFFFF)
        throw std::runtime_error("npz_save: archive too large");

    // The CRC covers the whole member, NPY header then data, as the ZIP format requires.
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(npyHeader.data()), uInt(npyHeader.size()));
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data), uInt(dataBytes));

    std::vector<char> local = {'P', 'K', 3, 4};
    put16(local, 20); // version needed to extract
    put16(local, 0); // flags
    put16(local, 0); // stored
    put16(local, 0); // time
    put16(local, 0); // date
    put32(local, uint32_t(crc));
    // Both sizes are equal because the member is stored, not compressed.
    put32(local, uint32_t(memberBytes));
    put32(local, uint32_t(memberBytes));
    put16(local, uint16_t(arrayName.size()));
    put16(local, 0); // extra field
    local.insert(local.end(), arrayName.begin(), arrayName.end());

    std::vector<char> entry = {'P', 'K', 1, 2};
    put16(entry, 20); // version made by
    // Bytes 4 to 29 of the local header, from version needed to extra length, are the same fields
    // in the same order in the central entry, so they are copied over.
    entry.insert(entry.end(), local.begin() + 4, local.begin() + 30);
    put16(entry, 0); // comment
    put16(entry, 0); // disk
    put16(entry, 0); // internal attributes
    put32(entry, 0); // external attributes
    // The new local header starts where the old directory began.
    put32(entry, directoryOffset);
    entry.insert(entry.end(), arrayName.begin(), arrayName.end());
    directory.insert(directory.end(), entry.begin(), entry.end());

    std::vector<char> footer = {'P', 'K', 5, 6};
    put16(footer, 0);
    put16(footer, 0);
    put16(footer, uint16_t(members + 1));
    put16(footer, uint16_t(members + 1));
    put32(footer, uint32_t(directory.size()));
    // The directory now starts after the new member.
    put32(footer, uint32_t(directoryOffset + localBytes + memberBytes));
    put16(footer, 0);

    const std::string writeError = "npz_save: write error on " + archiveName;
    // Order on disk: local header, NPY header, data, the whole directory, then the end record.
    checkedWrite(file.fp, local.data(), local.size(), writeError);
    checkedWrite(file.fp, npyHeader.data(), npyHeader.size(), writeError);
    checkedWrite(file.fp, data, size_t(dataBytes), writeError);
    checkedWrite(file.fp, directory.data(), directory.size(), writeError);
    checkedWrite(file.fp, footer.data(), footer.size(), writeError);
    if (!file.close())
        throw std::runtime_error(writeError);
}

// ---------------------------------------------------------------------------
// Loading

NumpyArray load_the_npy_file(FILE* fp, uint64_t available)
{
    // available bounds header plus data, so a header stating more than the file holds fails before
    // the buffer is allocated; the file is left after the data.
    const NpyHeader header = parse_npy_header(fp);
    uint64_t count = 0, bytes = 0;
    if (!elementCount(header.shape, count) || !multiply(count, header.wordSize, bytes))
        throw std::runtime_error("load_the_npy_file: array size out of range");
    // The subtraction runs only once headerBytes <= available, so it cannot wrap.
    if (header.headerBytes > available || bytes > available - header.headerBytes)
        throw std::runtime_error("load_the_npy_file: failed fread");
    NumpyArray array(header.shape, header.wordSize, header.fortranOrder, header.descr);
    if (bytes && std::fread(array.data<char>(), 1, size_t(bytes), fp) != bytes)
        throw std::runtime_error("load_the_npy_file: failed fread");
    return array;
}

NumpyArray load_npz_member(FILE* fp, uint64_t compressedBytes, uint64_t uncompressedBytes)
{
    if (compressedBytes > bytesLeft(fp))
        throw std::runtime_error("load_the_npy_file: failed fread");
    // Besides the 32-bit limits, a stated size beyond what deflate can expand the compressed bytes
    // to is refused: 1000 compressed bytes allow at most 1032064.
    if (compressedBytes > 0xFFFFFFFFu || uncompressedBytes > 0xFFFFFFFFu
        || uncompressedBytes > compressedBytes * kMaxDeflateRatio + 64)
        throw std::runtime_error("load_npz_member: member sizes out of range");
    std::vector<unsigned char> compressed(static_cast<size_t>(compressedBytes));
    if (compressedBytes
        && std::fread(compressed.data(), 1, compressed.size(), fp) != compressed.size())
        throw std::runtime_error("load_the_npy_file: failed fread");
    // The stated size is a claim of the file: the output buffer grows with
    // what the data really inflates to, so a member that lies costs no more
    // than twice its true size before it is refused.
    const size_t stated = static_cast<size_t>(uncompressedBytes);
    std::vector<unsigned char> member(std::min<size_t>(stated, kFirstInflateChunk));

    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    // Window bits of -15 select raw deflate without a zlib header, as ZIP members store it.
    if (inflateInit2(&stream, -15) != Z_OK)
        throw std::runtime_error("load_npz_member: inflateInit2 failed");
    stream.next_in = compressed.data();
    stream.avail_in = uInt(compressed.size());
    unsigned char beyond = 0; // catches a byte past the stated size
    int result = Z_OK;
    // Each pass that finds the buffer full doubles it up to the stated size, e.g. 65536, 131072,
    // then 200000 for a stated 200000; once at that size output goes to the one-byte beyond, and a
    // byte landing there ends the loop.
    for (;;) {
        const size_t produced = size_t(stream.total_out);
        if (produced == member.size() && member.size() < stated)
            member.resize(std::min(stated, member.size() * 2));
        const bool full = produced == member.size();
        stream.next_out = full ? &beyond : member.data() + produced;
        stream.avail_out = full ? 1u : uInt(member.size() - produced);
        result = inflate(&stream, Z_NO_FLUSH);
        // Anything but progress ends the loop: the end of the stream, damaged
        // data, data that ends early (Z_BUF_ERROR), or output past the size.
        if (result != Z_OK || (full && stream.avail_out == 0))
            break;
    }
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    // The stream must end exactly at the stated size; a short or long member throws.
    if (result != Z_STREAM_END || produced != uncompressedBytes)
        throw std::runtime_error("load_npz_member: member does not inflate to its stated size");

    const NpyHeader header = parse_npy_header(member.data(), member.size());
    uint64_t count = 0, bytes = 0;
    // The shape the header states must fit in the bytes that follow it in the member.
    if (!elementCount(header.shape, count) || !multiply(count, header.wordSize, bytes)
        || bytes > member.size() - header.headerBytes)
        throw std::runtime_error("load_npz_member: member holds less data than its header states");
    NumpyArray array(header.shape, header.wordSize, header.fortranOrder, header.descr);
    if (bytes)
        std::memcpy(array.data<char>(), member.data() + header.headerBytes, size_t(bytes));
    return array;
}

NumpyArray npy_load(const std::string& fileName)
{
    File file(fileName, "rb");
    if (!file.fp)
        throw std::runtime_error("npy_load: Unable to open file " + fileName);
    // The file is at position 0, so bytesLeft is its whole size.
    return load_the_npy_file(file.fp, bytesLeft(file.fp));
}

namespace {

// One ZIP local header: method 0 is stored and 8 deflated; dataStart is the file offset of the
// member's first byte.
struct LocalMember {
    std::string name; // as stored, with ".npy"
    int method = 0;
    uint64_t compressed = 0;
    uint64_t uncompressed = 0;
    long dataStart = 0;
};

// Reads the next local header; false once the central directory begins.
bool nextMember(FILE* fp, LocalMember& m)
{
    // The signature comes first: "PK" followed by 3, 4 is a local header, while any other "PK"
    // record, such as the central directory, ends the walk.
    unsigned char h[30];
    if (std::fread(h, 1, 4, fp) != 4)
        throw std::runtime_error("npz_load: failed fread");
    if (h[0] != 'P' || h[1] != 'K')
        throw std::runtime_error("npz_load: not a zip archive");
    if (h[2] != 0x03 || h[3] != 0x04)
        return false; // the central directory has begun
    if (std::fread(h + 4, 1, 26, fp) != 26)
        throw std::runtime_error("npz_load: failed fread");
    const uint16_t flags = le16(h + 6);
    // Encryption (bit 0) and sizes deferred to a data descriptor (bit 3) are refused, since the
    // sizes read here must be the real ones.
    if (flags & 0x1)
        throw std::runtime_error("npz_load: encrypted members are not supported");
    if (flags & 0x8)
        throw std::runtime_error(
            "npz_load: members without sizes in their local header are not supported");
    m.method = le16(h + 8);
    if (m.method != 0 && m.method != 8)
        throw std::runtime_error(
            "npz_load: unsupported compression method " + std::to_string(m.method));
    // Offsets 18 and 22 hold the 32-bit compressed and uncompressed sizes.
    m.compressed = le32(h + 18);
    m.uncompressed = le32(h + 22);
    const uint16_t nameLength = le16(h + 26), extraLength = le16(h + 28);
    m.name.assign(nameLength, '\0');
    if (nameLength && std::fread(&m.name[0], 1, nameLength, fp) != nameLength)
        throw std::runtime_error("npz_load: failed fread");
    std::vector<unsigned char> extra(extraLength);
    if (extraLength && std::fread(extra.data(), 1, extraLength, fp) != extraLength)
        throw std::runtime_error("npz_load: failed fread");

    // ZIP64: sizes of 0xFFFFFFFF stand in the extra field (NumPy always
    // writes them so).
    const bool bigUncompressed = m.uncompressed == 0xFFFFFFFFu,
               bigCompressed = m.compressed == 0xFFFFFFFFu;
    if (bigUncompressed || bigCompressed) {
        bool found = false;
        // The ZIP64 field (id 1) holds 64-bit sizes, uncompressed first, and only those whose
        // 32-bit field is 0xFFFFFFFF.
        for (size_t at = 0; at + 4 <= extra.size();) {
            const uint16_t id = le16(&extra[at]), size = le16(&extra[at + 2]);
            if (at + 4 + size > extra.size())
                break;
            if (id == 0x0001) {
                const unsigned char* p = &extra[at + 4];
                const size_t need = (bigUncompressed ? 8 : 0) + (bigCompressed ? 8 : 0);
                if (size < need)
                    break;
                if (bigUncompressed) {
                    m.uncompressed = le64(p);
                    p += 8;
                }
                if (bigCompressed)
                    m.compressed = le64(p);
                found = true;
                break;
            }
            at += 4 + size;
        }
        if (!found)
            throw std::runtime_error("npz_load: member sizes missing from the ZIP64 field");
    }
    if (m.method == 0 && m.compressed != m.uncompressed)
        throw std::runtime_error("npz_load: stored member with two different sizes");
    m.dataStart = std::ftell(fp);
    // The file is left at the member's data, where readMember reads from.
    if (m.dataStart < 0 || m.compressed > bytesLeft(fp))
        throw std::runtime_error("npz_load: member runs past the end of the archive");
    return true;
}

NumpyArray readMember(FILE* fp, const LocalMember& m)
{
    // A stored member is an NPY file in place, bounded by its size.
    NumpyArray array = m.method == 8 ? load_npz_member(fp, m.compressed, m.uncompressed)
                                     : load_the_npy_file(fp, m.compressed);
    return array;
}

// Drops the last four characters without checking them: "img.npy" gives "img".
std::string arrayNameOf(const std::string& memberName)
{
    if (memberName.size() < 4)
        throw std::runtime_error("npz_load: member name '" + memberName + "' is too short");
    return memberName.substr(0, memberName.size() - 4);
}

void skipTo(FILE* fp, const LocalMember& m)
{
    // Readers may stop short of the member's end; seeking to dataStart plus its size puts the file
    // on the next header.
    if (std::fseek(fp, long(uint64_t(m.dataStart) + m.compressed), SEEK_SET) != 0)
        throw std::runtime_error("npz_load: failed fseek");
}

} // namespace

std::map<std::string, NumpyArray> npz_load(const std::string& archiveName)
{
    File file(archiveName, "rb");
    if (!file.fp)
        throw std::runtime_error("npz_load: Error! Unable to open file " + archiveName + "!");
    std::map<std::string, NumpyArray> arrays;
    LocalMember m;
    while (nextMember(file.fp, m)) {
        const std::string name = arrayNameOf(m.name);
        // Assignment into the map, so a later member of the same name replaces an earlier one.
        arrays[name] = readMember(file.fp, m);
        skipTo(file.fp, m);
    }
    return arrays;
}

NumpyArray npz_load(const std::string& archiveName, const std::string& arrayName)
{
    File file(archiveName, "rb");
    if (!file.fp)
        throw std::runtime_error("npz_load: Error! Unable to open file " + archiveName + "!");
    LocalMember m;
    while (nextMember(file.fp, m)) {
        // Names shorter than four characters are skipped here instead of throwing; the first match
        // is returned.
        if (m.name.size() >= 4 && arrayNameOf(m.name) == arrayName)
            return readMember(file.fp, m);
        skipTo(file.fp, m);
    }
    throw std::runtime_error(
        "npz_load: Variable name " + arrayName + " not found in " + archiveName);
}
