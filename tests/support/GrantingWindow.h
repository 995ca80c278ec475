#pragma once
// A recording window whose browser shows the service's authorize page and presses "Authorize":
// the service sends it on to the sign-in's callback, or shows the code, which the user will type.
#include <gtest/gtest.h>

#include <string>

#include "net/Http.h"
#include "tests/support/RecordingWindow.h"

class GrantingWindow : public RecordingWindow {
public:
    int IgnoredOpens = 0; // the first pages it is given are never looked at

    bool OpenAddress(const std::string& address) override
    {
        RecordingWindow::OpenAddress(address);
        if (IgnoredOpens-- > 0 || address.find("/authorize?") == std::string::npos)
            return OpenAccepted;
        EXPECT_NE(net::HttpGet(address, "browser").find("<button type=\"submit\">Authorize</button>"),
                  std::string::npos);
        const std::string granted = net::HttpGet(address + "&confirm=1", "browser");
        const std::string codeStart = "<code id=\"verifier\">";
        const size_t code = granted.find(codeStart);
        if (code != std::string::npos) {
            const size_t start = code + codeStart.size();
            SignInCode = granted.substr(start, granted.find('<', start) - start);
        }
        return OpenAccepted;
    }
};
