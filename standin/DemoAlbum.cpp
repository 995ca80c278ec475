#include "standin/DemoAlbum.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "standin/DemoGroups.h"
#include "standin/DemoPicture.h"
#include "standin/StandInAuth.h"

namespace standin {

namespace {

// A fixed sequence per photo, so the album never changes between runs or machines.
class DemoRandom {
public:
    explicit DemoRandom(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // lowest to highest, both included.
    int Between(int lowest, int highest) { return lowest + static_cast<int>(Next() % uint64_t(highest - lowest + 1)); }
    template <class T, size_t N>
    const T& Pick(const T (&items)[N])
    {
        return items[Next() % N];
    }

private:
    uint64_t m_state;
};

const char* const Titles[] = {
    "Morning fog over the river",
    "Harbour lights",
    "The red door",
    "Bicycle & shadow",
    "Tram lines",
    "Dandelion clock",
    "Blue hour on the bridge",
    "Street musician",
    "Rain & neon",
    "Fishing boats at rest",
    "Lighthouse",
    "Market day",
    "Dew on a spider web",
    "Autumn leaves",
    "Cat in the window",
    "Snowy bench",
    "Sunflowers",
    "Night train",
    "Reflections",
    "Stone stairs",
    "Pier at dusk",
    "Honeybee at work",
    "Rooftops",
    "Salt & pepper",
    "Old man & the sea wall",
    "Ladybird",
    "Chess in the park",
    "Poppies",
    "Cobbled lane",
    "Last light on the hills",
};
const char* const Series[] = {"", " II", " III", " IV", " V"};

const char* const Members[] = {
    "anna.berg",   "kees_vd",  "lumen_hunter", "mariaf",  "tom.h",      "pixelpia", "j_ortega",    "sunny_snaps",
    "o.lindqvist", "rachel.k", "grainy_days",  "petra_m", "wanderlens", "h.tanaka", "lucia.photo",
};

const char* const Chatter[] = {
    "Wonderful colours!",
    "Great composition.",
    "Love the light & the shadows.",
    "Fave!",
    "Stunning.",
    "What a moment!",
    "Very nice capture :)",
    "Lovely depth of field.",
    "Brilliant & moody.",
    "Thanks for sharing.",
    "This one is my favourite of the series.",
    "So peaceful.",
};

const char* const GoldenHourAwards[] = {
    "Beautiful light! You have received a Golden Hour Award. Please add this photo to "
    "<a href=\"https://www.flickr.com/groups/goldenhourawards/\">Golden Hour Awards</a> "
    "and give two awards to other photos.",
    "Seen & admired! This deserves a <b>Golden Hour Award</b> "
    "(<a href=\"https://www.flickr.com/groups/goldenhourawards/\">Golden Hour Awards</a>).",
};
const char* const StreetLifeAwards[] = {
    "Superb street moment! Awarded in "
    "<a href=\"https://www.flickr.com/groups/streetlife_invited/\">Street Life - Invited Images</a>.",
    "<a href=\"https://www.flickr.com/groups/streetlife_invited/\">Street Life - Invited Images</a> award: "
    "great timing!",
};
const char* const StreetLifeInvitation =
    "Hello, I'm an admin for a group called "
    "<a href=\"https://www.flickr.com/groups/streetlife_invited/\">Street Life - Invited Images</a>, "
    "and we'd love to have this added to the group! You are invited to post it.";
const char* const MacroGemAward =
    "Macro Gem Award - <a href=\"https://www.flickr.com/groups/macrogems/\">Macro Gems</a>. Please tag your photo.";
const char* const MacroGemsSeenIn =
    "Seen in <a href=\"https://www.flickr.com/groups/macrogems/\">Macro Gems</a>. Lovely detail!";
const char* const BlueHourSeen =
    "Seen in <a href=\"https://www.flickr.com/groups/bluehour_seen/\">Seen in Blue Hour</a>.";
// One comment that carries two groups' awards at once.
const char* const GoldenAndBlue =
    "Golden Hour Award (<a href=\"https://www.flickr.com/groups/goldenhourawards/\">Golden Hour Awards</a>) "
    "and seen in <a href=\"https://www.flickr.com/groups/bluehour_seen/\">Seen in Blue Hour</a>!";

// Comments that the demo's GroupRules.txt treats otherwise than GroupInfo.txt alone would: the
// group's old banner, the owner's thanks, an award its giver asks to delete, a member's pasted
// twice and the award desk's, which counts every time.
const char* const GoldenHourClassic =
    "Golden Hour Award, classic banner: "
    "<a href=\"https://www.flickr.com/groups/goldenhour_classic/\">Golden Hour Awards</a>";
const char* const OwnersThanks =
    "Thank you for the Golden Hour Award "
    "(<a href=\"https://www.flickr.com/groups/goldenhourawards/\">Golden Hour Awards</a>)!";
const char* const DeletedAward = "Posted on the wrong photo, please delete: Golden Hour Award "
                                 "(<a href=\"https://www.flickr.com/groups/goldenhourawards/\">Golden Hour Awards</a>)";
const char* const AwardDeskId = "41260735@N02";
const char* const AwardDeskName = "goldenhour_desk";

// The rule comments of photo number, after its others; none on most photos.
std::vector<AlbumComment> RuleCommentsOf(int number)
{
    const std::string award = GoldenHourAwards[0];
    switch (DemoPhotoCount - number) {
    case 0:
        return {{"Demo Photographer", OwnersThanks, 0, DemoUserId},
                {AwardDeskName, award, 0, AwardDeskId},
                {AwardDeskName, award, 0, AwardDeskId}};
    case 1: return {{"twice_tina", award}, {"twice_tina", award}, {"oldtimer", GoldenHourClassic}};
    case 2: return {{"mistaken_mo", DeletedAward}, {"bannerfan", GoldenHourClassic}};
    default: return {};
    }
}

enum Tier { tQuiet, tNormal, tPopular, tStar };

// The newest photos are the ones a first Start scans, so they are chosen to show every status.
Tier TierOf(int number, DemoRandom& random)
{
    static const Tier newest[] = {tStar,    tNormal, tPopular, tQuiet, tNormal,
                                  tPopular, tStar,   tNormal,  tQuiet, tPopular};
    if (number > DemoPhotoCount - 10)
        return newest[DemoPhotoCount - number];
    const int roll = random.Between(1, 10);
    return roll <= 3 ? tQuiet : roll <= 7 ? tNormal : roll <= 9 ? tPopular : tStar;
}

constexpr int64_t Day = 86400;

// The photos' uploads: the newest three days before the demo's day, the others 8 days apart, so
// the ten newest span the last twelve weeks.
int64_t UploadOf(int number, int64_t day)
{
    return day - (int64_t{DemoPhotoCount - number} * 8 + 3) * Day + 12 * 3600;
}

std::vector<std::string> CommentsOf(int number)
{
    DemoRandom random(static_cast<uint64_t>(number));
    struct Range {
        int Chatter[2], Golden[2], Street[2], Macro[2], Blue[2];
    };
    static const Range ranges[] = {
        {{0, 2}, {0, 1}, {0, 0}, {0, 0}, {0, 0}},
        {{2, 5}, {1, 6}, {0, 2}, {0, 2}, {0, 1}},
        {{3, 7}, {5, 9}, {2, 4}, {1, 3}, {0, 2}},
        {{4, 8}, {10, 13}, {4, 6}, {3, 4}, {1, 2}},
    };
    const Tier tier = TierOf(number, random);
    const Range& range = ranges[tier];
    const auto count = [&random](const int(&bounds)[2]) { return random.Between(bounds[0], bounds[1]); };

    std::vector<std::string> comments;
    const auto add = [&comments](int times, auto text) {
        for (int i = 0; i < times; ++i)
            comments.push_back(text());
    };
    add(count(range.Chatter), [&] { return std::string(random.Pick(Chatter)); });
    add(count(range.Golden), [&] { return std::string(random.Pick(GoldenHourAwards)); });
    add(count(range.Street), [&] { return std::string(random.Pick(StreetLifeAwards)); });
    add(count(range.Macro), [] { return std::string(MacroGemAward); });
    add(count(range.Blue), [] { return std::string(BlueHourSeen); });
    if (tier != tQuiet) {
        add(random.Between(0, 1), [] { return std::string(StreetLifeInvitation); });
        add(random.Between(0, 1), [] { return std::string(MacroGemsSeenIn); });
    }
    if (tier == tStar)
        comments.push_back(GoldenAndBlue);

    // Award comments outnumber the chatter on busy photos, so some of them stand back to back.
    for (size_t i = comments.size(); i > 1; --i)
        std::swap(comments[i - 1], comments[random.Next() % i]);
    return comments;
}

// Each photo's square picture under folder, as its address in the album names it.
void WriteSquarePictures(const StandInAlbum& album, const std::string& folder)
{
    const std::filesystem::path server = std::filesystem::path(folder) / StandInAlbum::PictureServer;
    std::filesystem::create_directories(server);
    for (int number = 1; number <= album.PhotoCount(); ++number) {
        const AlbumPhoto& photo = album.Photo(number);
        for (const AlbumSize& size : album.SizesOf(photo)) {
            if (size.Key != "sq")
                continue;
            std::ofstream file(server / (photo.Id + "_" + photo.Secret + "_s.jpg"), std::ios::binary | std::ios::trunc);
            file << EncodePng(size.Width, size.Height, DemoPicturePixels(number, size.Width, size.Height));
            if (!file.flush())
                throw std::runtime_error("The demo's pictures could not be written to " + folder);
        }
    }
}

std::string PhotoPage(const StandInAlbum& album, const AlbumPhoto& photo, const std::string& picture)
{
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + EscapeXml(photo.Title) +
                       "</title>\n<style>body{font:14px sans-serif;margin:24px;max-width:40em}"
                       "li{margin:6px 0}code{background:#eee;padding:2px}</style></head>\n<body>\n<h1>" +
                       EscapeXml(photo.Title) + "</h1>\n<img alt=\"\" src=\"" + EscapeXml(picture) + "\">\n" +
                       "<p>Demo album of " + EscapeXml(album.UserId()) +
                       ". To scan only this photo, choose "
                       "\"Single photo\" and paste <code>http://www.flickr.com/photos/" +
                       EscapeXml(album.UserId()) + "/" + photo.Id + "</code></p>\n<h2>Comments</h2>\n<ul>\n";
    // Award comments are shown as their text, links included, the way members wrote them.
    for (const AlbumComment& comment : photo.Comments)
        page += "<li><b>" + EscapeXml(comment.AuthorName) + "</b>: " + EscapeXml(comment.Text) + "</li>\n";
    return page + "</ul>\n</body></html>\n";
}

} // namespace

std::shared_ptr<StandInAlbum> MakeDemoAlbum(int64_t now)
{
    const int64_t day = now - now % Day;
    auto album = std::make_shared<StandInAlbum>(DemoUserId, DemoPhotoCount);
    constexpr int titleCount = static_cast<int>(std::size(Titles));
    for (int number = 1; number <= DemoPhotoCount; ++number) {
        AlbumPhoto& photo = album->Photo(number);
        photo.Title = std::string(Titles[(number - 1) % titleCount]) + Series[((number - 1) / titleCount) % 5];
        photo.DateUploaded = UploadOf(number, day);
        photo.LastUpdate = photo.DateUploaded;
        DemoRandom authors(static_cast<uint64_t>(number) + 1000);
        std::vector<AlbumComment> comments;
        for (const std::string& text : CommentsOf(number))
            comments.push_back({authors.Pick(Members), text});
        for (AlbumComment& comment : RuleCommentsOf(number))
            comments.push_back(std::move(comment));
        const auto count = static_cast<int64_t>(comments.size());
        for (int64_t i = 0; i < count; ++i) {
            AlbumComment& comment = comments[static_cast<size_t>(i)];
            comment.DateCreated = photo.DateUploaded + (day - photo.DateUploaded) * (i + 1) / (count + 1);
            photo.Comments.push_back(std::move(comment));
        }
    }
    return album;
}

std::shared_ptr<StandInAlbum> MakeLaterDemoAlbum(int64_t now)
{
    auto album = MakeDemoAlbum(now);
    const struct {
        int FromNewest; // 0: the newest photo
        int Times;
        const char* Text;
    } arrivals[] = {
        {1, 4, GoldenHourAwards[0]}, // 1 to 6 awards before: a star changes whatever their number
        {3, 1, BlueHourSeen},        // none before: a new line
        {5, 2, StreetLifeAwards[1]}, // 2 to 4 before
    };
    DemoRandom authors(2000);
    int64_t minutesAgo = 1;
    for (const auto& arrival : arrivals) {
        AlbumPhoto& photo = album->Photo(DemoPhotoCount - arrival.FromNewest);
        for (int i = 0; i < arrival.Times; ++i)
            photo.Comments.push_back({authors.Pick(Members), arrival.Text, now - 60 * minutesAgo++});
        photo.LastUpdate = photo.Comments.back().DateCreated;
    }
    return album;
}

void InstallDemo(StandInService& service, const std::string& apiKey, const std::string& sharedSecret,
                 const std::string& reportFolder)
{
    const int64_t now = std::time(nullptr);
    const std::shared_ptr<StandInAlbum> album = MakeDemoAlbum(now);
    const std::shared_ptr<StandInAlbum> later = MakeLaterDemoAlbum(now);
    const std::string root = service.BaseUrl();
    for (StandInAlbum* each : {album.get(), later.get()}) {
        each->PageBaseUrl = root + "photos/";
        each->ImageBaseUrl = root + "pictures/";
        if (!reportFolder.empty())
            each->SquareImageBaseUrl = DemoPicturesPath;
    }
    if (!reportFolder.empty())
        WriteSquarePictures(*album, reportFolder + "/" + DemoPicturesPath);

    auto auth = std::make_shared<StandInAuth>(apiKey, sharedSecret,
                                              StandInUser{DemoUserId, "demo", std::string("Demo Photographer")});
    InstallAuth(service, auth);
    // The first listing of a session reads today's album, every later one the album after the
    // arrivals: the session's second Start shows changed stars.
    auto listings = std::make_shared<std::atomic<int>>(0);
    InstallAlbum(
        service,
        [album, later, listings](const std::string& method) -> std::shared_ptr<const StandInAlbum> {
            const int listed = method == "flickr.photos.search" ? ++*listings : listings->load();
            return listed >= 2 ? later : album;
        },
        auth);
    InstallGroups(service, MakeDemoGroups(*album), auth);

    const auto pathOf = [&root](const std::string& address) { return std::string("/").append(address, root.size()); };
    for (int number = 1; number <= album->PhotoCount(); ++number) {
        const AlbumPhoto& photo = album->Photo(number);
        std::string pagePicture;
        for (const AlbumSize& size : album->SizesOf(photo)) {
            if (size.Source.compare(0, root.size(), root) != 0)
                continue;
            if (pagePicture.empty() || size.Label == "Medium")
                pagePicture = size.Source;
            service.HandleGet(pathOf(size.Source), [number, size](const StandInRequest&) {
                StandInReply reply(
                    EncodePng(size.Width, size.Height, DemoPicturePixels(number, size.Width, size.Height)));
                reply.ContentType = "image/png";
                return reply;
            });
        }
        const std::string pageUrl = album->PageUrl(photo);
        if (pageUrl.compare(0, root.size(), root) == 0)
            service.ServeGet(pathOf(pageUrl), StandInReply::Html(PhotoPage(*album, photo, pagePicture)));
    }

    StandInReply version(std::string(DemoVersion) + "\r\n");
    version.ContentType = "text/plain; charset=utf-8";
    service.ServeGet(DemoVersionPath, version);
}

} // namespace standin
