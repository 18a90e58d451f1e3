#pragma once
#include <stdexcept>
#include <string>

// The run cannot go on (the options could not be read); main reports the
// message and ends with an error code.
class ProcessException : public std::runtime_error {
public:
    explicit ProcessException(const std::string& message) : std::runtime_error(message) { }
};
