#include "flickr/ApiSignature.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "rtl/Exceptions.h"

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
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1
        || EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1
        || EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size())
        throw rtl::Exception("The MD5 digest is not available");
    return digest;
}

// Lower-casing makes "_" (95) sort before every letter (97 and up).
bool CaseInsensitiveLess(const std::string& a, const std::string& b)
{
    const auto fold = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return static_cast<unsigned char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte);
    };
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return fold(x) < fold(y); });
}

} // namespace

std::string ApiSignature(const TWebParams& params, const std::string& secret)
{
    TStringArray lines;
    lines.SetText(params.Text());
    std::vector<std::string> sorted;
    for (int i = 0; i < lines.Count(); ++i)
        sorted.push_back(lines.Get(i));
    std::stable_sort(sorted.begin(), sorted.end(), CaseInsensitiveLess);

    std::string base = secret;
    for (const auto& line : sorted)
        base += line;
    std::erase(base, '=');

    static constexpr char kHex[] = "0123456789abcdef";
    std::string signature;
    for (const unsigned char byte : Md5(base)) {
        signature += kHex[byte >> 4];
        signature += kHex[byte & 0x0F];
    }
    return signature;
}

} // namespace flickr
