// Parameter lists under a random sequence of operations, checked against a plain list of
// name and value pairs after every step: the text, the query read back, and the signature's
// invariants.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "flickr/ApiSignature.h"
#include "flickr/WebParams.h"
#include "fuzz/FuzzCheck.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

Entries::iterator Find(Entries& entries, const std::string& name)
{
    return std::find_if(entries.begin(), entries.end(), [&name](const auto& entry) { return entry.first == name; });
}

std::string Join(const Entries& entries)
{
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i)
        text += (i ? "\r\n" : "") + entries[i].first + "=" + entries[i].second;
    return text;
}

int HexValue(char c)
{
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

// The query read back into (name, value) pairs; everything but letters and digits must be
// escaped.
std::vector<std::pair<std::string, std::string>> DecodeQuery(const std::string& query)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    if (query.empty())
        return pairs;
    pairs.emplace_back();
    std::string* target = &pairs.back().first;
    bool sawEquals = false;
    for (size_t i = 0; i < query.size(); ++i) {
        const char c = query[i];
        if (c == '&') {
            FUZZ_REQUIRE(sawEquals);
            pairs.emplace_back();
            target = &pairs.back().first;
            sawEquals = false;
        } else if (c == '=') {
            FUZZ_REQUIRE(!sawEquals);
            target = &pairs.back().second;
            sawEquals = true;
        } else if (c == '+') {
            *target += ' ';
        } else if (c == '%') {
            FUZZ_REQUIRE(i + 2 < query.size());
            const char high = query[i + 1], low = query[i + 2];
            FUZZ_REQUIRE(std::isxdigit(static_cast<unsigned char>(high)) &&
                         !std::islower(static_cast<unsigned char>(high)));
            FUZZ_REQUIRE(std::isxdigit(static_cast<unsigned char>(low)) &&
                         !std::islower(static_cast<unsigned char>(low)));
            const char decoded = static_cast<char>(HexValue(high) * 16 + HexValue(low));
            FUZZ_REQUIRE(!std::isalnum(static_cast<unsigned char>(decoded)) ||
                         static_cast<unsigned char>(decoded) >= 128);
            FUZZ_REQUIRE(decoded != ' ');
            *target += decoded;
            i += 2;
        } else {
            FUZZ_REQUIRE(std::isalnum(static_cast<unsigned char>(c)));
            *target += c;
        }
    }
    FUZZ_REQUIRE(sawEquals);
    return pairs;
}

void CheckQuery(const flickr::WebParams& params, const Entries& model)
{
    FUZZ_REQUIRE(DecodeQuery(params.QueryString()) == model);
}

bool IsLowerHex(const std::string& text)
{
    return text.size() == 32 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string Folded(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return text;
}

// Names unique without regard to case and without "=", and no line break anywhere: the
// signature then depends on the set of parameters, not on the order they were added in.
bool OrderFree(const Entries& entries)
{
    std::vector<std::string> names;
    for (const auto& [name, value] : entries) {
        if ((name + value).find_first_of("\r\n") != std::string::npos || name.find('=') != std::string::npos)
            return false;
        names.push_back(Folded(name));
    }
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

void CheckSignature(const flickr::WebParams& params, const Entries& model, const std::string& secret)
{
    const std::string before = params.Text();
    const std::string signature = flickr::ApiSignature(params, secret);
    FUZZ_REQUIRE(IsLowerHex(signature));
    FUZZ_REQUIRE(params.Text() == before);

    // Every "=" is dropped from the signed text, the secret's included.
    std::string plainSecret = secret;
    std::erase(plainSecret, '=');
    FUZZ_REQUIRE(flickr::ApiSignature(params, plainSecret) == signature);

    if (OrderFree(model)) {
        flickr::WebParams reversed;
        for (auto it = model.rbegin(); it != model.rend(); ++it)
            reversed.SetParam(it->first, flickr::ParamMode::SendAlways, it->second);
        FUZZ_REQUIRE(flickr::ApiSignature(reversed, secret) == signature);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const std::string secret = input.ConsumeRandomLengthString(24);
    flickr::WebParams params;
    Entries model;

    for (int step = 0; step < 16 && input.remaining_bytes() > 0; ++step) {
        const int operation = input.ConsumeIntegralInRange(0, 2);
        const std::string name = input.ConsumeRandomLengthString(12);
        const std::string value = input.ConsumeRandomLengthString(24);
        if (operation == 2) {
            params = flickr::WebParams();
            model.clear();
        } else {
            const auto mode = operation == 0 ? flickr::ParamMode::SendAlways : flickr::ParamMode::SendIfNotEmpty;
            params.SetParam(name, mode, value);
            const auto at = Find(model, name);
            if (mode == flickr::ParamMode::SendIfNotEmpty && value.empty()) {
                if (at != model.end())
                    model.erase(at);
            } else if (at != model.end()) {
                at->second = value;
            } else {
                model.emplace_back(name, value);
            }
        }
        FUZZ_REQUIRE(params.Pairs() == model);
        FUZZ_REQUIRE(params.Text() == Join(model));
        CheckQuery(params, model);
    }
    CheckSignature(params, model, secret);
    return 0;
}
