#pragma once

#include <span>
#include <string_view>

/// Tells whether a text holds a bad word, for names that other players will see.
///
/// The text is read word by word (words are split by blanks) in lower case, with the
/// digits and symbols that commonly stand in for letters read as those letters
/// ("5h1t"); letters spelt out one by one ("f u c k") count as one word. Two short lists
/// decide: words refused only when they are a whole word (so "Cassidy" and "Hancock"
/// pass), and stems refused anywhere inside a word. Keep the lists short, plain and
/// free of real names.
class ProfanityFilter {
public:
    /// Refused when a blank-separated word of the text is one of these.
    static std::span<const std::string_view> WholeWords();
    /// Refused wherever they appear inside a word.
    static std::span<const std::string_view> Stems();

    static bool ContainsBadWord(std::string_view text);
};
