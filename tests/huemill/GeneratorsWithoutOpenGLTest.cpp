// The generator commands where no OpenGL context can be made: the offscreen
// platform of this binary has none. The real check runs; each command shows
// one box with the reason and opens no dialog, and the window goes on.
#include "huemill/MainWindowFixture.h"
#include "huemill/img_gen/OpenGLProbe.h"

class GeneratorsWithoutOpenGLTest : public MainWindowFixture { };

TEST_F(GeneratorsWithoutOpenGLTest, EachCommandShowsOneBoxAndOpensNoDialog)
{
    QString reason;
    if (OpenGLProbe::usable(&reason))
        GTEST_SKIP() << "this offscreen platform makes OpenGL contexts; nothing to check";
    EXPECT_TRUE(reason.startsWith("No OpenGL context can be made on this display."))
        << reason.toStdString();

    HuemillMainWindow& w = open();
    w.macroRecord();
    expectEveryGeneratorRefused(reason);
    EXPECT_EQ(w.getImage(), nullptr);
    EXPECT_EQ(w.getUndoSystem().count(), 0);
    EXPECT_EQ(w.getMacroSystem().count(), 0);

    // The window goes on answering its commands.
    w.setImage(new HMImage(2, 1, HMImage::MODE_INDEXED_8BIT, new unsigned char[4] {0, 1, 0, 0},
                   Palette<unsigned int>::createGray256()),
        QString(), true, false);
    const HMImage* before = w.getImage();
    action("Mirror horizontally")->trigger();
    ASSERT_NE(w.getImage(), nullptr);
    EXPECT_NE(w.getImage(), before);
    EXPECT_EQ(w.getUndoSystem().count(), 2);
}
