/*
 * Carries UDP datagrams between many clients and one service on a single thread that adds delay,
 * jitter and loss. Start opens the sockets and the event loop, then launches the thread; each
 * wakeup reads what has arrived, drops, sends or queues each packet, and sends what has fallen
 * due. A timer set to the earliest queued packet wakes the loop when no traffic does. Other
 * threads reach it through the settings behind their mutex, the atomic counters and an event
 * descriptor that ends the loop, while the maps, the queue and the random generator are the relay
 * thread's alone.
 */
#include "harness/Relay.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <queue>
#include <random>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

/// The largest datagram the relay carries whole.
constexpr std::size_t MAX_DATAGRAM = 65536;
/// Socket buffers large enough that a crowd of clients does not lose packets at the relay.
constexpr int SOCKET_BUFFER_BYTES = 4 * 1024 * 1024;

// The last colon splits host from port, and an empty host means loopback, so ":9000" is port 9000
// on this machine. IPv4 alone is asked for, so the first result fits a sockaddr_in and can be
// copied out before the list is freed.
sockaddr_in Resolve(const std::string& hostPort) {
    const std::size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos) throw std::runtime_error("the relay wants host:port, not \"" + hostPort + "\"");
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const std::string host = hostPort.substr(0, colon);
    if (getaddrinfo(host.empty() ? "127.0.0.1" : host.c_str(), hostPort.substr(colon + 1).c_str(), &hints, &found) != 0 || !found) {
        throw std::runtime_error("the relay cannot resolve \"" + hostPort + "\"");
    }
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    return address;
}

// Non-blocking, because the read loops drain a socket until nothing is left; a blocking one would
// stall the thread and every held packet with it. The buffer sizes are requests whose outcome is
// not checked, so a smaller grant does not stop the relay.
int UdpSocket() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error(std::string("the relay cannot open a socket: ") + std::strerror(errno));
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &SOCKET_BUFFER_BYTES, sizeof SOCKET_BUFFER_BYTES);
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &SOCKET_BUFFER_BYTES, sizeof SOCKET_BUFFER_BYTES);
    return fd;
}

// The 32 address bits sit above the 16 port bits, so two clients on one host still get different
// keys. Both parts stay in network byte order, which does no harm in a value used just for lookup.
std::uint64_t AddressKey(const sockaddr_in& address) {
    return (static_cast<std::uint64_t>(address.sin_addr.s_addr) << 16) | address.sin_port;
}

/// A packet waiting out its delay.
struct Held {
    Clock::time_point due;
    std::uint64_t order = 0;  ///< ties fall due in arrival order
    int fd = -1;
    bool toClient = false;
    sockaddr_in client{};
    std::vector<std::uint8_t> bytes;

    // With std::greater the queue's top is the packet due earliest and, among those due at the
    // same instant, the one with the lowest order.
    bool operator>(const Held& other) const { return due != other.due ? due > other.due : order > other.order; }
};

}  // namespace

struct Relay::Impl {
    sockaddr_in target{};
    std::string host;
    int port = 0;
    int listenFd = -1;
    int epollFd = -1;
    int wakeFd = -1;
    int timerFd = -1;
    std::thread thread;
    std::mutex stopMutex;
    bool stopped = false;

    mutable std::mutex settingsMutex;
    RelaySettings settings;
    bool reseed = true;

    std::atomic<std::uint64_t> forwarded{0};
    std::atomic<std::uint64_t> dropped{0};
    std::atomic<std::uint64_t> clientCount{0};

    // The relay thread's own.
    std::unordered_map<std::uint64_t, int> lineByClient;  ///< client address to its socket towards the service
    std::unordered_map<int, sockaddr_in> clientByLine;
    std::priority_queue<Held, std::vector<Held>, std::greater<>> held;
    std::unordered_map<int, Clock::time_point> lastDue;  ///< by line: a line's socket, doubled, plus 1 towards the client
    std::uint64_t nextOrder = 0;
    std::mt19937 random{1};
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(MAX_DATAGRAM);

    // Runs once the thread has been joined, or before it exists when Start throws; a descriptor
    // not opened yet is still -1 and is skipped.
    ~Impl() {
        for (const auto& [fd, client] : clientByLine) close(fd);
        for (const int fd : {listenFd, epollFd, wakeFd, timerFd}) {
            if (fd >= 0) close(fd);
        }
    }

    void Watch(int fd) const {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &event);
    }

    // A new client's socket is connected to the target, so a plain send reaches the service and
    // whatever arrives on that socket is for this client. On failure nothing is stored and -1
    // comes back, so the client's next packet tries again.
    int LineFor(const sockaddr_in& client) {
        const auto found = lineByClient.find(AddressKey(client));
        if (found != lineByClient.end()) return found->second;
        int fd = -1;
        try {
            fd = UdpSocket();
        } catch (const std::runtime_error&) {
            return -1;  // out of sockets: this client's packets are lost, as on a full router
        }
        if (connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
            close(fd);
            return -1;
        }
        lineByClient.emplace(AddressKey(client), fd);
        clientByLine.emplace(fd, client);
        clientCount.fetch_add(1);
        Watch(fd);
        return fd;
    }

    void SendNow(const Held& packet) {
        if (packet.toClient) {
            // Replies leave through the listening socket, so the client sees them come from the
            // address it sent to.
            sendto(packet.fd, packet.bytes.data(), packet.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&packet.client),
                   sizeof packet.client);
        } else {
            send(packet.fd, packet.bytes.data(), packet.bytes.size(), 0);
        }
        forwarded.fetch_add(1, std::memory_order_relaxed);
    }

    /// Drops the packet or holds it for its delay.
    void Pass(int line, bool toClient, const sockaddr_in& client, std::size_t size, const RelaySettings& now) {
        // The draw lies in [0, 1), so a loss of 1 drops everything, and a loss of 0 draws nothing.
        // A dropped packet takes no jitter draw, which shifts the random sequence for the packets
        // after it.
        if (now.loss > 0 && std::uniform_real_distribution<double>(0, 1)(random) < now.loss) {
            dropped.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        auto delay = now.delay;
        if (now.jitter.count() > 0)
            delay += std::chrono::microseconds(std::uniform_int_distribution<std::int64_t>(0, now.jitter.count())(random));
        Clock::time_point due = Clock::now() + delay;
        if (!now.reorder) {
            // Keeps one direction of a line in order. With a 50 ms delay, a packet arriving at 0
            // with 18 ms of jitter is due at 68; one arriving at 5 with 2 ms would be due at 57,
            // so it is raised to 68 and goes second by its order. Socket 7 uses key 14 towards the
            // service and 15 towards the client.
            Clock::time_point& last = lastDue[line * 2 + (toClient ? 1 : 0)];
            due = std::max(due, last);
            last = due;
        }
        // The bytes are copied because the next read overwrites the shared buffer.
        Held packet{due,      nextOrder++, toClient ? listenFd : line,
                    toClient, client,      std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + size)};
        // The direct send needs an empty queue as well as no delay; otherwise a packet could
        // overtake earlier ones still held, for instance after the delay was set to 0.
        if (delay.count() == 0 && held.empty()) {
            SendNow(packet);
        } else {
            held.push(std::move(packet));
        }
    }

    void ReadClients(const RelaySettings& now) {
        for (;;) {
            sockaddr_in client{};
            socklen_t length = sizeof client;
            const ssize_t size = recvfrom(listenFd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&client), &length);
            // A size of 0 is a valid empty datagram and is carried; just a negative result ends
            // the loop.
            if (size < 0) return;
            const int fd = LineFor(client);
            if (fd >= 0) Pass(fd, false, client, static_cast<std::size_t>(size), now);
        }
    }

    void ReadService(int fd, const RelaySettings& now) {
        const auto found = clientByLine.find(fd);
        if (found == clientByLine.end()) return;
        for (;;) {
            const ssize_t size = recv(fd, buffer.data(), buffer.size(), 0);
            if (size < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK) return;
                continue;  // an ICMP error from a service not (yet) listening: nothing to carry
            }
            Pass(fd, true, found->second, static_cast<std::size_t>(size), now);
        }
    }

    void SendDue() {
        const Clock::time_point now = Clock::now();
        while (!held.empty() && held.top().due <= now) {
            SendNow(held.top());
            held.pop();
        }
        // All zeros disarm the timer, which is right for an empty queue. Otherwise the wait is
        // split: 1.5 s becomes 1 s and 500,000,000 ns. The floor of 1 ns keeps the value from
        // being zero, so it cannot disarm the timer by accident.
        itimerspec wake{};
        if (!held.empty()) {
            const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(held.top().due - now).count();
            wake.it_value.tv_sec = static_cast<time_t>(wait / 1'000'000'000);
            wake.it_value.tv_nsec = static_cast<long>(std::max<std::int64_t>(wait % 1'000'000'000, 1));
        }
        timerfd_settime(timerFd, 0, &wake, nullptr);
    }

    void Run() {
        epoll_event events[64];
        for (;;) {
            const int count = epoll_wait(epollFd, events, 64, -1);
            RelaySettings now;
            {
                // The settings are copied once per wakeup, so a whole batch is treated alike and
                // the lock is not held during socket calls. Reseeding happens here because the
                // generator is used without a lock on this thread.
                std::lock_guard lock(settingsMutex);
                now = settings;
                if (reseed) random.seed(settings.seed);
                reseed = false;
            }
            for (int i = 0; i < count; ++i) {
                const int fd = events[i].data.fd;
                if (fd == wakeFd) return;
                if (fd == timerFd) {
                    std::uint64_t expirations = 0;
                    // Reading clears the timer's readiness; left unread, it would make the next
                    // epoll_wait return at once, over and over.
                    [[maybe_unused]] const ssize_t read_ = read(timerFd, &expirations, sizeof expirations);
                } else if (fd == listenFd) {
                    ReadClients(now);
                } else {
                    ReadService(fd, now);
                }
            }
            // Runs after every batch, since a packet just queued may be due before the one the
            // timer was set for.
            SendDue();
        }
    }
};

Relay::Relay(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Relay::~Relay() {
    Stop();
}

std::unique_ptr<Relay> Relay::Start(const std::string& target, const RelaySettings& settings, const std::string& listenHost) {
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(settings.loss >= 0 && settings.loss <= 1)) throw std::runtime_error("the relay's loss must lie between 0 and 1");
    if (settings.delay.count() < 0 || settings.jitter.count() < 0)
        throw std::runtime_error("the relay's delay and jitter must not be negative");
    auto impl = std::make_unique<Impl>();
    impl->target = Resolve(target);
    impl->settings = settings;
    impl->host = listenHost;
    impl->listenFd = UdpSocket();
    // Port 0 lets the system pick a free port; getsockname then reads back which one it was.
    sockaddr_in address = Resolve(listenHost + ":0");
    if (bind(impl->listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("the relay cannot listen on " + listenHost + ": " + std::strerror(errno));
    }
    socklen_t length = sizeof address;
    getsockname(impl->listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    impl->port = ntohs(address.sin_port);
    impl->epollFd = epoll_create1(EPOLL_CLOEXEC);
    impl->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    impl->timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (impl->epollFd < 0 || impl->wakeFd < 0 || impl->timerFd < 0) throw std::runtime_error("the relay cannot set up its event loop");
    for (const int fd : {impl->listenFd, impl->wakeFd, impl->timerFd}) impl->Watch(fd);
    // The thread starts last, when all it reads is in place. It keeps a plain pointer, which stays
    // valid because moving the unique_ptr into the Relay does not move the Impl.
    Impl* raw = impl.get();
    impl->thread = std::thread([raw] { raw->Run(); });
    return std::unique_ptr<Relay>(new Relay(std::move(impl)));
}

int Relay::Port() const {
    return impl_->port;
}

std::string Relay::Address() const {
    return impl_->host + ":" + std::to_string(impl_->port);
}

void Relay::SetSettings(const RelaySettings& settings) {
    std::lock_guard lock(impl_->settingsMutex);
    impl_->settings = settings;
    // The next wakeup restarts the random sequence from the seed, even when the settings are
    // unchanged. Packets already held keep their due time.
    impl_->reseed = true;
}

// The three counters are read one after another, so while traffic flows they may not belong to the
// same instant.
Relay::Counts Relay::GetCounts() const {
    return Counts{impl_->forwarded.load(), impl_->dropped.load(), impl_->clientCount.load()};
}

void Relay::Stop() {
    // Held through the join, so a second caller returns when the thread has ended and not before.
    std::lock_guard lock(impl_->stopMutex);
    if (impl_->stopped) return;
    impl_->stopped = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(impl_->wakeFd, &one, sizeof one);
    if (impl_->thread.joinable()) impl_->thread.join();
}
