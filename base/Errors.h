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
    virtual std::string ClassName() const { return "Error"; }

    std::string Message;
};

#define DEFINE_ERROR_CLASS(Name, Base)                                       \
    class Name : public Base {                                               \
    public:                                                                  \
        using Base::Base;                                                    \
        std::string ClassName() const override { return #Name; }             \
    }

DEFINE_ERROR_CLASS(ConvertError, Error);  // bad number text
DEFINE_ERROR_CLASS(ListError, Error);     // list index out of bounds
DEFINE_ERROR_CLASS(FileError, Error);     // a file that cannot be read or written

// The error of a list or table asked for a position it does not hold.
inline ListError ListIndexError(int index)
{
    return ListError(Format("List index out of bounds (%d)", index));
}

} // namespace base
