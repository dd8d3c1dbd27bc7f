// vostrel-relay: a loopback relay between room clients and a room service that adds delay,
// jitter and loss, for trying the game over a poor line. It runs until interrupted.

#include <signal.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "harness/Relay.h"

int main(int argc, char** argv) {
    CLI::App app{"vostrel-relay: a loopback relay that makes the line to a room service slow, uneven and lossy"};
    std::string target;
    std::string listenHost = "127.0.0.1";
    double delayMs = 100;
    double jitterMs = 20;
    double loss = 0.1;
    unsigned seed = 1;
    bool reorder = false;
    app.add_option("--to", target, "HOST:PORT (UDP) of the room service")->required();
    app.add_option("--listen-host", listenHost, "address to listen on (a free port is picked)")->capture_default_str();
    app.add_option("--delay", delayMs, "ms added to every packet, each way")->capture_default_str()->check(CLI::Range(0.0, 10'000.0));
    app.add_option("--jitter", jitterMs, "ms of extra delay up to which each packet draws")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 10'000.0));
    app.add_option("--loss", loss, "fraction of packets dropped, each way")->capture_default_str()->check(CLI::Range(0.0, 1.0));
    app.add_option("--seed", seed, "seed of the delays and losses")->capture_default_str();
    app.add_flag("--reorder", reorder, "let jitter carry packets past earlier ones");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // Prints the help and returns 0. This handler must stay ahead of the ParseError one, which
        // is its base class.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "vostrel-relay: " << error.what() << " (see --help)\n";
        return 2;
    }

    // The signals are blocked before the relay starts because new threads inherit the mask. A
    // thread with them unblocked could take the signal, whose default action would end the process
    // before the summary. sigwait also needs them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::unique_ptr<Relay> relay;
    try {
        // Milliseconds may have fractions, so they are rounded to whole microseconds: 0.5 ms
        // becomes 500.
        relay = Relay::Start(target,
                             RelaySettings{std::chrono::microseconds(std::llround(delayMs * 1000)),
                                           std::chrono::microseconds(std::llround(jitterMs * 1000)), loss, seed, reorder},
                             listenHost);
    } catch (const std::exception& error) {
        std::cerr << "vostrel-relay: " << error.what() << "\n";
        return 1;
    }
    // Shows the address actually in use, since the port is picked at start. endl flushes it, so a
    // script reading through a pipe gets it before the wait below.
    std::cout << "vostrel-relay: " << relay->Address() << " -> " << target << std::endl;
    int received = 0;
    // A signal that came since the blocking is still pending and ends this wait at once. Either
    // signal leads to the same orderly stop.
    sigwait(&stopSignals, &received);
    // Read before Stop, so the summary covers the relay's work up to this point.
    const Relay::Counts counts = relay->GetCounts();
    relay->Stop();
    std::cout << "vostrel-relay: " << counts.clients << " clients, " << counts.forwarded << " packets forwarded, " << counts.dropped
              << " dropped" << std::endl;
    return 0;
}
