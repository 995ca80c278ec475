#pragma once
// The client's errors for failed service replies, and the class reference a group raises through.
#include <cstdint>
#include <exception>
#include <string>

#include "base/Errors.h"

namespace flickr {

// A reply with the status "fail"; Code is the service's error code.
class FlickrError : public base::Error {
public:
    explicit FlickrError(std::string message, int32_t code = 0)
        : base::Error(std::move(message)), Code(code) {}
    std::string ClassName() const override { return "FlickrError"; }

    int32_t Code;
};

DEFINE_ERROR_CLASS(FlickrBadResponseError, FlickrError); // status neither "fail" nor "ok"
DEFINE_ERROR_CLASS(FlickrAuthError, FlickrError);   // "fail" from the authorisation group

// Names one of the FlickrError classes, so a group can say which class its failures raise.
class FlickrErrorClass {
public:
    template <class E>
    static FlickrErrorClass Of()
    {
        return FlickrErrorClass(&Make<E>);
    }

    [[noreturn]] void Raise(const std::string& message, int32_t code) const
    {
        std::rethrow_exception(m_make(message, code));
    }

    bool operator==(const FlickrErrorClass&) const = default;

private:
    using MakeFunction = std::exception_ptr (*)(const std::string& message, int32_t code);

    explicit FlickrErrorClass(MakeFunction make) : m_make(make) {}

    template <class E>
    static std::exception_ptr Make(const std::string& message, int32_t code)
    {
        return std::make_exception_ptr(E(message, code));
    }

    MakeFunction m_make;
};

} // namespace flickr
