#include "ScanFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace bench {

namespace {

constexpr int BenchGroups = 10;

std::string Marker(int group)
{
    return "flickr.com/groups/bench_award_" + std::to_string(group) + "/";
}

} // namespace

AlbumService::AlbumService(int photoCount)
    : Auth(std::make_shared<standin::StandInAuth>(BenchApiKey, BenchSecret)),
      Album(std::make_shared<standin::StandInAlbum>(BenchUser, photoCount))
{
    for (int number = 1; number <= photoCount; ++number) {
        std::vector<std::string> texts;
        for (int c = 0; c < 12; ++c) {
            const int group = (number + c) % (BenchGroups + 2);
            texts.push_back(group < BenchGroups ? "Congratulations! Seen in <a href=\"https://www." +
                                                      Marker(group + 1) + "\">the group</a>"
                                                : "Lovely light and colours, well done.");
        }
        Album->SetComments(number, texts);
    }
    standin::InstallAuth(Service, Auth);
    standin::InstallAlbum(Service, Album, Auth);
    // The user is in no group: a signed run asks for the user's groups once, as against the service.
    standin::InstallGroups(Service, std::make_shared<standin::StandInGroups>(BenchUser), Auth);
}

size_t AlbumService::Calls(const std::string& method) const
{
    const auto requests = Service.RequestsTo("/services/rest/");
    return static_cast<size_t>(std::count_if(requests.begin(), requests.end(), [&](const auto& request) {
        return method.empty() || request.Params.Value("method") == method;
    }));
}

std::vector<std::string> AlbumService::ScannedIds() const
{
    std::vector<std::string> ids;
    for (const auto& request : Service.RequestsTo("/services/rest/"))
        if (request.Params.Value("method") == "flickr.photos.comments.getList")
            ids.push_back(request.Params.Value("photo_id"));
    return ids;
}

std::string AlbumService::IdAtPosition(int position) const
{
    return Album->Photo(Album->PhotoCount() + 1 - position).Id;
}

void AlbumService::CommentOn(const std::vector<int>& positions)
{
    auto changed = std::make_shared<standin::StandInAlbum>(*Album);
    for (const int position : positions) {
        standin::AlbumPhoto& photo = changed->Photo(changed->PhotoCount() + 1 - position);
        photo.Comments.push_back({"newcomer", "Congratulations! Seen in <a href=\"https://www." + Marker(1) + "\">"});
        photo.LastUpdate += 60;
    }
    Album = changed;
    standin::InstallAlbum(Service, Album, Auth);
}

void AlbumService::DelayReplies(unsigned milliseconds, int calls)
{
    for (const char* method : {"flickr.auth.checkToken", "flickr.photos.search", "flickr.photos.comments.getList",
                               "flickr.photos.getInfo", "flickr.photos.getSizes"})
        for (int call = 1; call <= calls; ++call)
            Service.InjectFault(method, call, standin::StandInFault::Delay(milliseconds));
}

DataFolderFixture::DataFolderFixture()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmark-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    Folder = pattern;
    FPath = pattern + "/";
    std::filesystem::create_directory(Folder / "html");
    for (const char* file : {"header.html", "footer.html"})
        std::filesystem::copy_file(std::filesystem::path(QUILLMARK_HTML) / file, Folder / "html" / file);
}

DataFolderFixture::~DataFolderFixture()
{
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
}

void FillBenchGroups(groups::GroupTable& table)
{
    table.RemoveGroups();
    for (int i = 1; i <= BenchGroups; ++i) {
        groups::Group& group = table.AddGroup();
        group.Name = "Bench award " + std::to_string(i);
        group.Marker = Marker(i);
        group.Refinement = i % 2 ? "" : "[!]invited";
        group.Required = 8;
        group.SecondChance = 6;
        group.LastChance = 4;
    }
}

void WriteDataFiles(const std::string& folder, const std::string& token)
{
    std::ofstream(folder + "User.dat", std::ios::binary) << "UserID=" << BenchUser << "\r\nToken=" << token << "\r\n";
    auto table = std::make_unique<groups::GroupTable>();
    FillBenchGroups(*table);
    std::ofstream out(folder + "GroupInfo.txt", std::ios::binary);
    for (int i = 1; i <= table->GroupCount(); ++i) {
        const groups::Group& group = (*table)[i];
        out << "[" << group.Name << "]\r\n"
            << group.Marker << "\r\n"
            << group.Refinement << "\r\n"
            << group.Required << "\r\n"
            << group.SecondChance << "\r\n"
            << group.LastChance << "\r\n";
    }
}

QuietOpener::QuietOpener()
{
    const std::string opener = Stubs.Path() + "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
}

std::optional<std::string> RunChild(const std::string& self, const std::string& arguments, const QuietOpener& opener)
{
    const std::string command = "PATH='" + opener.Folder() + "':\"$PATH\" XDG_RUNTIME_DIR='" + opener.Folder() +
                                "' QT_QPA_PLATFORM=offscreen '" + self + "' " + arguments;
    FILE* child = ::popen(command.c_str(), "r");
    if (!child)
        return std::nullopt;
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, child))
        output += buffer;
    if (::pclose(child) != 0)
        return std::nullopt;
    return output;
}

BenchRun::BenchRun(AlbumService& service, int startFrom, int photos) : m_settings(BenchSettings(service.BaseUrl()))
{
    FillBenchGroups(m_groups);
    m_signIns.Frob = service.IssueToken();
    m_window.UserIdText = BenchUser;
    m_window.StartFromValue = startFrom;
    m_window.PhotosToCheckValue = photos;
    m_window.StartEnabled = true;
}

base::Settings BenchSettings(const std::string& serviceUrl)
{
    base::Settings settings;
    settings.ApiKey = BenchApiKey;
    settings.SharedSecret = BenchSecret;
    settings.ServiceBaseUrl = serviceUrl;
    settings.PhotoPagePrefix = "http://www.flickr.com/photos/";
    // Where the stand-in's photo pages and pictures point.
    settings.PhotoPageUrl = "https://www.flickr.com/photos/";
    settings.PictureUrl = "https://live.staticflickr.com/";
    return settings;
}

} // namespace bench
