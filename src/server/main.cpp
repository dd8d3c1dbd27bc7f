// vostrel-server: the game backend and the room service, for whoever hosts them.

#include <signal.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "server/BackendServer.h"
#include "server/RoomServer.h"
#include "server/SocialVerifier.h"

namespace {

/// "HOST:PORT", "[v6]:PORT" or ":PORT"; false for anything else.
bool SplitListen(const std::string& text, std::string& host, int& port) {
    // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:8470"
    // gives "[::1]" and "8470".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    host = text.substr(0, colon);
    // The brackets only mark off the address in the text; the host is stored without them.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    // ":8470" therefore listens on this machine alone, not on every address.
    if (host.empty()) host = "127.0.0.1";
    const std::string digits = text.substr(colon + 1);
    // Signs and blanks are refused along with other non-digits. The limit of five digits keeps
    // std::stoi from overflowing: "99999" still converts and is then refused by the range check,
    // while a longer number never gets that far. On a false return the host, and perhaps the port,
    // have already been overwritten.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::stoi(digits);
    return port <= 65535;
}

}  // namespace

// Exits with 2 for a bad command line, 1 when the settings cannot be stored or a service fails to
// start, and 0 after --configure-only or an orderly stop. All options are checked before any
// service is started.
int main(int argc, char** argv) {
    CLI::App app{"vostrel-server: the Vostrel game backend"};
    server::BackendConfig config;
    std::string dataDir;
    std::string listen = "127.0.0.1:8470";
    std::string certificate;
    std::string key;
    std::string aiSheet;
    std::vector<std::string> titleData;
    bool configureOnly = false;
    std::string roomsListen;
    std::string roomsAdvertise;
    app.add_option("--data-dir", dataDir, "folder of the database, its key and the stored logs (made on first start)")->required();
    app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one")->capture_default_str();
    app.add_option("--cert", certificate, "PEM certificate: serve HTTPS")->check(CLI::ExistingFile);
    app.add_option("--key", key, "PEM private key of the certificate")->check(CLI::ExistingFile);
    app.add_flag("--allow-plain-http", config.allowPlainHttp, "serve plain HTTP on an address other than this machine's");
    app.add_option("--title-data", titleData, "KEY=VALUE to store as title data (repeatable)");
    app.add_option("--ban", config.bans, "player id to ban (repeatable)");
    app.add_option("--unban", config.unbans, "player id to unban (repeatable)");
    app.add_option("--ai-sheet", aiSheet, "CSV file to serve as the AI settings sheet")->check(CLI::ExistingFile);
    app.add_option("--rooms-listen", roomsListen, "HOST:PORT (UDP) of the room service; default: the backend's host and port + 1");
    app.add_option("--rooms-advertise", roomsAdvertise,
                   "HOST:PORT the backend hands out as the room service's address (a relay in front of it, say); "
                   "default: where the room service listens");
    app.add_option("--social-provider", config.socialProvider,
                   "https address (or http to this machine) of the social network that checks social sign-ins "
                   "and account links; default: none, and they are refused");
    app.add_flag("--configure-only", configureOnly, "store the title data, bans and sheet given, then exit without listening");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // CallForHelp derives from ParseError, so it has to be caught first; otherwise asking for
        // help would be reported as a mistake and exit with 2.
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "vostrel-server: " << error.what() << " (see --help)\n";
        return 2;
    }

    config.dataFolder = dataDir;
    if (!SplitListen(listen, config.host, config.port)) {
        std::cerr << "vostrel-server: --listen wants HOST:PORT, not \"" << listen << "\"\n";
        return 2;
    }
    for (const std::string& entry : titleData) {
        // The first equals sign splits the entry, so a value may contain more of them: "motd=a=b"
        // stores "a=b" under "motd". An empty value is accepted, an empty key is not.
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos || equals == 0) {
            std::cerr << "vostrel-server: --title-data wants KEY=VALUE, not \"" << entry << "\"\n";
            return 2;
        }
        config.titleData[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    server::RoomConfig rooms;
    // Follows the backend's address: port 8470 puts the rooms on 8471. Port 0 stays 0 rather than
    // becoming 1, so that the rooms get a free port too.
    if (roomsListen.empty()) {
        rooms.host = config.host;
        rooms.port = config.port == 0 ? 0 : config.port + 1;
    } else if (!SplitListen(roomsListen, rooms.host, rooms.port)) {
        std::cerr << "vostrel-server: --rooms-listen wants HOST:PORT, not \"" << roomsListen << "\"\n";
        return 2;
    }
    std::string advertiseHost;
    int advertisePort = 0;
    // The split halves serve only as a check; the text is later handed out as it was typed. Port 0
    // is fine for listening but names nothing a player could connect to, so it is refused here.
    if (!roomsAdvertise.empty() && (!SplitListen(roomsAdvertise, advertiseHost, advertisePort) || advertisePort == 0)) {
        std::cerr << "vostrel-server: --rooms-advertise wants HOST:PORT, not \"" << roomsAdvertise << "\"\n";
        return 2;
    }
    // The same test as in SocialVerifier's constructor, made early so that a wrong address counts
    // as a usage error and exits with 2.
    if (!config.socialProvider.empty() && !server::SocialVerifier::IsProviderUrl(config.socialProvider)) {
        std::cerr << "vostrel-server: --social-provider wants an https address, or http to this machine, not \"" << config.socialProvider
                  << "\"\n";
        return 2;
    }
    if (!certificate.empty()) config.certificateFile = certificate;
    if (!key.empty()) config.keyFile = key;
    if (!aiSheet.empty()) config.aiSettingsSheet = aiSheet;

    // The signals are taken by this thread alone, so every server thread starts with them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Threads inherit the mask of the thread that creates them, so this has to precede both Start
    // calls. sigwait also needs the signals blocked: otherwise their default action would end the
    // process without the orderly stop below.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Without this, writing to a connection that the other side has closed could kill the whole
    // process; ignored, the write fails with an error instead.
    signal(SIGPIPE, SIG_IGN);

    // Declared before the room service, whose configuration is built from the backend: locals are
    // destroyed in reverse order, so the backend outlives it, also when an exception leads to the
    // early return.
    std::unique_ptr<server::BackendServer> backend;
    std::unique_ptr<server::RoomServer> roomService;
    try {
        // Returns before either service is created, so nothing listens in this mode.
        if (configureOnly) {
            server::BackendServer::Configure(config);
            std::cout << "vostrel-server: stored the settings in " << dataDir << std::endl;
            return 0;
        }
        // The order matters: the room service's configuration needs a running backend, and the
        // address to hand out may depend on the port the room service really got, so it is set
        // last.
        backend = server::BackendServer::Start(config);
        roomService = server::RoomServer::Start(server::WithBackendChecks(rooms, *backend));
        // A service on every address is reached at the backend's own host.
        const bool everywhere = rooms.host == "0.0.0.0" || rooms.host == "::";
        if (!roomsAdvertise.empty()) {
            backend->SetRoomsAddress(roomsAdvertise);
        } else {
            backend->SetRoomsAddress(everywhere ? ":" + std::to_string(roomService->Port()) : roomService->Address());
        }
    } catch (const std::exception& error) {
        std::cerr << "vostrel-server: " << error.what() << "\n";
        return 1;
    }
    std::cout << "vostrel-server: listening on " << backend->Url() << " (rooms on UDP " << roomService->Address();
    if (!roomsAdvertise.empty()) std::cout << ", handed out as " << roomsAdvertise;
    // std::endl flushes, so whoever reads the output through a pipe sees the line even though the
    // process now goes to sleep.
    std::cout << ") with data in " << dataDir << std::endl;

    int received = 0;
    // Sleeps until SIGTERM or SIGINT. One that arrived during the start is still pending because
    // of the mask, and is taken here at once.
    sigwait(&stopSignals, &received);
    std::cout << "vostrel-server: stopping" << std::endl;
    // The reverse of the start order, so the backend is still there while the room service shuts
    // down.
    roomService->Stop();
    backend->Stop(std::chrono::seconds(5));
    std::cout << "vostrel-server: stopped" << std::endl;
    return 0;
}
