#pragma once
// The client's errors for failed service replies, and the class reference a group raises through.
#include <cstdint>
#include <exception>
#include <string>

#include "rtl/Exceptions.h"

namespace flickr {

// A reply with the status "fail"; Code is the service's error code.
class EFlickrError : public rtl::Exception {
public:
    explicit EFlickrError(std::string message, int32_t code = 0)
        : rtl::Exception(std::move(message)), Code(code) {}
    std::string ClassName() const override { return "EFlickrError"; }

    int32_t Code;
};

RTL_EXCEPTION(EFlickrBadResponse, EFlickrError); // status neither "fail" nor "ok"
RTL_EXCEPTION(EFlickrAuthError, EFlickrError);   // "fail" from the authorisation group
RTL_EXCEPTION(EFlickrUploadError, EFlickrError); // the upload group's class; never raised here

// Names one of the EFlickrError classes, so a group can say which class its failures raise.
class TFlickrErrorClass {
public:
    template <class E>
    static TFlickrErrorClass Of()
    {
        return TFlickrErrorClass(&Make<E>);
    }

    [[noreturn]] void Raise(const std::string& message, int32_t code) const
    {
        std::rethrow_exception(FMake(message, code));
    }

    bool operator==(const TFlickrErrorClass&) const = default;

private:
    using TMake = std::exception_ptr (*)(const std::string& message, int32_t code);

    explicit TFlickrErrorClass(TMake make) : FMake(make) {}

    template <class E>
    static std::exception_ptr Make(const std::string& message, int32_t code)
    {
        return std::make_exception_ptr(E(message, code));
    }

    TMake FMake;
};

} // namespace flickr
