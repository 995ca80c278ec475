#pragma once
// The class of an error as the tables of cases name it: its type's name without namespaces.
#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>

inline std::string ErrorClassName(const std::exception& error)
{
    int status = -1;
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(typeid(error).name(), nullptr,
                                                                                    nullptr, &status),
                                                                &std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : typeid(error).name();
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}
