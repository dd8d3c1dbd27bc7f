#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

/// How a relay treats each packet, the same in both directions.
struct RelaySettings {
    std::chrono::microseconds delay{0};   ///< added to every packet
    std::chrono::microseconds jitter{0};  ///< up to this much more, drawn per packet
    double loss = 0;                      ///< fraction of packets dropped, 0 to 1
    std::uint32_t seed = 1;               ///< of the delays and losses drawn
    /// Whether a packet's jitter may carry it past earlier ones of its line. Off, a packet
    /// waits for the one before it, as behind a queue on a real line.
    bool reorder = false;
};

/// A UDP relay on loopback that stands between room clients and a room service, making the
/// line between them slow, uneven and lossy.
///
/// Each client address that sends to the relay gets its own socket towards the service, so
/// the service sees one peer per client, as it would without the relay. Packets are held
/// for their delay on the relay's own thread and sent on in the order they fall due. The
/// relay knows nothing of what it carries.
class Relay {
public:
    struct Counts {
        std::uint64_t forwarded = 0;
        std::uint64_t dropped = 0;
        std::uint64_t clients = 0;  ///< client addresses seen
    };

    /// Listens on `listenHost` (a free port) and forwards to `target` ("host:port", IPv4).
    /// Throws std::runtime_error with a one-line reason when it cannot.
    static std::unique_ptr<Relay> Start(const std::string& target, const RelaySettings& settings,
                                        const std::string& listenHost = "127.0.0.1");

    ~Relay();
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    int Port() const;
    /// "host:port" for the clients to connect to.
    std::string Address() const;
    /// Applies to packets that arrive from now on. Thread-safe.
    void SetSettings(const RelaySettings& settings);
    Counts GetCounts() const;
    /// Stops forwarding; packets still held are dropped. Idempotent.
    void Stop();

    struct Impl;

private:
    explicit Relay(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
