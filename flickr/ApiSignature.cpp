#include "flickr/ApiSignature.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "base/CaseFold.h"
#include "base/Errors.h"

namespace flickr {

namespace {

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

std::array<unsigned char, 16> Md5(std::string_view bytes)
{
    std::array<unsigned char, 16> digest{};
    unsigned int length = 0;
    DigestContext context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size())
        throw base::Error("The MD5 digest is not available");
    return digest;
}

// Lower-casing makes "_" (95) sort before every letter (97 and up).
bool CaseInsensitiveLess(const std::string& a, const std::string& b)
{
    const auto fold = [](char c) { return static_cast<unsigned char>(base::FoldCase(c)); };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return fold(x) < fold(y); });
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    for (size_t hit; (hit = text.find(from, start)) != std::string::npos; start = hit + from.size()) {
        result.append(text, start, hit - start);
        result.append(to);
    }
    result.append(text, start, std::string::npos);
    text = std::move(result);
}

// The parameter lines as signed: a line break inside a value (CR LF, LF CR, CR or LF) starts a
// line of its own; a final line break adds no empty line.
std::vector<std::string> SignedLines(const std::string& text)
{
    std::string normalised = text;
    ReplaceAll(normalised, "\r\n", "\n");
    ReplaceAll(normalised, "\n\r", "\n");
    std::replace(normalised.begin(), normalised.end(), '\r', '\n');
    std::vector<std::string> lines;
    for (size_t start = 0; start < normalised.size();) {
        const size_t end = std::min(normalised.find('\n', start), normalised.size());
        lines.push_back(normalised.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

std::string ApiSignature(const WebParams& params, const std::string& secret)
{
    std::vector<std::string> sorted = SignedLines(params.Text());
    std::stable_sort(sorted.begin(), sorted.end(), CaseInsensitiveLess);

    std::string base = secret;
    for (const auto& line : sorted)
        base += line;
    std::erase(base, '=');

    static constexpr char Hex[] = "0123456789abcdef";
    std::string signature;
    for (const unsigned char byte : Md5(base)) {
        signature += Hex[byte >> 4];
        signature += Hex[byte & 0x0F];
    }
    return signature;
}

} // namespace flickr
