#pragma once
// The user's browser in window tests: an xdg-open first on PATH that notes each address it is
// given and, on the service's authorize page, presses "Authorize", which sends the service back
// to the sign-in's callback.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"

class GrantingBrowser {
public:
    GrantingBrowser()
    {
        m_bin.Write("xdg-open", "#!/usr/bin/env python3\nimport sys, urllib.request\n"
                                "open('" +
                                    m_bin.File("opened") +
                                    "', 'a').write(sys.argv[1] + '\\n')\n"
                                    "if '/authorize?' in sys.argv[1]:\n"
                                    "    urllib.request.urlopen(sys.argv[1] + '&confirm=1', timeout=10).read()\n");
        std::filesystem::permissions(m_bin.File("xdg-open"), std::filesystem::perms::owner_all);
        m_previousPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (m_bin.Path.string() + ":" + m_previousPath).c_str(), 1);
    }
    ~GrantingBrowser() { setenv("PATH", m_previousPath.c_str(), 1); }
    GrantingBrowser(const GrantingBrowser&) = delete;
    GrantingBrowser& operator=(const GrantingBrowser&) = delete;

    // The addresses it was given, a line each.
    std::string Opened() const { return std::filesystem::exists(m_bin.File("opened")) ? m_bin.Read("opened") : ""; }

private:
    TempFolder m_bin;
    std::string m_previousPath;
};
