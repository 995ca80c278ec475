#pragma once
#include <exception>
#include <string>

#include "rtl/Format.h"

namespace rtl {

// Base of every error the program raises; Message is what the error box shows.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    virtual std::string ClassName() const { return "Exception"; }

    std::string Message;
};

#define RTL_EXCEPTION(Name, Base)                                            \
    class Name : public Base {                                               \
    public:                                                                  \
        using Base::Base;                                                    \
        std::string ClassName() const override { return #Name; }             \
    }

RTL_EXCEPTION(EConvertError, Exception);    // bad number text, impossible Assign
RTL_EXCEPTION(EListError, Exception);       // list index out of bounds
RTL_EXCEPTION(EInOutError, Exception);      // a file that cannot be read or written

// The error of a list or table asked for a position it does not hold.
inline EListError ListIndexError(int index)
{
    return EListError(Format("List index out of bounds (%d)", index));
}

} // namespace rtl
