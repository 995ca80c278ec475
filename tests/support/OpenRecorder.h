#pragma once
// A recorder first on PATH in place of the desktop's open command, for one test: it notes each
// address it is handed, one a line. The program does not wait for xdg-open, so Opened waits
// for the lines it expects.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/TempFolder.h"

class OpenRecorder {
public:
    OpenRecorder()
    {
        Bin.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + Bin.File("opened") + "\"\n");
        std::filesystem::permissions(Bin.File("xdg-open"), std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        PreviousPath = path ? path : "";
        setenv("PATH", (Bin.Path.string() + ":" + PreviousPath).c_str(), 1);
    }
    ~OpenRecorder() { setenv("PATH", PreviousPath.c_str(), 1); }
    OpenRecorder(const OpenRecorder&) = delete;
    OpenRecorder& operator=(const OpenRecorder&) = delete;

    // The addresses handed over so far, once there are at least `lines` of them (or after 10 s).
    std::string Opened(size_t lines) const
    {
        for (int i = 0; i < 1000; ++i) {
            const std::string text = Bin.Read("opened");
            if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines)
                return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return Bin.Read("opened");
    }

private:
    TempFolder Bin;
    std::string PreviousPath;
};
