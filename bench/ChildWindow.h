#pragma once
// The application and window of a bench child process, as a user finds them after earlier runs:
// over a data folder with the bench's groups and a saved token, shown, past the update check and
// the start-up step, message boxes written to standard error.
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>

#include "ScanFixture.h"
#include "app/MainWindow.h"
#include "app/MessageBoxes.h"
#include "base/Settings.h"

namespace bench {

class ChildWindow {
public:
    ChildWindow(const std::string& serviceUrl, const std::string& token);

    // Whether the start-up loaded the groups and the token.
    bool Ready() const;
    app::MainWindow& Window() { return *m_window; }
    // The data folder, ending with "/".
    const std::string& Folder() const { return m_folder.Path(); }

private:
    int m_argc = 1;
    char m_name[12] = "quill_bench";
    char* m_argv[2] = {m_name, nullptr};
    QApplication m_application{m_argc, m_argv};
    DataFolderFixture m_folder;
    std::string m_token;
    base::Settings m_settings;
    std::unique_ptr<app::MainWindow> m_window;
    const base::SeamOverride<app::MessageBoxDisplay> m_messageBoxes{app::MessageBoxSeam(),
                                                                    [](app::MessageKind, const std::string& text) {
                                                                        std::fprintf(stderr, "message: %s\n",
                                                                                     text.c_str());
                                                                    }};
};

} // namespace bench
