// An NPZ member whose stated size lies: it is refused before memory is sized
// from the claim, whether the data ends early or inflates to more.

#include "support/Files.h"
#include "support/TempDir.h"
#include "utils/image/NumpyArray.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string le(uint64_t v, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// Raw deflate (as in ZIP members) of the bytes.
std::string deflateRaw(const std::string& data)
{
    z_stream z;
    std::memset(&z, 0, sizeof z);
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&z, uLong(data.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// An NPY file of n doubles.
std::string npy(std::size_t n)
{
    const std::vector<char> header = build_npy_header({n});
    return std::string(header.begin(), header.end()) + std::string(n * 8, '\0');
}

// An archive of one deflated member "a.npy" with the sizes as given.
std::string archive(const std::string& data, uint64_t compressed, uint64_t uncompressed)
{
    return "PK" + le(0x0403, 2) + le(20, 2) + le(0, 2) + le(8, 2) + le(0, 4) + le(0, 4)
        + le(compressed, 4) + le(uncompressed, 4) + le(5, 2) + le(0, 2) + "a.npy" + data + "PK"
        + le(0x0201, 2);
}

long maxResidentKb()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class NpzLimitsTest : public hmtest::TempDirTest {
protected:
    std::string write(const std::string& bytes)
    {
        const std::string p = path("case.npz");
        hmtest::writeFile(p, bytes);
        return p;
    }
    void expectRefused(const std::string& bytes, const char* what)
    {
        try {
            npz_load(write(bytes));
            ADD_FAILURE() << what << ": loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "load_npz_member: member does not inflate to its stated size")
                << what;
        }
    }
};

TEST_F(NpzLimitsTest, LyingSizesAreRefusedWithoutSizingMemoryFromThem)
{
    const long before = maxResidentKb();
    const std::string small = deflateRaw(npy(16));
    // 1 MB of member data (a small NPY, then padding) claiming 1032 times
    // that: 1 GB would be zero-filled before the first byte was inflated.
    const uint64_t compressed = 1 << 20;
    std::string padded = small + std::string(compressed - small.size(), '\0');
    expectRefused(archive(padded, compressed, compressed * 1032), "data ends early");
    // Data that inflates to more than stated, and to less.
    const std::string big = deflateRaw(npy(100000));
    const uint64_t truth = npy(100000).size();
    expectRefused(archive(big, big.size(), truth / 2), "more than stated");
    expectRefused(archive(big, big.size(), truth + 16), "less than stated");
    // Damaged data.
    std::string damaged = big;
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0xFF);
    try {
        npz_load(write(archive(damaged, damaged.size(), truth)));
        ADD_FAILURE() << "damaged data loaded";
    } catch (const std::runtime_error&) { }
#if !defined(__SANITIZE_ADDRESS__)
    // (The sanitizer build keeps freed memory, so only here the peak says
    // anything about single allocations.)
    EXPECT_LT(maxResidentKb() - before, 64 * 1024);
#endif
    (void)before;
}

TEST_F(NpzLimitsTest, TruthfulMembersOfEverySizeStillLoad)
{
    // Around the first buffer and its doublings.
    for (std::size_t n : {0u, 1u, 8000u, 8184u, 8192u, 100000u}) {
        const std::string data = npy(n);
        const std::string packed = deflateRaw(data);
        const std::map<std::string, NumpyArray> arrays
            = npz_load(write(archive(packed, packed.size(), data.size())));
        ASSERT_EQ(arrays.count("a"), 1u) << n;
        EXPECT_EQ(arrays.at("a").count, n) << n;
    }
}

} // namespace
