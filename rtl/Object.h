#pragma once
#include <string>

namespace rtl {

// Root of the program's class hierarchy: every object can name its class,
// which error messages such as "Cannot assign a %s to a %s" rely on.
class TObject {
public:
    virtual ~TObject() = default;
    virtual std::string ClassName() const { return "TObject"; }
};

} // namespace rtl
