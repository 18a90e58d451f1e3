#pragma once
// A GLSL program built from a vertex and a fragment source, with an optional
// table of float parameters "p0", "p1", ... uploaded as uniforms.
//
// The object itself makes no GL call until build(); the widget that owns it
// deletes the GL program (release()) while its context is current.

#include <string>
#include <vector>

class ShaderProgram {
public:
    ShaderProgram(const std::string& fragmentSource, const std::string& vertexSource);
    ShaderProgram(const std::string& fragmentSource, const std::string& vertexSource, int count,
        const int* componentCounts, const float* values);
    // The copy has the sources and parameters, but no program.
    ShaderProgram(const ShaderProgram& other);
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void clearParameters();
    void setParameters(int count, const int* componentCounts, const float* values);
    // The next build() compiles the new source.
    void setFragmentSource(const std::string& source);
    const std::string& fragmentSource() const { return fragmentSource_; }
    const std::string& vertexSource() const { return vertexSource_; }

    // Compiles and links once; compiler and linker errors go to standard
    // output with the driver's log. A program built before is deleted. Needs
    // a current context.
    void build();
    // Deletes the GL program; needs the context it was built in.
    void release();
    bool isBuilt() const { return built_; }
    // The GL program name, 0 while there is none.
    unsigned int program() const { return program_; }

    // Uploads one parameter (glUniform1fv .. 4fv by its component count).
    // An index out of range does nothing; a count outside 1..4 throws.
    void setParameter(int index, const float* values);
    // Uploads every parameter whose count is 1..4.
    void uploadParameters();
    int parameterCount() const { return static_cast<int>(componentCounts_.size()); }
    const std::string& parameterName(int index) const { return names_.at(index); }

private:
    void upload(int index) const;
    int offsetOf(int index) const;

    bool built_ = false;
    unsigned int program_ = 0;
    std::vector<int> componentCounts_;
    std::vector<float> values_;
    std::vector<std::string> names_;
    std::string vertexSource_;
    std::string fragmentSource_;
};
