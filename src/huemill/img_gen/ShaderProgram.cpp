/*
 * Keeps a vertex source, a fragment source and a flat float table of parameters p0, p1, ..., and
 * turns them into a GL program when asked. setParameters and setFragmentSource clear built_. The
 * next build() then deletes the old program and compiles and links a new one. setParameter and
 * uploadParameters write the table into uniforms of the program in use. The floats of parameter i
 * start at the sum of the earlier positive counts in values_.
 */
#include <GL/glew.h>

#include "huemill/img_gen/ShaderProgram.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

ShaderProgram::ShaderProgram(const std::string& fragmentSource, const std::string& vertexSource)
    : vertexSource_(vertexSource), fragmentSource_(fragmentSource)
{ }

ShaderProgram::ShaderProgram(const std::string& fragmentSource, const std::string& vertexSource,
    int count, const int* componentCounts, const float* values)
    : ShaderProgram(fragmentSource, vertexSource)
{
    setParameters(count, componentCounts, values);
}

// built_ and program_ keep their defaults, so the copy shares no GL name with the original and
// must be built itself.
ShaderProgram::ShaderProgram(const ShaderProgram& other)
    : componentCounts_(other.componentCounts_), values_(other.values_), names_(other.names_),
      vertexSource_(other.vertexSource_), fragmentSource_(other.fragmentSource_)
{ }

void ShaderProgram::clearParameters()
{
    componentCounts_.clear();
    values_.clear();
    names_.clear();
}

void ShaderProgram::setParameters(int count, const int* componentCounts, const float* values)
{
    // Each call replaces the whole table; names follow position, so index 2 is always "p2".
    clearParameters();
    size_t total = 0;
    for (int i = 0; i < count; ++i) {
        componentCounts_.push_back(componentCounts[i]);
        names_.push_back("p" + std::to_string(i));
        // Negative counts get a name but no floats, as in offsetOf; counts {2, 3, 1} read 6
        // values.
        if (componentCounts[i] > 0)
            total += static_cast<size_t>(componentCounts[i]);
    }
    values_.assign(values, values + total);
    // A changed table needs a new program (the old one is dropped on build).
    built_ = false;
}

void ShaderProgram::setFragmentSource(const std::string& source)
{
    fragmentSource_ = source;
    built_ = false;
}

namespace {

// Compiles one stage; a failure prints the caption and up to 511 characters
// of the driver's log to standard output.
GLuint compileStage(GLenum type, const std::string& source, const char* caption)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::cout << caption << log << std::endl;
    }
    // The shader is returned even when it failed to compile, so linking still runs and reports its
    // own error.
    return shader;
}

} // namespace

void ShaderProgram::build()
{
    if (built_)
        return;
    release();
    const GLuint vertex = compileStage(
        GL_VERTEX_SHADER, vertexSource_, "ERROR::SHADER::VERTEX::COMPILATION_FAILED\n");
    const GLuint fragment = compileStage(
        GL_FRAGMENT_SHADER, fragmentSource_, "ERROR::SHADER::FRAGMENT::COMPILATION_FAILED\n");
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        std::cout << "ERROR::SHADER::PROGRAM::LINKING_FAILED\n" << log << std::endl;
    }
    // Once linked, the program no longer needs the stage objects, so they are detached and deleted
    // here.
    glDetachShader(program_, vertex);
    glDetachShader(program_, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    // Set even when compiling or linking failed, so a broken source is not tried again until
    // setParameters or setFragmentSource clears the flag.
    built_ = true;
}

void ShaderProgram::release()
{
    if (program_ != 0)
        glDeleteProgram(program_);
    program_ = 0;
    built_ = false;
}

int ShaderProgram::offsetOf(int index) const
{
    int offset = 0;
    // Non-positive counts take no room: counts {2, 3, 1} put parameter 2 at offset 5.
    for (int i = 0; i < index; ++i)
        offset += componentCounts_[i] > 0 ? componentCounts_[i] : 0;
    return offset;
}

void ShaderProgram::upload(int index) const
{
    // glUniform writes to the program currently in use, so program() must be the bound one; a name
    // the shader lacks gives location -1, which GL ignores.
    const GLint location = glGetUniformLocation(program_, names_[index].c_str());
    const float* values = values_.data() + offsetOf(index);
    switch (componentCounts_[index]) {
    case 1:
        glUniform1fv(location, 1, values);
        break;
    case 2:
        glUniform2fv(location, 1, values);
        break;
    case 3:
        glUniform3fv(location, 1, values);
        break;
    case 4:
        glUniform4fv(location, 1, values);
        break;
    default:
        break;
    }
}

void ShaderProgram::setParameter(int index, const float* values)
{
    if (index < 0 || index >= parameterCount())
        return;
    // The table keeps counts outside 1..4, but they cannot be uploaded, so setting one throws
    // instead.
    const int count = componentCounts_[index];
    if (count < 1 || count > 4)
        throw std::out_of_range("shader parameter " + names_[index] + " has "
            + std::to_string(count) + " components; 1 to 4 are allowed");
    // The values are stored before the upload, so a later uploadParameters after a rebuild sends
    // them again.
    std::copy(values, values + count, values_.begin() + offsetOf(index));
    upload(index);
}

void ShaderProgram::uploadParameters()
{
    for (int i = 0; i < parameterCount(); ++i)
        if (componentCounts_[i] >= 1 && componentCounts_[i] <= 4)
            upload(i);
}
