// NPY and NPZ files: the bytes written, numpy reading ours and us reading
// numpy's, the image glue, and hostile files.

#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>

#include <zlib.h>

#include "ImageTestUtil.h"
#include "utils/image/NpyImage.h"
#include "utils/image/NumpyArray.h"

using namespace imagetest;

namespace {

std::string headerText(const std::vector<char>& header)
{
    // Drops the 10-byte NPY preamble (6 magic bytes, 2 version bytes, 2 length bytes) and returns
    // the dictionary text with its padding and final newline.
    return std::string(header.begin() + 10, header.end());
}

// Each element equals its own index, so after an append or a reload the tests can check which
// element landed where.
std::vector<double> ramp(size_t n)
{
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = double(i);
    return v;
}

// Writes the low 16 bits of v little-endian at b[at], the byte order that both NPY length fields
// and ZIP headers use.
void put16(std::vector<unsigned char>& b, size_t at, unsigned v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
// Writes v as 4 little-endian bytes; it patches ZIP size fields in hand-built archives.
void put32(std::vector<unsigned char>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
}

// An NPY file with a header text of our choice.
std::vector<unsigned char> npyWith(const std::string& dict, size_t dataBytes)
{
    // The text is padded so that 10 + its length is a multiple of 16. A 57-character dict gives 67
    // % 16 = 3 and gets 13 more characters, for 80 bytes in all. A text already on a boundary gets
    // 16, so at least one character is always appended and back() may be overwritten by the
    // newline.
    std::string text = dict;
    text.append(16 - (10 + text.size()) % 16, ' ');
    text.back() = '\n';
    // The data part is zero-filled: dataBytes only sets how much follows the header, which lets a
    // case claim a shape its bytes cannot hold.
    std::vector<unsigned char> b(10 + text.size() + dataBytes, 0);
    const unsigned char preamble[8] = {0x93, 'N', 'U', 'M', 'P', 'Y', 1, 0};
    std::memcpy(b.data(), preamble, 8);
    // The 16-bit length field counts only the text after the preamble.
    put16(b, 8, unsigned(text.size()));
    std::memcpy(b.data() + 10, text.data(), text.size());
    return b;
}

// Each test gets a fresh temp dir; path() gives the QString the image functions take, spath() the
// std::string the npy_/npz_ functions take.
class NpyTest : public ::testing::Test {
protected:
    hmtest::TempDir tmp_;
    QString path(const char* name) const { return QString::fromStdString(tmp_.path(name)); }
    std::string spath(const char* name) const { return tmp_.path(name); }

    // Runs the script with the temp dir as its working directory, so it can open the test's files
    // by bare name; a non-zero exit code fails the test and prints the script's output.
    std::string python(const std::string& script)
    {
        int rc = 0;
        const std::string out = runPython(tmp_.path(), script, rc);
        EXPECT_EQ(rc, 0) << out;
        return out;
    }
};

} // namespace

TEST_F(NpyTest, ImageFileHasItsHeaderAndSize)
{
    std::unique_ptr<HMImage> img(continuous(
        640, 480, std::vector<float>(640 * 480, 1.0f), Palette<unsigned int>::createGray256()));
    ASSERT_TRUE(saveImageAsNpy(path("img.npy"), *img, false));
    const std::vector<unsigned char> b = readBytes(spath("img.npy"));
    // 80 header bytes plus 640 * 480 elements of 8 bytes each, because the image is written as
    // '<f8' doubles.
    EXPECT_EQ(b.size(), 80u + 640u * 480u * 8u);
    const std::string text(b.begin() + 10, b.begin() + 80);
    // Rows first: shape (height, width).
    EXPECT_EQ(text, "{'descr': '<f8', 'fortran_order': False, 'shape': (480, 640), }      \n");
    // The little-endian length field holds 70, the header's 80 bytes less the 10-byte preamble.
    EXPECT_EQ(b[8] | (b[9] << 8), 70);
    EXPECT_EQ(std::vector<unsigned char>(b.begin(), b.begin() + 8),
        (std::vector<unsigned char> {0x93, 'N', 'U', 'M', 'P', 'Y', 1, 0}));
}

TEST_F(NpyTest, HeaderPadding)
{
    // A one-dimensional shape keeps Python's trailing comma, "(5,)", so numpy reads it as a tuple.
    const std::string oneDim = headerText(build_npy_header({5}));
    EXPECT_EQ(oneDim.substr(0, 57), "{'descr': '<f8', 'fortran_order': False, 'shape': (5,), }");
    // 10 + 57 = 67 leaves 13 padding characters: 12 spaces and the closing newline.
    EXPECT_EQ(oneDim.find_first_not_of(' ', 57), oneDim.size() - 1);
    EXPECT_EQ(oneDim.back(), '\n');
    // The 59-character dict gives 69 % 16 = 5, so 11 characters follow: 10 spaces and the newline.
    EXPECT_EQ(headerText(build_npy_header({1, 3})),
        "{'descr': '<f8', 'fortran_order': False, 'shape': (1, 3), }" + std::string(10, ' ')
            + "\n");
    // A text that already fills a multiple of 16 (10 + 70 bytes) gets a whole 16 more.
    const std::string bare
        = "{'descr': '<f8', 'fortran_order': False, 'shape': (1000000, 100000), }";
    ASSERT_EQ((10 + bare.size()) % 16, 0u);
    EXPECT_EQ(headerText(build_npy_header({1000000, 100000})), bare + std::string(15, ' ') + "\n");
    // Any shape, including the empty one, gives a header whose total length is a multiple of 16.
    for (const auto& shape :
        std::vector<std::vector<uint64_t>> {{}, {7}, {3, 4}, {123456789, 2, 3}})
        EXPECT_EQ(build_npy_header(shape).size() % 16, 0u);
}

TEST_F(NpyTest, ArchiveOfA3x1ImageIsAValidZip)
{
    std::unique_ptr<HMImage> img(
        continuous(3, 1, {1.0f, 2.0f, 3.0f}, Palette<unsigned int>::createGray256()));
    ASSERT_TRUE(saveImageAsNpy(path("img.npz"), *img, true));
    const std::vector<unsigned char> b = readBytes(spath("img.npz"));
    // A ZIP has at least a 30-byte local header, the 7-byte name "img.npy" and a 22-byte
    // end-of-central-directory record.
    ASSERT_GT(b.size(), 30u + 7u + 22u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), std::string("PK\x03\x04", 4));
    // The low byte of the compression method at offset 8; 0 means the member is stored without
    // compression.
    EXPECT_EQ(b[8], 0); // stored
    EXPECT_EQ(std::string(b.begin() + 30, b.begin() + 37), "img.npy");
    // The member data starts at 30 + 7 = 37 and opens with its own 80-byte NPY header.
    const std::string text(b.begin() + 37 + 10, b.begin() + 37 + 80);
    EXPECT_EQ(text,
        "{'descr': '<f8', 'fortran_order': False, 'shape': (1, 3), }" + std::string(10, ' ')
            + "\n");
    // With no archive comment, the end record is the last 22 bytes of the file.
    const size_t end = b.size() - 22;
    EXPECT_EQ(std::string(b.begin() + long(end), b.begin() + long(end) + 4),
        std::string("PK\x05\x06", 4));
    // Both the entry count on this disk (offset 8) and the total entry count (offset 10) must be
    // 1.
    EXPECT_EQ(b[end + 8] | (b[end + 9] << 8), 1);
    EXPECT_EQ(b[end + 10] | (b[end + 11] << 8), 1);
    // CRC-32 of the member's bytes.
    const uint32_t crc = uint32_t(b[14] | (b[15] << 8) | (b[16] << 16) | (uint32_t(b[17]) << 24));
    const uint32_t size = uint32_t(b[18] | (b[19] << 8) | (b[20] << 16) | (uint32_t(b[21]) << 24));
    // 80 header bytes plus 3 doubles of 8 bytes each.
    EXPECT_EQ(size, 80u + 24u);
    EXPECT_EQ(crc, uint32_t(crc32(0, b.data() + 37, size)));

    std::unique_ptr<HMImage> back(loadNpzImage(path("img.npz")));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getWidth(), 3);
    EXPECT_EQ(back->getHeight(), 1);
    // On load the values 1, 2 and 3 are scaled so that the maximum, 3, maps to 65536; 1 becomes
    // 65536 / 3.
    EXPECT_FLOAT_EQ(back->getContinuousData()[0], 65536.0f / 3.0f);
    EXPECT_FLOAT_EQ(back->getContinuousData()[2], 65536.0f);
}

TEST_F(NpyTest, LoadingRescalesByTheMaximum)
{
    const std::vector<double> values = {0, 1, 2, 4};
    npy_save(spath("a.npy"), values.data(), {2, 2});
    std::unique_ptr<HMImage> img(loadNpyImage(path("a.npy")));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->getMode(), HMImage::MODE_CONTINUOUS);
    EXPECT_FALSE(img->getInterpolate());
    const float* v = img->getContinuousData();
    EXPECT_EQ(
        std::vector<float>(v, v + 4), (std::vector<float> {0.0f, 16384.0f, 32768.0f, 65536.0f}));
    Palette<unsigned int> pal;
    img->getPalette(pal);
    EXPECT_EQ(pal, Palette<unsigned int>::createGray256());
}

TEST_F(NpyTest, ValuesOutsideTheRangeBecomeZero)
{
    const double inf = std::numeric_limits<double>::infinity(),
                 nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::vector<double> in;
        std::vector<float> out;
    };
    // NaN, the infinities and negative values load as 0 and do not count toward the maximum. In
    // the second case the maximum is 1, so 0.5 gives 32768. An all-zero array stays zero. Next to
    // 1e300, the smallest denormal becomes 0, but when it is the only positive value it becomes
    // the maximum and maps to 65536.
    const std::vector<Case> cases = {
        {{-5, 2, nan, 4}, {0, 32768, 0, 65536}},
        {{inf, 1, -inf, 0.5}, {0, 65536, 0, 32768}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
        {{-1, -2, nan, -inf}, {0, 0, 0, 0}},
        {{1e300, 1e300, 5e-324, 0}, {65536, 65536, 0, 0}},
        {{5e-324, 0, 0, 0}, {65536, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        npy_save(spath("a.npy"), c.in.data(), {2, 2});
        std::unique_ptr<HMImage> img(loadNpyImage(path("a.npy")));
        ASSERT_TRUE(img);
        const float* v = img->getContinuousData();
        EXPECT_EQ(std::vector<float>(v, v + 4), c.out);
    }
}

TEST_F(NpyTest, OnlyTwoDimensionalArraysAreImages)
{
    const std::vector<double> values = ramp(8);
    npy_save(spath("one.npy"), values.data(), {8});
    // A wrong dimension count gives a null image, while a missing file throws; the messages below
    // are checked word for word.
    EXPECT_EQ(loadNpyImage(path("one.npy")), nullptr);
    npy_save(spath("three.npy"), values.data(), {2, 2, 2});
    EXPECT_EQ(loadNpyImage(path("three.npy")), nullptr);
    try {
        loadNpyImage(path("missing.npy"));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "npy_load: Unable to open file " + spath("missing.npy"));
    }
    try {
        loadNpzImage(path("missing.npz"));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
            "npz_load: Error! Unable to open file " + spath("missing.npz") + "!");
    }
}

TEST_F(NpyTest, ArchivesGiveTheFirstTwoDimensionalMemberByName)
{
    const std::vector<double> values = ramp(8);
    // Mode "w" starts a new archive and "a" adds a member to it.
    npz_save(spath("x.npz"), "b", values.data(), {2, 4}, "w");
    npz_save(spath("x.npz"), "a", values.data(), {2, 2, 2}, "a");
    // "a" sorts first but is three-dimensional, so the two-dimensional "b" (width 4) is chosen.
    std::unique_ptr<HMImage> img(loadNpzImage(path("x.npz")));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->getWidth(), 4); // b
    npz_save(spath("x.npz"), "a", values.data(), {4, 2}, "w");
    npz_save(spath("x.npz"), "b", values.data(), {2, 4}, "a");
    // Both members are two-dimensional now, so "a" (width 2) wins over "b".
    img.reset(loadNpzImage(path("x.npz")));
    ASSERT_TRUE(img);
    EXPECT_EQ(img->getWidth(), 2); // a
    npz_save(spath("x.npz"), "a", values.data(), {8}, "w");
    // With no two-dimensional member at all the result is null rather than an error.
    EXPECT_EQ(loadNpzImage(path("x.npz")), nullptr);

    EXPECT_EQ(npz_load(spath("x.npz"), "a").shape, (std::vector<uint64_t> {8}));
    try {
        npz_load(spath("x.npz"), "zz");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(
            std::string(e.what()), "npz_load: Variable name zz not found in " + spath("x.npz"));
    }
}

TEST_F(NpyTest, AppendingRows)
{
    // Grow the first dimension across a header-length step: the old rows
    // must move behind the longer header.
    bool crossed = false;
    // Each extra 1 in the shape lengthens the dict, moving it toward a 16-byte boundary; once it
    // sits close enough, the extra digit from n to n + 1 (9 to 10, 99 to 100, 999 to 1000) needs a
    // further 16 bytes of header.
    for (int ones = 0; ones < 8 && !crossed; ++ones) {
        for (uint64_t n : {9u, 99u, 999u}) {
            std::vector<uint64_t> shape = {n}, step = {1};
            for (int k = 0; k < ones; ++k) {
                shape.push_back(1);
                step.push_back(1);
            }
            shape.push_back(2);
            step.push_back(2);
            std::vector<uint64_t> grown = shape;
            grown[0] = n + 1;
            // If the padding absorbs the extra digit, the header keeps its size and this shape
            // does not test the move.
            if (build_npy_header(shape).size() == build_npy_header(grown).size())
                continue;
            crossed = true;
            const std::vector<double> first = ramp(n * 2);
            const std::vector<double> more = {-1.0, -2.0};
            npy_save(spath("grow.npy"), first.data(), shape, "w");
            // Appending a {1, ..., 2} block adds one row and rewrites the first dimension in the
            // header.
            npy_save(spath("grow.npy"), more.data(), step, "a");
            const NumpyArray a = npy_load(spath("grow.npy"));
            EXPECT_EQ(a.shape, grown);
            EXPECT_EQ(a.data<double>()[0], 0.0);
            EXPECT_EQ(a.data<double>()[n * 2 - 1], double(n * 2 - 1));
            // Index n * 2 + 1 is the second value of the appended row, found only if the old rows
            // were moved behind the longer header.
            EXPECT_EQ(a.data<double>()[n * 2 + 1], -2.0);
            break;
        }
    }
    // Fails if no combination crossed a boundary, which would leave the check above untested.
    EXPECT_TRUE(crossed);

    const std::vector<double> values = ramp(6);
    npy_save(spath("rows.npy"), values.data(), {3, 2}, "w");
    npy_save(spath("rows.npy"), values.data(), {3, 2}, "a");
    EXPECT_EQ(npy_load(spath("rows.npy")).shape, (std::vector<uint64_t> {6, 2}));
    const std::vector<unsigned char> before = readBytes(spath("rows.npy"));
    // Trailing dimensions that differ from the file's ({2, 3} against {_, 2}, or a 1-D shape) are
    // refused with an exception, and the file must remain byte for byte as it was.
    EXPECT_THROW(npy_save(spath("rows.npy"), values.data(), {2, 3}, "a"), std::runtime_error);
    EXPECT_THROW(npy_save(spath("rows.npy"), values.data(), {6}, "a"), std::runtime_error);
    EXPECT_EQ(readBytes(spath("rows.npy")), before);
    // Appending to a file that does not exist writes it.
    npy_save(spath("new.npy"), values.data(), {3, 2}, "a");
    EXPECT_EQ(npy_load(spath("new.npy")).shape, (std::vector<uint64_t> {3, 2}));
}

TEST_F(NpyTest, WriteErrorsAreReported)
{
    std::unique_ptr<HMImage> img(
        continuous(2, 2, {1, 2, 3, 4}, Palette<unsigned int>::createGray256()));
    // A missing directory makes the image save return false instead of throwing.
    EXPECT_FALSE(saveImageAsNpy(path("no/such/dir/a.npy"), *img, false));
    EXPECT_FALSE(saveImageAsNpy(path("no/such/dir/a.npz"), *img, true));
    // Writes to /dev/full fail for lack of space, which covers failures that show up only while
    // writing: the image save returns false, npy_save throws.
    if (QFileInfo::exists("/dev/full")) {
        EXPECT_FALSE(saveImageAsNpy("/dev/full", *img, false));
        EXPECT_FALSE(saveImageAsNpy("/dev/full", *img, true));
        const std::vector<double> v = ramp(4);
        EXPECT_THROW(npy_save("/dev/full", v.data(), {2, 2}), std::runtime_error);
    }
    std::unique_ptr<HMImage> notContinuous(
        indexed32(1, 1, {0}, Palette<unsigned int>::createGray256()));
    // Only continuous images can be saved; an indexed one is refused before any file is created.
    EXPECT_FALSE(saveImageAsNpy(path("b.npy"), *notContinuous, false));
    EXPECT_FALSE(QFileInfo::exists(path("b.npy")));
}

TEST_F(NpyTest, NumpyReadsOurFilesTheRightWayUp)
{
    REQUIRE_PYTHON();
    // Pixel (x, y) of a 3x2 image holds 10 y + x.
    std::unique_ptr<HMImage> img(
        continuous(3, 2, {0, 1, 2, 10, 11, 12}, Palette<unsigned int>::createGray256()));
    ASSERT_TRUE(saveImageAsNpy(path("img.npy"), *img, false));
    ASSERT_TRUE(saveImageAsNpy(path("img.npz"), *img, true));
    const std::vector<double> values = ramp(5);
    npz_save(spath("two.npz"), "first", values.data(), {5}, "w");
    npz_save(spath("two.npz"), "second", values.data(), {1, 5}, "a");
    const std::string out = python(R"(
import numpy as np, zipfile
a = np.load('img.npy')
print(a.shape, a.dtype, a[1, 2], a[0, 1], a.flags['C_CONTIGUOUS'])
z = np.load('img.npz')
print(sorted(z.files), z['img'].shape, z['img'].dtype, z['img'][1, 0])
for name in ('img.npz', 'two.npz'):
    with zipfile.ZipFile(name) as f:
        print(f.testzip(), [(i.filename, i.compress_type, i.file_size) for i in f.infolist()])
t = np.load('two.npz')
print(t['first'].tolist(), t['second'].shape)
)");
    // compress_type 0 means stored members; 128 is an 80-byte header plus 6 doubles and 120 an
    // 80-byte header plus 5 doubles, and testzip() printing None means every CRC checked out. The
    // member names get ".npy" added.
    EXPECT_EQ(out,
        "(2, 3) float64 12.0 1.0 True\n"
        "['img'] (2, 3) float64 10.0\n"
        "None [('img.npy', 0, 128)]\n"
        "None [('first.npy', 0, 120), ('second.npy', 0, 120)]\n"
        "[0.0, 1.0, 2.0, 3.0, 4.0] (1, 5)\n");
}

TEST_F(NpyTest, WeReadNumpysFiles)
{
    REQUIRE_PYTHON();
    python(R"(
import numpy as np
a = np.array([[0, 1, 2], [4, 5, 6]], dtype=np.float64)   # a[y, x]
np.save('c.npy', a)
np.save('f.npy', np.asfortranarray(a))
np.savez('plain.npz', b=a, a=np.zeros((2, 2, 2)))
np.savez_compressed('packed.npz', a=a, b=np.ones(3))
np.save('f4.npy', a.astype(np.float32))
np.save('u1.npy', a.astype(np.uint8))
np.save('i8.npy', a.astype(np.int64))
np.save('big.npy', a.astype('>f8'))
np.save('u2.npy', a.astype('<U2'))
)");
    // C order, Fortran order, a plain archive whose 3-D "a" is skipped for "b", a deflated
    // archive, float32 and uint8 all load as the same 3x2 image: the maximum 6 maps to 65536, so
    // each value v becomes 65536 * v / 6.
    for (const char* name : {"c.npy", "f.npy", "f4.npy", "u1.npy", "plain.npz", "packed.npz"}) {
        const QString file = path(name);
        std::unique_ptr<HMImage> img(
            file.endsWith("npz") ? loadNpzImage(file) : loadNpyImage(file));
        ASSERT_TRUE(img) << name;
        ASSERT_EQ(img->getWidth(), 3) << name;
        ASSERT_EQ(img->getHeight(), 2) << name;
        const float* v = img->getContinuousData();
        EXPECT_EQ(std::vector<float>(v, v + 6),
            (std::vector<float> {
                0.0f, 65536.0f / 6, 65536.0f / 3, 65536.0f * 4 / 6, 65536.0f * 5 / 6, 65536.0f}))
            << name;
    }
    const std::map<std::string, NumpyArray> members = npz_load(spath("packed.npz"));
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members.at("b").shape, (std::vector<uint64_t> {3}));
    EXPECT_EQ(members.at("b").data<double>()[2], 1.0);
    EXPECT_TRUE(npy_load(spath("f.npy")).fortranOrder);
    // int64, big-endian doubles and unicode strings are refused with an "unsupported element type"
    // error rather than read.
    for (const char* name : {"i8.npy", "big.npy", "u2.npy"}) {
        try {
            loadNpyImage(path(name));
            ADD_FAILURE() << name << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("unsupported element type"), std::string::npos)
                << e.what();
        }
    }
}

TEST_F(NpyTest, HostileFilesEndInAnError)
{
    const std::vector<double> values = ramp(6);
    npy_save(spath("base.npy"), values.data(), {2, 3});
    const std::vector<unsigned char> npy = readBytes(spath("base.npy"));
    npz_save(spath("base.npz"), "img", values.data(), {2, 3}, "w");
    const std::vector<unsigned char> npz = readBytes(spath("base.npz"));

    // A deflated member made here: local header + raw deflate of the NPY bytes.
    std::vector<unsigned char> deflated;
    {
        // compressBound plus 64 bytes of slack is enough for a single deflate call to finish.
        std::vector<unsigned char> packed(compressBound(uLong(npy.size())) + 64);
        z_stream s;
        std::memset(&s, 0, sizeof s);
        // Window bits of -15 give raw deflate with no zlib header or trailer, the form ZIP members
        // use.
        ASSERT_EQ(deflateInit2(&s, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
        s.next_in = const_cast<Bytef*>(npy.data());
        s.avail_in = uInt(npy.size());
        s.next_out = packed.data();
        s.avail_out = uInt(packed.size());
        ASSERT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
        packed.resize(s.total_out);
        deflateEnd(&s);
        // Starts from the stored archive's 30-byte local header and changes the method to 8
        // (deflate) and the two size fields; the other fields, such as the name length, stay as
        // they were.
        deflated = std::vector<unsigned char>(npz.begin(), npz.begin() + 30);
        deflated[8] = 8;
        put32(deflated, 18, uint32_t(packed.size()));
        put32(deflated, 22, uint32_t(npy.size()));
        deflated.insert(deflated.end(), {'i', 'm', 'g', '.', 'n', 'p', 'y'});
        deflated.insert(deflated.end(), packed.begin(), packed.end());
        // A bare end record, "PK\5\6" and 18 zero bytes making the 22 bytes, with no central
        // directory; the loader walks the local headers.
        const std::vector<unsigned char> end = {'P', 'K', 5, 6};
        deflated.insert(deflated.end(), end.begin(), end.end());
        deflated.resize(deflated.size() + 18, 0);
    }
    writeBytes(spath("deflated.npz"), deflated);
    std::unique_ptr<HMImage> ok(loadNpzImage(path("deflated.npz")));
    // The deflated archive must load, or the hostile variants built from it would fail for the
    // wrong reason.
    ASSERT_TRUE(ok); // the base of the hostile variants below is sound
    EXPECT_EQ(ok->getWidth(), 3);

    // Takes the bytes by value and returns a copy with the low `bytes` bytes of v written
    // little-endian at `at`.
    auto patched = [](std::vector<unsigned char> b, size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
        return b;
    };
    struct Case {
        const char* what;
        const char* suffix;
        std::vector<unsigned char> bytes;
    };
    // Flag bits 0 (encrypted) and 3 (data descriptor) sit at offset 6, the method at 8, the sizes
    // at 18 and 22, and the name and extra-field lengths at 26 and 28. 4294967296 squared and
    // 2305843009213693952 times 8 both equal 2^64, so 64-bit arithmetic overflows. A stored member
    // of 90 bytes is shorter than the 128 its header and data need, and 0xFFFFFFFF marks zip64
    // sizes.
    std::vector<Case> cases = {
        {"empty npy", "npy", {}},
        {"bad magic", "npy", patched(npy, 1, 'X', 1)},
        {"version 9", "npy", patched(npy, 6, 9, 1)},
        {"header longer than the file", "npy", patched(npy, 8, 0xFFFF, 2)},
        {"descr missing", "npy", npyWith("{'fortran_order': False, 'shape': (2, 3), }", 48)},
        {"descr not a type", "npy",
            npyWith("{'descr': [('a', '<i4')], 'fortran_order': False, 'shape': (2, 3), }", 24)},
        {"descr objects", "npy",
            npyWith("{'descr': '|O', 'fortran_order': False, 'shape': (2, 3), }", 48)},
        {"descr big-endian", "npy",
            npyWith("{'descr': '>f8', 'fortran_order': False, 'shape': (2, 3), }", 48)},
        {"descr int64", "npy",
            npyWith("{'descr': '<i8', 'fortran_order': False, 'shape': (2, 3), }", 48)},
        {"descr word size 0", "npy",
            npyWith("{'descr': '<f0', 'fortran_order': False, 'shape': (2, 3), }", 48)},
        {"fortran_order missing", "npy", npyWith("{'descr': '<f8', 'shape': (2, 3), }", 48)},
        {"shape missing", "npy", npyWith("{'descr': '<f8', 'fortran_order': False, }", 48)},
        {"shape unterminated", "npy",
            npyWith("{'descr': '<f8', 'fortran_order': False, 'shape': (2, 3, }", 48)},
        {"shape garbage", "npy",
            npyWith("{'descr': '<f8', 'fortran_order': False, 'shape': (2, x), }", 48)},
        {"shape beyond 64 bits", "npy",
            npyWith(
                "{'descr': '<f8', 'fortran_order': False, 'shape': (99999999999999999999999, 1), }",
                48)},
        {"element count overflows", "npy",
            npyWith("{'descr': '<f8', 'fortran_order': False, 'shape': (4294967296, 4294967296), }",
                48)},
        {"huge shape, little data", "npy",
            npyWith("{'descr': '<f8', 'fortran_order': False, 'shape': (1000000, 1000000), }", 48)},
        {"byte count overflows", "npy",
            npyWith("{'descr': '<f8', 'fortran_order': False, 'shape': (2305843009213693952, 1), }",
                48)},
        {"zero dimension", "npy",
            npyWith("{'descr': '<f8', 'fortran_order': False, 'shape': (0, 3), }", 0)},
        {"huge row, no data", "npy",
            npyWith("{'descr': '|u1', 'fortran_order': False, 'shape': (1, 600000000), }", 0)},
        {"empty npz", "npz", {}},
        {"not a zip", "npz", npy},
        {"stored size beyond the file", "npz",
            patched(patched(npz, 18, 0x7FFFFFFF, 4), 22, 0x7FFFFFFF, 4)},
        {"stored sizes disagree", "npz", patched(npz, 22, 5, 4)},
        {"stored member shorter than its array", "npz",
            patched(patched(npz, 18, 90, 4), 22, 90, 4)},
        {"name beyond the file", "npz", patched(npz, 26, 0xFFFF, 2)},
        {"extra field beyond the file", "npz", patched(npz, 28, 0xFFFF, 2)},
        {"name too short", "npz", patched(npz, 26, 2, 2)},
        {"method 12", "npz", patched(npz, 8, 12, 2)},
        {"encrypted", "npz", patched(npz, 6, 1, 2)},
        {"data descriptor", "npz", patched(npz, 6, 8, 2)},
        {"zip64 sizes without field", "npz", patched(npz, 18, 0xFFFFFFFF, 4)},
        {"deflated: stated size too large", "npz",
            patched(deflated, 22, uint32_t(npy.size() + 100), 4)},
        {"deflated: stated size too small", "npz",
            patched(deflated, 22, uint32_t(npy.size() - 8), 4)},
        {"deflated: stated size huge", "npz", patched(deflated, 22, 0xF0000000, 4)},
        {"deflated: compressed size short", "npz", patched(deflated, 18, 10, 4)},
    };
    // Every third length of the NPY file, from empty to one byte short.
    for (size_t cut = 0; cut < npy.size(); cut += 3)
        cases.push_back({"truncated npy", "npy",
            std::vector<unsigned char>(npy.begin(), npy.begin() + long(cut))});
    // Cut inside the first member. (Cut later, in the central directory, the
    // member is whole and still loads: the walk reads the local headers.)
    const size_t memberEnd = 30 + 7 + npy.size();
    for (size_t cut = 0; cut < memberEnd; cut += 3)
        cases.push_back({"truncated npz", "npz",
            std::vector<unsigned char>(npz.begin(), npz.begin() + long(cut))});
    // Each length from just past the local header up to just before the full 22-byte end record.
    for (size_t cut = 30; cut + 22 < deflated.size(); ++cut) {
        std::vector<unsigned char> b(deflated.begin(), deflated.begin() + long(cut));
        cases.push_back({"truncated deflated member", "npz", b});
    }
    {
        // Damaged deflate data.
        std::vector<unsigned char> b = deflated;
        // Bytes 40 to 49 are in the deflate data, which starts at byte 37.
        for (size_t i = 40; i < 50 && i < b.size(); ++i)
            b[i] ^= 0x5A;
        cases.push_back({"corrupt deflate stream", "npz", b});
    }

    // Each case passes if it gives a null image or throws a runtime_error with a message; a crash
    // or any other exception fails the test.
    for (const Case& c : cases) {
        const std::string file = tmp_.path(std::string("hostile.") + c.suffix);
        writeBytes(file, c.bytes);
        try {
            std::unique_ptr<HMImage> img(std::string(c.suffix) == "npy"
                    ? loadNpyImage(QString::fromStdString(file))
                    : loadNpzImage(QString::fromStdString(file)));
            EXPECT_FALSE(img) << c.what;
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(std::string(e.what()).empty()) << c.what;
        }
    }
}
