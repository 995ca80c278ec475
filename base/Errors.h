#pragma once
#include <exception>
#include <string>

#include "base/Format.h"

namespace base {

// Base of every error the program raises; Message is what the error box shows.
class Error : public std::exception {
public:
    explicit Error(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

// Bad number text.
class ConvertError : public Error {
public:
    using Error::Error;
};

// A list index out of bounds.
class ListError : public Error {
public:
    using Error::Error;
};

// A file that cannot be read or written.
class FileError : public Error {
public:
    using Error::Error;
};

// The error of a list or table asked for a position it does not hold.
inline ListError ListIndexError(int index)
{
    return ListError(Format("List index out of bounds (%d)", index));
}

} // namespace base
