#pragma once

// What every fuzz target gives beside its libFuzzer entry point, for the seeded runner
// (FuzzRunner.cpp) that drives it under compilers without a coverage-guided fuzzer.
//
// A target aborts, naming the broken promise on stderr, when a reader breaks one; a crash,
// a hang or a sanitizer report is a finding just the same.
//
// A coverage-guided build with clang 14, whose standard library needs the stand-in of
// ClangSourceLocation.h, and whose function-type check cannot build coroutines: configure
// a build folder with CC=clang-14 CXX=clang++-14, CMAKE_BUILD_TYPE=None, VOSTREL_PCH=OFF,
// CMAKE_EXE_LINKER_FLAGS "-fsanitize=address,undefined" and CMAKE_CXX_FLAGS
//   -O1 -gline-tables-only -fsanitize=address,undefined -fno-sanitize=function
//   -fno-sanitize-recover=undefined -fno-omit-frame-pointer -fsanitize=fuzzer-no-link
//   -include <source>/tests/fuzz/ClangSourceLocation.h
// then build a target and its runner, write the seeds and fuzz from them:
//   vostrel_markup_fuzz_runner --write-corpus corpus/markup
//   vostrel_markup_fuzz -max_total_time=300 corpus/markup

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

/// Short name for messages and for the files that keep a breaking input.
const char* TargetName();

/// Well-formed inputs for mutations to start from.
std::vector<std::vector<std::uint8_t>> Seeds();

/// Pieces of the input's language (tags, keywords, separators) that a mutation may insert.
std::vector<std::string> Tokens();

/// Inputs so far that the reader took in whole or in part: a run that finds none of these
/// is only testing refusals.
std::uint64_t AcceptedInputs();

/// `text` as input bytes behind a leading mode byte.
inline std::vector<std::uint8_t> WithMode(std::uint8_t mode, const std::string& text) {
    std::vector<std::uint8_t> input{mode};
    input.insert(input.end(), text.begin(), text.end());
    return input;
}

/// Says which promise broke and stops the run.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "%s fuzz: %s\n", TargetName(), what);
    std::abort();
}

}  // namespace fuzz
