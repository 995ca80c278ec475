#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace flickr {

enum class ParamMode {
    SendAlways,     // the parameter goes out even with an empty value
    SendIfNotEmpty, // an empty value leaves the parameter out, and takes out one set before
};

// The parameters of one service call, in the order they are sent. A name occurs once.
class WebParams {
public:
    using Param = std::pair<std::string, std::string>;

    // Replaces the value of a parameter already there, in its place; adds a new one at the end.
    void SetParam(const std::string& name, ParamMode mode, const std::string& value);
    // "name=value" of each parameter, joined with CR LF, none after the last.
    std::string Text() const;
    std::string QueryString() const;
    const std::vector<Param>& Pairs() const { return m_params; }

private:
    std::vector<Param> m_params;
};

// Percent-encoding of every byte but letters and digits; a blank becomes "+".
std::string UrlEncode(std::string_view text);

} // namespace flickr
