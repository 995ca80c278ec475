#pragma once
// The demo: a made-up photographer's album with award comments of the groups in the sample
// GroupInfo.txt, served with its pictures, photo pages, login page and version endpoint, so the
// program can be tried without a key of the real service.
#include <memory>
#include <string>

#include "base/Version.h"
#include "standin/StandInAlbum.h"
#include "standin/StandInService.h"

namespace standin {

inline constexpr const char* DemoUserId = "53719264@N07";
inline constexpr int DemoPhotoCount = 150;
// Where the demo answers the program's version question, and with what: the program's own
// version, so the demo never offers an update.
inline constexpr const char* DemoVersionPath = "/quillmark/version";
inline constexpr const char* DemoVersion = QUILLMARK_VERSION;

// The demo album, the same on every call. Its page and picture addresses still point at the real
// service until InstallDemo points them at the stand-in.
std::shared_ptr<StandInAlbum> MakeDemoAlbum();

// Makes the service answer as the demo: authorisation with these credentials, the album, every
// picture its size lists name, a page per photo and the version endpoint.
void InstallDemo(StandInService& service, const std::string& apiKey, const std::string& sharedSecret);

} // namespace standin
