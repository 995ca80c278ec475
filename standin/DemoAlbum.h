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

// The demo album as it stands on the day (UTC) of now, seconds since 1970, the same for every
// moment of that day: its newest photos uploaded over the last twelve weeks, each photo's
// comments spread from its upload to that day, so the report's weekly charts show them. Its
// page and picture addresses still point at the real service until InstallDemo points them at
// the stand-in.
std::shared_ptr<StandInAlbum> MakeDemoAlbum(int64_t now);

// The demo album once a few more award comments have arrived, shortly before now, on three of
// its ten newest photos: enough to change a star of each. A demo session's second Start finds it.
std::shared_ptr<StandInAlbum> MakeLaterDemoAlbum(int64_t now);

// Where the demo's square pictures lie, relative to the program's report.
inline constexpr const char* DemoPicturesPath = "pictures/";

// Makes the service answer as the demo: authorisation with these credentials, the album of
// today (the later one from the session's second listing on), the user's groups and pools
// (DemoGroups.h), every picture its size lists name, a page per photo and the version endpoint. With reportFolder, the
// folder of the program's report, the square pictures (the report's) are written to its DemoPicturesPath instead of
// served, and named by that relative path, so a report keeps showing them after the service has
// ended.
void InstallDemo(StandInService& service, const std::string& apiKey, const std::string& sharedSecret,
                 const std::string& reportFolder = "");

} // namespace standin
