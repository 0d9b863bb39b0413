// The signals that end the game from outside, caught while the editor runs:
// noted for the frame loop, never acted on in the handler; a signal ignored
// from the start stays ignored; everything as it was once released.
#include "app/quit_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {

void (*handlerOf(int signal))(int) {
    struct sigaction now = {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

}  // namespace

TEST(QuitSignals, AreNotedForTheLoopAndIgnoredOnesStayIgnored) {
    const auto hupBefore = std::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
    catchQuitSignals();
    EXPECT_EQ(takeQuitSignal(), QuitSignal::None);
    std::raise(SIGINT);
    EXPECT_EQ(takeQuitSignal(), QuitSignal::Interrupt);
    EXPECT_EQ(takeQuitSignal(), QuitSignal::None);  // taken once
    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_EQ(takeQuitSignal(), QuitSignal::Terminate);  // the end first
    EXPECT_EQ(takeQuitSignal(), QuitSignal::Interrupt);
    std::raise(SIGHUP);  // ignored: not even noted
    EXPECT_EQ(takeQuitSignal(), QuitSignal::None);
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    // Nested: the inner release keeps them caught.
    catchQuitSignals();
    releaseQuitSignals();
    EXPECT_NE(handlerOf(SIGTERM), SIG_DFL);
    releaseQuitSignals();
    EXPECT_EQ(handlerOf(SIGTERM), SIG_DFL);
    EXPECT_EQ(handlerOf(SIGINT), SIG_DFL);
    EXPECT_EQ(handlerOf(SIGHUP), SIG_IGN);
    std::signal(SIGHUP, hupBefore);
}
