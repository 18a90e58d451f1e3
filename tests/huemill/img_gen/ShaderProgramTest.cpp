// The shader program's parameter table; no GL is needed until a build or an
// upload.
#include "huemill/img_gen/ShaderProgram.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(ShaderProgramTest, ParametersAreNamedCopiedAndChecked)
{
    const int counts[] = {1, 3, 2};
    const float values[] = {1, 2, 3, 4, 5, 6};
    ShaderProgram program("fragment", "vertex", 3, counts, values);
    EXPECT_EQ(3, program.parameterCount());
    EXPECT_EQ("p0", program.parameterName(0));
    EXPECT_EQ("p2", program.parameterName(2));
    EXPECT_FALSE(program.isBuilt());
    EXPECT_EQ(0u, program.program());

    const ShaderProgram copy(program);
    EXPECT_EQ("fragment", copy.fragmentSource());
    EXPECT_EQ("vertex", copy.vertexSource());
    EXPECT_EQ(3, copy.parameterCount());
    EXPECT_FALSE(copy.isBuilt());
    EXPECT_EQ(0u, copy.program());

    // Out of range: nothing happens (and no GL call is made).
    const float one[] = {9};
    program.setParameter(-1, one);
    program.setParameter(3, one);

    const int bad[] = {5};
    const float five[] = {1, 2, 3, 4, 5};
    program.setParameters(1, bad, five);
    EXPECT_EQ(1, program.parameterCount());
    EXPECT_THROW(program.setParameter(0, five), std::out_of_range);

    program.clearParameters();
    EXPECT_EQ(0, program.parameterCount());
    program.setFragmentSource("other");
    EXPECT_EQ("other", program.fragmentSource());
}
