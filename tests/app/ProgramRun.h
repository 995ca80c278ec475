#pragma once
// The built program started as a child, as a script or a timer starts it: with no display at
// all, the settings of a run against the stand-in service in its environment, from a copy in a
// data folder of the test's own (a program with its files beside it uses that folder). The event
// loop turns while it runs, so a bus service of the test can answer it; it has a time limit.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "base/Settings.h"

struct ProgramEnd {
    int Code = -1;
    std::string Output; // standard output
    std::string Errors; // standard error
};

class ProgramRun {
public:
    static constexpr int LimitMs = 90'000;

    // Copies the built program into dataFolder, which must hold html/header.html.
    explicit ProgramRun(const std::string& dataFolder) : m_program(dataFolder + "Quillmark")
    {
        std::filesystem::copy_file(QUILLMARK_PROGRAM, m_program, std::filesystem::copy_options::overwrite_existing);
    }

    // The environment variables of settings, as the program reads them.
    void UseSettings(const base::Settings& settings)
    {
        Environment["QUILLMARK_API_KEY"] = settings.ApiKey;
        Environment["QUILLMARK_SHARED_SECRET"] = settings.SharedSecret;
        Environment["QUILLMARK_SERVICE_URL"] = settings.ServiceBaseUrl;
        Environment["QUILLMARK_OAUTH_URL"] = settings.OAuthBaseUrl;
        Environment["QUILLMARK_AUTH"] = settings.SignIn == base::SignInMethod::OAuth ? "oauth" : "frob";
        Environment["QUILLMARK_PHOTO_PAGE_URL"] = settings.PhotoPageUrl;
        Environment["QUILLMARK_PICTURE_URL"] = settings.PictureUrl;
        Environment["QUILLMARK_REREAD_DAYS"] = std::to_string(settings.RereadDays);
    }

    // Runs the program to its end; whileRunning is called every few milliseconds meanwhile.
    ProgramEnd Run(const std::vector<std::string>& arguments,
                   const std::function<void(QProcess&)>& whileRunning = {}) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(display);
        for (const auto& [name, value] : Environment)
            environment.insert(QString::fromStdString(name), QString::fromStdString(value));
        QProcess child;
        child.setProgram(QString::fromStdString(m_program));
        QStringList qtArguments;
        for (const std::string& argument : arguments)
            qtArguments << QString::fromStdString(argument);
        child.setArguments(qtArguments);
        child.setProcessEnvironment(environment);
        child.start();
        ProgramEnd end;
        if (!child.waitForStarted(LimitMs)) {
            ADD_FAILURE() << "the program did not start";
            return end;
        }
        const QDeadlineTimer deadline(LimitMs);
        while (child.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            if (whileRunning)
                whileRunning(child);
            child.waitForFinished(20);
        }
        if (child.state() != QProcess::NotRunning) {
            ADD_FAILURE() << "the program ran out of time";
            child.kill();
            child.waitForFinished(LimitMs);
        }
        end.Code = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
        end.Output = child.readAllStandardOutput().toStdString();
        end.Errors = child.readAllStandardError().toStdString();
        return end;
    }

    std::map<std::string, std::string> Environment;

private:
    std::string m_program;
};
