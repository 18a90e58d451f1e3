#pragma once
// A small library for NumPy array files: single arrays in NPY files (format
// 1.0 written; 1.0 to 3.0 read) and arrays as members of NPZ archives (ZIP
// files of NPY members; written stored, read stored or deflated, ZIP64
// member sizes understood). Arrays are written as little-endian doubles.
//
// Files are outside input: every size is checked against the bytes actually
// present before anything is allocated. Failures are std::runtime_error with
// a text that names the function.

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NumpyArray {
public:
    NumpyArray() = default;
    // A zeroed array; throws when the sizes overflow.
    NumpyArray(const std::vector<uint64_t>& shape, uint64_t wordSize, bool fortranOrder,
        const std::string& descr = "<f8");

    template <typename T> T* data() { return reinterpret_cast<T*>(buffer_->data()); }
    template <typename T> const T* data() const
    {
        return reinterpret_cast<const T*>(buffer_->data());
    }
    uint64_t numBytes() const { return buffer_ ? uint64_t(buffer_->size()) : 0; }

    std::vector<uint64_t> shape; // the dimensions as the header lists them
    uint64_t wordSize = 0; // bytes per element
    bool fortranOrder = false; // true: the first index varies fastest
    uint64_t count = 0; // product of the dimensions; 1 for an empty shape
    std::string descr; // the element type text, e.g. "<f8"

private:
    // Shared, so copies of an array share its bytes.
    std::shared_ptr<std::vector<char>> buffer_;
};

struct NpyHeader {
    std::string descr;
    uint64_t wordSize = 0;
    std::vector<uint64_t> shape;
    bool fortranOrder = false;
    uint64_t headerBytes = 0; // preamble and header text: where the data starts
};

// Preamble and header text of a version 1.0 NPY file holding doubles.
std::vector<char> build_npy_header(const std::vector<uint64_t>& shape);
// Reads the header at the file's position, leaving it at the data.
NpyHeader parse_npy_header(FILE* fp);
// The header of an NPY file held whole in memory.
NpyHeader parse_npy_header(const unsigned char* buffer, size_t size);
// The end record of an archive without a comment.
void parse_zip_footer(
    FILE* fp, uint16_t& memberCount, uint32_t& directorySize, uint32_t& directoryOffset);

// mode "w" writes a new file; mode "a" appends rows to an existing file of
// doubles with the same trailing dimensions (or writes a new one when none
// exists).
void npy_save(const std::string& fileName, const double* data, const std::vector<uint64_t>& shape,
    const std::string& mode = "w");
// mode "w" writes a new archive with one member; "a" adds a member.
void npz_save(const std::string& archiveName, std::string arrayName, const double* data,
    const std::vector<uint64_t>& shape, const std::string& mode = "w");

NumpyArray npy_load(const std::string& fileName);
// Every member, by name without its ".npy".
std::map<std::string, NumpyArray> npz_load(const std::string& archiveName);
NumpyArray npz_load(const std::string& archiveName, const std::string& arrayName);

// An NPY file at the file's position, at most `available` bytes long.
NumpyArray load_the_npy_file(FILE* fp, uint64_t available);
// A deflated member at the file's position.
NumpyArray load_npz_member(FILE* fp, uint64_t compressedBytes, uint64_t uncompressedBytes);
