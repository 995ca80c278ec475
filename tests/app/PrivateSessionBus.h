#pragma once
// A session bus of the test program's own: a dbus-daemon with a configuration that starts no
// service, its address in DBUS_SESSION_BUS_ADDRESS for the program and every child it starts,
// so nothing reaches the user's desktop. Made before any connection to a bus.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempFolder.h"

extern char** environ;

class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        m_folder.Write("bus.conf",
                       "<busconfig>\n  <type>session</type>\n  <listen>unix:dir=" + m_folder.Path.string() +
                           "</listen>\n  <policy context=\"default\">\n    <allow send_destination=\"*\"/>\n"
                           "    <allow receive_sender=\"*\"/>\n    <allow own=\"*\"/>\n"
                           "  </policy>\n</busconfig>\n");
        int output[2];
        if (pipe(output) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        const std::string config = "--config-file=" + m_folder.File("bus.conf");
        char* argv[] = {const_cast<char*>("dbus-daemon"),     const_cast<char*>(config.c_str()),
                        const_cast<char*>("--nofork"),        const_cast<char*>("--nopidfile"),
                        const_cast<char*>("--print-address"), nullptr};
        if (posix_spawnp(&m_pid, "dbus-daemon", &actions, nullptr, argv, environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        // The daemon prints its address once it listens.
        std::string address;
        char c = 0;
        while (m_pid > 0 && read(output[0], &c, 1) == 1 && c != '\n')
            address += c;
        close(output[0]);
        if (!address.empty())
            setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        else
            // Without a bus of its own no test may reach the user's.
            setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + m_folder.File("no-bus")).c_str(), 1);
    }
    ~PrivateSessionBus()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

private:
    TempFolder m_folder;
    pid_t m_pid = -1;
};
