// vostrel-load: fills a room service with rooms of logged-in clients that stream car states,
// and prints what they received as one JSON object.

#include <cmath>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "load/LoadRun.h"

namespace {

double Rounded(double value, int places) {
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"vostrel-load: fills a server with rooms of racing clients and prints what they received as JSON"};
    LoadOptions options;
    double delayMs = 0;
    double jitterMs = 0;
    double loss = 0;
    bool reorder = false;
    bool quiet = false;
    app.add_option("--server", options.serverUrl, "URL of the backend, e.g. http://127.0.0.1:8470")->required();
    app.add_option("--rooms", options.rooms, "rooms to fill")->capture_default_str()->check(CLI::Range(1, 500));
    app.add_option("--seconds", options.seconds, "seconds of streaming to measure")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 86'400.0));
    app.add_option("--players", options.playersPerRoom, "players in each room")->capture_default_str()->check(CLI::Range(2, 15));
    app.add_option("--rate", options.rate, "car states each client sends per second")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 1000.0));
    app.add_option("--threads", options.threads, "client threads (0: one per room, at most 8)")
        ->capture_default_str()
        ->check(CLI::Range(0, 256));
    app.add_option("--version", options.version, "game version the clients present; rooms of other versions stay apart")
        ->capture_default_str();
    app.add_option("--device-prefix", options.devicePrefix, "accounts are this prefix and a number; made once, then reused")
        ->capture_default_str();
    app.add_option("--delay", delayMs, "ms of delay a relay adds each way (any of --delay, --jitter, --loss puts one in between)")
        ->check(CLI::Range(0.0, 10'000.0));
    app.add_option("--jitter", jitterMs, "ms of extra delay up to which the relay draws per packet")->check(CLI::Range(0.0, 10'000.0));
    app.add_option("--loss", loss, "fraction of packets the relay drops, 0 to 1")->check(CLI::Range(0.0, 1.0));
    app.add_flag("--reorder", reorder, "let the relay's jitter carry packets past earlier ones");
    app.add_flag("--quiet", quiet, "print only the JSON");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "vostrel-load: " << error.what() << " (see --help)\n";
        return 2;
    }
    if (options.serverUrl.rfind("http://", 0) != 0 && options.serverUrl.rfind("https://", 0) != 0) {
        std::cerr << "vostrel-load: --server wants an http:// or https:// URL, not \"" << options.serverUrl << "\"\n";
        return 2;
    }
    if (app.count("--delay") || app.count("--jitter") || app.count("--loss") || reorder) {
        options.relay = RelaySettings{std::chrono::microseconds(std::llround(delayMs * 1000)),
                                      std::chrono::microseconds(std::llround(jitterMs * 1000)), loss, 1, reorder};
    }

    LoadReport report;
    try {
        report = RunLoad(options, [quiet](std::string_view line) {
            if (!quiet) std::cerr << "vostrel-load: " << line << std::endl;
        });
    } catch (const std::exception& error) {
        std::cerr << "vostrel-load: " << error.what() << "\n";
        return 1;
    }
    const nlohmann::ordered_json json = {
        {"players", report.players},
        {"rooms", report.rooms},
        {"seconds", report.seconds},
        {"states_sent", report.statesSent},
        {"states_owed", report.statesOwed},
        {"states_delivered", report.statesDelivered},
        {"delivered_ratio", Rounded(report.deliveredRatio, 5)},
        {"relay_p50_ms", Rounded(report.relayP50Ms, 3)},
        {"relay_p99_ms", Rounded(report.relayP99Ms, 3)},
        {"relay_max_ms", Rounded(report.relayMaxMs, 3)},
        {"disconnects", report.disconnects},
    };
    std::cout << json.dump(2) << std::endl;
    return 0;
}
