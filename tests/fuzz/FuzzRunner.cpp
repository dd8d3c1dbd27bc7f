// A deterministic mutation runner for a fuzz target, for compilers without a coverage-guided
// fuzzer: it starts from the target's seeds, mutates them with a seeded generator and feeds
// every result to the target. Build it with the sanitizers.
//
//   PROGRAM [--seconds S] [--iterations N] [--seed N]   mutate and run
//   PROGRAM --write-corpus DIR                          write the seeds as files
//   PROGRAM FILE...                                     run the given inputs
//
// An input that breaks the target is written to <target>-fuzz-crash-<seed>-<iteration>.bin
// in the working folder before the run ends (a negative iteration is a seed itself).

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzTarget.h"

#if defined(__SANITIZE_ADDRESS__)
// gcc announces AddressSanitizer with a macro, clang through __has_feature. That check has an #if
// of its own below, since a preprocessor without __has_feature couldn't parse the call even after
// a defined() test on the same line.
#define VOSTREL_FUZZ_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOSTREL_FUZZ_SANITIZED 1
#endif
#endif
#ifdef VOSTREL_FUZZ_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using Input = std::vector<std::uint8_t>;

/// Where an input that breaks the target is kept; set before each run of it.
const Input* current = nullptr;
// Part of the crash file's name, so the run can be repeated with --seed.
std::uint64_t currentSeed = 0;
long long currentIteration = 0;  ///< -1 and below: the seeds themselves

// Reached from the abort handler and, in a sanitized build, from the sanitizer's death callback.
// With no current input it writes nothing. The third seed of a run with --seed 1 has iteration -3,
// so its file name ends in -crash-1--3.bin.
void KeepCurrentInput() {
    if (!current) return;
    const std::string crashName =
        std::string(fuzz::TargetName()) + "-fuzz-crash-" + std::to_string(currentSeed) + "-" + std::to_string(currentIteration) + ".bin";
    if (std::FILE* file = std::fopen(crashName.c_str(), "wb")) {
        std::fwrite(current->data(), 1, current->size(), file);
        std::fclose(file);
        std::fprintf(stderr, "%s fuzz: the breaking input is in %s\n", fuzz::TargetName(), crashName.c_str());
    }
}

void OnAbort(int) {
    KeepCurrentInput();
    // With the default action back in place, the next abort ends the process as usual instead of
    // entering this handler again.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

/// Lengths and values where decoders keep their limits.
constexpr std::uint16_t EDGE_LENGTHS[] = {0,   1,   2,   4,   15,  16,  31,  32,  33,   63,   64,     65,    103,
                                          104, 105, 255, 256, 257, 511, 512, 513, 1000, 1001, 0x7FFF, 0xFFFF};
constexpr std::uint8_t EDGE_BYTES[] = {0, 1, 2, 6, 7, 0x7F, 0x80, 0xFE, 0xFF};

// Makes new inputs from old ones by a few random edits. All choices draw from one generator, so a
// seed gives the same inputs again as long as the target's seeds, its tokens and the standard
// library stay the same. An added or reordered draw changes the inputs after it.
class Mutator {
public:
    Mutator(std::uint64_t seed, std::vector<std::string> tokens) : random_(seed), tokens_(std::move(tokens)) {}

    // Works on a copy, as base is one of the seeds in use for the whole run. One to six edits are
    // made and only the result is capped, so an input may pass 10,000 bytes between edits.
    Input Mutate(const Input& base, const std::vector<Input>& seeds) {
        Input input = base;
        const int steps = 1 + Below(6);
        for (int step = 0; step < steps; ++step) Once(input, seeds);
        if (input.size() > 10'000) input.resize(10'000);
        return input;
    }

    // Gives a number from 0 to n - 1. For n = 0 the upper bound would wrap round to the largest
    // size_t, so 0 is returned; the caller must still check before using it as an index.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

private:
    void Once(Input& input, const std::vector<Input>& seeds) {
        const std::size_t size = input.size();
        // Without tokens the draw stops at 9, which keeps the default case from indexing an empty
        // list; with them 10 and 11 both land there.
        switch (Below(tokens_.empty() ? 10 : 12)) {
            case 0:  // flip a bit
                if (size) input[Below(size)] ^= static_cast<std::uint8_t>(1u << Below(8));
                break;
            case 1:  // a random byte
                if (size) input[Below(size)] = static_cast<std::uint8_t>(Below(256));
                break;
            case 2:  // an edge byte
                if (size) input[Below(size)] = EDGE_BYTES[Below(std::size(EDGE_BYTES))];
                break;
            case 3:  // an edge length, where a 16-bit length might be
                if (size >= 2) {
                    const std::uint16_t length = EDGE_LENGTHS[Below(std::size(EDGE_LENGTHS))];
                    // Stops at size - 2 so the second byte still fits. The low byte goes first:
                    // 1000 is 0x03E8 and is stored as E8 03.
                    const std::size_t at = Below(size - 1);
                    input[at] = static_cast<std::uint8_t>(length & 0xFF);
                    input[at + 1] = static_cast<std::uint8_t>(length >> 8);
                }
                break;
            case 4: {  // insert random bytes
                const std::size_t count = 1 + Below(8);
                // May equal size, which appends; this is also one way an input emptied by an erase
                // grows again.
                const std::size_t at = Below(size + 1);
                for (std::size_t i = 0; i < count; ++i)
                    input.insert(input.begin() + static_cast<long>(at), static_cast<std::uint8_t>(Below(256)));
                break;
            }
            case 5:  // erase a range
                if (size > 1) {
                    const std::size_t at = Below(size);
                    input.erase(input.begin() + static_cast<long>(at),
                                input.begin() + static_cast<long>(std::min(size, at + 1 + Below(16))));
                }
                break;
            case 6:  // repeat a range
                if (size > 1) {
                    const std::size_t at = Below(size);
                    const std::size_t length = 1 + Below(std::min<std::size_t>(size - at, 64));
                    // Copied out first, because vector::insert must not be given iterators into
                    // the vector it changes.
                    const Input part(input.begin() + static_cast<long>(at), input.begin() + static_cast<long>(at + length));
                    input.insert(input.begin() + static_cast<long>(at), part.begin(), part.end());
                }
                break;
            case 7:  // cut the end
                // Keeps from 1 to size - 1 bytes, so the first byte survives.
                if (size > 1) input.resize(1 + Below(size - 1));
                break;
            case 8: {  // splice in part of another seed
                const Input& other = seeds[Below(seeds.size())];
                if (other.size() > 1 && size > 1) {
                    // Starting at 1 on both sides leaves out the other seed's mode byte and keeps
                    // this input's own in front.
                    const std::size_t from = 1 + Below(other.size() - 1);
                    const std::size_t length = 1 + Below(other.size() - from);
                    const std::size_t at = 1 + Below(size - 1);
                    input.insert(input.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from),
                                 other.begin() + static_cast<long>(from + length));
                }
                break;
            }
            case 9:  // another mode or message type
                if (size) input[Below(std::min<std::size_t>(size, 2))] = static_cast<std::uint8_t>(Below(32));
                break;
            default: {  // a piece of the input's language, past the mode byte
                const std::string& token = tokens_[Below(tokens_.size())];
                const std::size_t at = size ? 1 + Below(size) : 0;
                input.insert(input.begin() + static_cast<long>(at), token.begin(), token.end());
                break;
            }
        }
    }

    std::mt19937_64 random_;
    std::vector<std::string> tokens_;
};

int RunFiles(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "%s fuzz: cannot read %s\n", fuzz::TargetName(), argv[i]);
            return 2;
        }
        // The extra parentheses keep this from being parsed as a function declaration.
        const Input input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("ran %d inputs\n", argc - first);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    // A negative count means the clock decides when to stop; any other count wins over --seconds.
    long long iterations = -1;
    std::uint64_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--help") {
            std::printf("usage: %s [--seconds S] [--iterations N] [--seed N] | --write-corpus DIR | FILE...\n", argv[0]);
            return 0;
        } else if (option == "--seconds" && hasValue) {
            seconds = std::atof(argv[++i]);
        } else if (option == "--iterations" && hasValue) {
            iterations = std::atoll(argv[++i]);
        } else if (option == "--seed" && hasValue) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (option == "--write-corpus" && hasValue) {
            const std::filesystem::path folder = argv[++i];
            std::filesystem::create_directories(folder);
            const auto seeds = fuzz::Seeds();
            for (std::size_t n = 0; n < seeds.size(); ++n) {
                std::ofstream file(folder / ("seed-" + std::to_string(n)), std::ios::binary);
                file.write(reinterpret_cast<const char*>(seeds[n].data()), static_cast<std::streamsize>(seeds[n].size()));
            }
            std::printf("wrote %zu seeds to %s\n", seeds.size(), folder.c_str());
            return 0;
        } else if (option.rfind("--", 0) == 0) {
            // An option that lacks its value ends up here too, as hasValue kept it out of the
            // branches above.
            std::fprintf(stderr, "%s: unknown or incomplete option %s (see --help)\n", argv[0], option.c_str());
            return 2;
        } else {
            // The first argument that isn't an option is taken as a file name, and so is
            // everything after it, even words that begin with --.
            return RunFiles(argc, argv, i);
        }
    }

    std::signal(SIGABRT, OnAbort);
#ifdef VOSTREL_FUZZ_SANITIZED
    __sanitizer_set_death_callback(KeepCurrentInput);
#endif
    // Seeds() runs while current is still null, so an abort inside it leaves no file.
    const std::vector<Input> seeds = fuzz::Seeds();
    Mutator mutator(seed, fuzz::Tokens());
    // Taken before the seeds run, so their time counts toward the limit.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    currentSeed = seed;
    for (std::size_t n = 0; n < seeds.size(); ++n) {
        current = &seeds[n];
        currentIteration = -1 - static_cast<long long>(n);
        LLVMFuzzerTestOneInput(seeds[n].data(), seeds[n].size());
    }
    long long done = 0;
    // With --iterations 1000 the batches are 256, 256, 256 and 232; a timed run may go past its
    // end by the rest of a batch.
    while (iterations < 0 ? std::chrono::steady_clock::now() < until : done < iterations) {
        // Check the clock only now and then: a run is mostly decoding.
        for (int batch = 0; batch < 256 && (iterations < 0 || done < iterations); ++batch, ++done) {
            const Input input = mutator.Mutate(seeds[mutator.Below(seeds.size())], seeds);
            current = &input;
            currentIteration = done;
            LLVMFuzzerTestOneInput(input.data(), input.size());
        }
    }
    // The last input is gone with its loop, so an abort from here on must not find a pointer to
    // it.
    current = nullptr;
    std::printf("%s fuzz: %lld mutated inputs from %zu seeds (seed %llu), %llu of all inputs taken in, no finding\n", fuzz::TargetName(),
                done, seeds.size(), static_cast<unsigned long long>(seed), static_cast<unsigned long long>(fuzz::AcceptedInputs()));
    return 0;
}
