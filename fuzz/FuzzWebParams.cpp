// Parameter lists under a random sequence of operations, checked against a plain list of
// entries after every step: the text, the query read back, and the signature's invariants.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "flickr/ApiSignature.h"
#include "flickr/WebParams.h"
#include "fuzz/FuzzCheck.h"
#include "base/Errors.h"

namespace {

using Entries = std::vector<std::string>;

std::string NameOf(const std::string& entry)
{
    const size_t eq = entry.find('=');
    return eq == std::string::npos ? std::string() : entry.substr(0, eq);
}

int Find(const Entries& entries, const std::string& name)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (NameOf(entries[i]) == name)
            return static_cast<int>(i);
    return -1;
}

std::string Join(const Entries& entries)
{
    std::string text;
    for (size_t i = 0; i < entries.size(); ++i)
        text += (i ? "\r\n" : "") + entries[i];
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
            FUZZ_REQUIRE(std::isxdigit(static_cast<unsigned char>(high)) && !std::islower(static_cast<unsigned char>(high)));
            FUZZ_REQUIRE(std::isxdigit(static_cast<unsigned char>(low)) && !std::islower(static_cast<unsigned char>(low)));
            const char decoded = static_cast<char>(HexValue(high) * 16 + HexValue(low));
            FUZZ_REQUIRE(!std::isalnum(static_cast<unsigned char>(decoded)) || static_cast<unsigned char>(decoded) >= 128);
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
    const auto pairs = DecodeQuery(params.QueryString());
    FUZZ_REQUIRE(pairs.size() == model.size());
    for (size_t i = 0; i < model.size(); ++i) {
        const std::string name = NameOf(model[i]);
        // By name: the value of the first entry with that name, empty for one without "=".
        const std::string& first = model[static_cast<size_t>(Find(model, name))];
        const size_t eq = first.find('=');
        FUZZ_REQUIRE(pairs[i].first == name);
        FUZZ_REQUIRE(pairs[i].second == (eq == std::string::npos ? std::string() : first.substr(eq + 1)));
    }
}

bool IsLowerHex(const std::string& text)
{
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string Folded(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return text;
}

// Names unique without regard to case, and no line break anywhere: the signature then depends
// on the set of parameters, not on the order they were added in.
bool OrderFree(const Entries& entries)
{
    std::vector<std::string> names;
    for (const std::string& entry : entries) {
        if (entry.find_first_of("\r\n") != std::string::npos || entry.find('=') == std::string::npos)
            return false;
        names.push_back(Folded(NameOf(entry)));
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
        for (auto it = model.rbegin(); it != model.rend(); ++it) {
            const size_t eq = it->find('=');
            reversed.SetParam(it->substr(0, eq), flickr::SendAlways, it->substr(eq + 1));
        }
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
        const int index = input.ConsumeIntegralInRange(-1, static_cast<int>(model.size()) + 1);
        switch (operation) {
        case 0: {
            const int mode = input.ConsumeIntegralInRange(0, 2);
            params.SetParam(name, mode, value);
            const int at = Find(model, name);
            if (mode == flickr::SendAlways || (mode == flickr::SendIfNotEmpty && !value.empty())) {
                if (at >= 0)
                    model[static_cast<size_t>(at)] = name + "=" + value;
                else
                    model.push_back(name + "=" + value);
            } else if (mode == flickr::SendIfNotEmpty && at >= 0) {
                model.erase(model.begin() + at);
            }
            break;
        }
        case 1: {
            const int at = Find(model, name);
            if (at >= 0)
                model.erase(model.begin() + at);
            const bool fits = index >= 0 && index < static_cast<int>(model.size());
            try {
                params.InsertParam(index, name, value);
                FUZZ_REQUIRE(fits);
                model.insert(model.begin() + index, name + "=" + value);
            } catch (const base::ListError&) {
                FUZZ_REQUIRE(!fits);
            }
            break;
        }
        case 2:
            params.Clear();
            model.clear();
            break;
        }
        FUZZ_REQUIRE(params.Count() == static_cast<int>(model.size()));
        FUZZ_REQUIRE(params.Text() == Join(model));
        CheckQuery(params, model);
    }
    CheckSignature(params, model, secret);
    return 0;
}
