#include "app/WindowChoices.h"

#include <sys/stat.h>

#include "base/IntConvert.h"
#include "base/ReplaceFile.h"
#include "base/StringList.h"

namespace app {

namespace {

constexpr mode_t OwnerOnly = 0600;

void ReadNumber(const base::StringList& lines, const char* name, int& number)
{
    if (const auto read = base::TryStrToInt(lines.Values(name)))
        number = *read;
}

void ReadTruth(const base::StringList& lines, const char* name, bool& truth)
{
    if (const auto read = base::TryStrToInt(lines.Values(name)))
        truth = *read != 0;
}

} // namespace

WindowChoices ReadWindowChoices(const std::string& path)
{
    WindowChoices choices;
    base::StringList lines;
    if (!lines.LoadFromFileIfPresent(path))
        return choices;
    ReadNumber(lines, "PhotosToCheck", choices.PhotosToCheck);
    ReadNumber(lines, "StartFrom", choices.StartFrom);
    ReadTruth(lines, "Similar", choices.Similar);
    ReadTruth(lines, "Passed", choices.Passed);
    ReadTruth(lines, "SecondChance", choices.SecondChance);
    ReadTruth(lines, "DesperateChance", choices.DesperateChance);
    ReadTruth(lines, "ForgetIt", choices.ForgetIt);
    return choices;
}

void WriteWindowChoices(const std::string& path, const WindowChoices& choices)
{
    base::StringList lines;
    lines.Add("PhotosToCheck=" + std::to_string(choices.PhotosToCheck));
    lines.Add("StartFrom=" + std::to_string(choices.StartFrom));
    for (const auto& [name, truth] :
         {std::pair{"Similar", choices.Similar}, std::pair{"Passed", choices.Passed},
          std::pair{"SecondChance", choices.SecondChance}, std::pair{"DesperateChance", choices.DesperateChance},
          std::pair{"ForgetIt", choices.ForgetIt}})
        lines.Add(std::string(name) + "=" + (truth ? "1" : "0"));
    base::SaveTextReplacing(lines.Text(), path, OwnerOnly);
}

} // namespace app
