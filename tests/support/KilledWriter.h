#pragma once
// A writer killed at random moments: each round forks a child that writes over and over, kills
// it with SIGKILL at a moment the test chooses, and lets the test look at what it left.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

// Lets the child finish 0 to 2 rounds of writes, then waits up to 30 ms more, somewhere in the
// next one. False when the child stopped writing.
inline bool WaitSomeRoundsThenAMoment(int progress, std::mt19937& random)
{
    const int rounds = std::uniform_int_distribution<int>(0, 2)(random);
    for (int done = 0; done < rounds; ++done) {
        pollfd wait{progress, POLLIN, 0};
        char byte;
        if (::poll(&wait, 1, 20000) != 1 || ::read(progress, &byte, 1) != 1)
            return false;
    }
    const auto moment = std::chrono::steady_clock::now() +
                        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random));
    while (std::chrono::steady_clock::now() < moment) {
    }
    return true;
}

// Waits until a child writing an SQLite file has begun a write (its rollback journal is there).
inline bool WaitForWrite(const std::string& journal)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::access(journal.c_str(), F_OK) == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
}

// Up to 16 rounds within a minute. writeForever runs in the child: it writes one byte to the
// descriptor it is given after each round of writes and never returns. waitForMoment(round,
// progress, random) waits in the parent for the moment to kill (false: the child stopped
// writing); check(round) then looks at what the child left. Call it through
// ASSERT_NO_FATAL_FAILURE.
inline void KillWriterInRounds(const std::function<void(int progress)>& writeForever,
                               const std::function<bool(int round, int progress, std::mt19937& random)>& waitForMoment,
                               const std::function<void(int round)>& check)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);

    for (int round = 0; round < 16 && std::chrono::steady_clock::now() < deadline; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            writeForever(progress[1]);
            ::_exit(4);
        }
        ::close(progress[1]);

        const bool waited = waitForMoment(round, progress[0], random);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(progress[0]);
        ASSERT_TRUE(waited) << "the child stopped writing";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
        check(round);
    }
}
