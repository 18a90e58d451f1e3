// The state machine the AVI and WMV writers share, driven through a scripted
// format, so each transition is checked apart from any file format.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/video/MovieWriter.h"

namespace {

// A MovieWriter whose format hooks log each call in calls and fail on request, so the shared state
// machine can be driven without a file format.
class ScriptedWriter : public MovieWriter {
public:
    // closeAll runs here because it may call releaseOutput, and a base-class destructor would no
    // longer reach this class's override.
    ~ScriptedWriter() override { closeAll(); }

    HMRESULT openStream(int width, int height, int bitsPerPixel) override
    {
        calls.push_back("open");
        // fail sets the last error text and yields the failing result that openStream returns.
        if (failOpen)
            return fail("open failed");
        // Records the format of the first frame, which storeFrame later compares each frame
        // against.
        setFrameFormat(width, height, bitsPerPixel);
        return HM_S_OK;
    }
    HMRESULT storeFrame(int width, int height, const void*, int bitsPerPixel) override
    {
        calls.push_back("store");
        // A frame whose width, height or depth differs from the recorded format counts as a store
        // failure.
        if (failStore || !hasFrameFormat(width, height, bitsPerPixel)) {
            fail("store failed");
            // closeAll turns the writer CLOSED and calls releaseOutput while it is writing, which
            // logs "release writing".
            closeAll();
            return HM_E_FAIL;
        }
        return HM_S_OK;
    }

    bool failOpen = false, failStore = false, failRelease = false;
    std::vector<std::string> calls;

private:
    HMRESULT releaseOutput(bool wasWriting) override
    {
        calls.push_back(wasWriting ? "release writing" : "release");
        // wasWriting is true only after openStream succeeded, so failRelease matters only then.
        return wasWriting && failRelease ? fail("release failed") : HM_S_OK;
    }
};

// This writer never reads the frame data, so any address will do.
const int kPixel = 0;

} // namespace

TEST(MovieWriter, FirstFrameOpensThenFramesAppendAndFinishReleases)
{
    ScriptedWriter w;
    EXPECT_EQ(MovieWriter::STATE_READY, w.getState());
    // The first frame calls openStream and then storeFrame.
    EXPECT_EQ(HM_S_OK, w.writeFrame(4, 2, &kPixel, 32));
    EXPECT_EQ(MovieWriter::STATE_WRITING, w.getState());
    EXPECT_EQ(HM_S_OK, w.writeFrame(4, 2, &kPixel, 32));
    EXPECT_EQ(HM_S_OK, w.finish(4, 2, 32));
    EXPECT_EQ(MovieWriter::STATE_CLOSED, w.getState());
    EXPECT_STREQ("Method Succeeded", w.getLastError());
    EXPECT_EQ((std::vector<std::string> {"open", "store", "store", "release writing"}), w.calls);
    // Closed: frames are refused without reaching the format.
    EXPECT_EQ(HM_E_FAIL, w.writeFrame(4, 2, &kPixel, 32));
    // Still four entries, because the closed writer did not call storeFrame.
    EXPECT_EQ(4u, w.calls.size());
}

TEST(MovieWriter, FinishWithoutFramesOpensAnEmptyMovie)
{
    ScriptedWriter w;
    // With no frames, finish still opens a stream at the given size before releasing it.
    EXPECT_EQ(HM_S_OK, w.finish(8, 8, 32));
    EXPECT_EQ((std::vector<std::string> {"open", "release writing"}), w.calls);
}

TEST(MovieWriter, OnlyTheFirstFailureIsKeptAndEveryLaterCallFails)
{
    struct Case {
        const char* name;
        bool failOpen, failStore, failRelease, changeSize;
        std::vector<std::string> calls;
        const char* error;
    };
    // In the open case the releases happen while not writing, so failRelease has no effect. finish
    // on the closed writer adds one more plain release. In the size case the 5-wide second frame
    // fails the size check.
    const Case cases[] = {
        {"open", true, false, true, false, {"open", "release", "release"}, "open failed"},
        {"store", false, true, true, false, {"open", "store", "release writing", "release"},
            "store failed"},
        {"size", false, false, false, true,
            {"open", "store", "store", "release writing", "release"}, "store failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedWriter w;
        w.failOpen = c.failOpen;
        w.failStore = c.failStore;
        w.failRelease = c.failRelease;
        HMRESULT first = w.writeFrame(4, 2, &kPixel, 32);
        if (c.changeSize) {
            EXPECT_EQ(HM_S_OK, first);
            first = w.writeFrame(5, 2, &kPixel, 32);
        }
        EXPECT_EQ(HM_E_FAIL, first);
        EXPECT_EQ(MovieWriter::STATE_CLOSED, w.getState());
        EXPECT_EQ(HM_E_FAIL, w.writeFrame(4, 2, &kPixel, 32));
        // finish on a closed writer only releases again (nothing is left).
        EXPECT_EQ(HM_E_FAIL, w.finish(4, 2, 32));
        EXPECT_EQ(c.calls, w.calls);
        // A later failure, such as a failing release, does not replace the first text.
        EXPECT_STREQ(c.error, w.getLastError());
    }
}

TEST(MovieWriter, AFileThatCannotBeFinishedFailsTheFinish)
{
    ScriptedWriter w;
    w.failRelease = true;
    EXPECT_EQ(HM_S_OK, w.writeFrame(4, 2, &kPixel, 32));
    EXPECT_EQ(HM_E_FAIL, w.finish(4, 2, 32));
    EXPECT_STREQ("release failed", w.getLastError());
}

TEST(MovieWriter, LongErrorTextsAreCut)
{
    ScriptedWriter w;
    // A text 40 characters too long is cut to kMaxErrorLength.
    w.setLastError(std::string(MovieWriter::kMaxErrorLength + 40, 'z').c_str());
    EXPECT_EQ(std::string(MovieWriter::kMaxErrorLength, 'z'), w.getLastError());
    // A null text leaves an empty error.
    w.setLastError(nullptr);
    EXPECT_STREQ("", w.getLastError());
}
