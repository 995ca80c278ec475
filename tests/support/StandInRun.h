#pragma once
// What every test of a run against the stand-in service sets up the same way: the key and
// secret the stand-in's authorisation is made with, the settings that point a run at the
// service, the sleep seam recording the waits instead of sleeping, and small report templates.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/Settings.h"
#include "base/Sleep.h"
#include "flickr/PauseGenerator.h"
#include "standin/StandInService.h"
#include "tests/support/WholeFile.h"

// The requests of one method the service has had, in order.
inline std::vector<standin::StandInRequest> RequestsOf(const standin::StandInService& service,
                                                       const std::string& method)
{
    std::vector<standin::StandInRequest> requests;
    for (auto& request : service.Requests()) {
        if (request.Params.Value("method") == method)
            requests.push_back(request);
    }
    return requests;
}

inline constexpr const char* StandInApiKey = "0123456789abcdef0123456789abcdef";
inline constexpr const char* StandInSharedSecret = "fedcba9876543210";

// A run against the stand-in service at baseUrl, signing in as signIn says (OAuth through the
// stand-in's own endpoints).
inline base::Settings StandInRunSettings(const std::string& baseUrl,
                                         base::SignInMethod signIn = base::SignInMethod::Frob)
{
    base::Settings settings;
    settings.ApiKey = StandInApiKey;
    settings.SharedSecret = StandInSharedSecret;
    settings.ServiceBaseUrl = baseUrl;
    settings.SignIn = signIn;
    settings.OAuthBaseUrl = baseUrl + "services/oauth/";
    settings.PhotoPagePrefix = "http://www.flickr.com/photos/";
    // Where the stand-in's photo pages and pictures point.
    settings.PhotoPageUrl = "https://www.flickr.com/photos/";
    settings.PictureUrl = "https://live.staticflickr.com/";
    // Every run reads every photo, as the tests of the calls expect; those of the store set their own.
    settings.RereadDays = 0;
    return settings;
}

// For the life of the object, base::Sleep notes each wait in Waits (and calls OnWait) instead of
// sleeping, and the pauses after the calls start their sequence again.
class RecordedSleeps {
public:
    // The 2000 ms waits between the attempts of a call.
    size_t RetryWaits() const { return static_cast<size_t>(std::count(Waits.begin(), Waits.end(), 2000u)); }

    std::vector<unsigned> Waits;
    std::function<void()> OnWait; // e.g. to bring the service down between two calls

private:
    const base::SeamOverride<uint32_t> m_pausesFromStart{flickr::PauseGeneratorSeam(), flickr::PauseGeneratorStart};
    const base::SeamOverride<base::SleepFunction> m_sleeps{base::SleepSeam(), [this](unsigned ms) {
                                                               Waits.push_back(ms);
                                                               if (OnWait)
                                                                   OnWait();
                                                           }};
};

// html/ in the data folder, with a header and a footer of a few lines for the report.
inline void WriteSmallReportTemplates(const std::filesystem::path& dataFolder)
{
    std::filesystem::create_directory(dataFolder / "html");
    WriteWholeFile(dataFolder / "html" / "header.html", "<html>\n<table>\n  <tbody>\n");
    WriteWholeFile(dataFolder / "html" / "footer.html", "  <p>end</p>\n</html>\n");
}
