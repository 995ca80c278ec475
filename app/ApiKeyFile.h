#pragma once
#include <optional>
#include <string>

namespace app {

// A Flickr application key and its shared secret, as the user typed them in.
struct ApiKeyPair {
    std::string Key;
    std::string Secret;
};

// The file in the data folder that keeps the pair when no keyring answers.
inline constexpr const char* ApiKeyFileName = "FlickrKey.dat";

// The pair of the file's "ApiKey=" and "SharedSecret=" lines; nothing when the file is missing or
// lacks either. Raises FileError when it cannot be read.
std::optional<ApiKeyPair> ReadApiKeyFile(const std::string& path);

// Replaces the file with the pair's two lines. The secret is a credential: the file is readable
// by its owner only and written to a temporary file renamed over the old one. Raises FileError.
void WriteApiKeyFile(const std::string& path, const ApiKeyPair& pair);

// Removes the file; a missing file is no fault. Raises FileError when it cannot be removed.
void RemoveApiKeyFile(const std::string& path);

} // namespace app
