/*
 * Decides in one pass over the text. Each character is folded to a plain lower-case letter and
 * added to the current word; a blank or the end of the text closes the word and has it checked
 * against both lists. One-letter words are also gathered in a second buffer, which is checked when
 * a longer word or the end of the text closes the run.
 */
#include "ui/shell/ProfanityFilter.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Entries in both lists must be lower-case letters without blanks: the text is folded before it is
// compared, so a capital or a replaced digit here would never match.
constexpr std::array<std::string_view, 14> WHOLE_WORDS{
    "ass", "arse", "cock", "dildo", "fag", "jizz", "nazi", "piss", "porn", "rape", "tit", "tits", "turd", "wank",
};

constexpr std::array<std::string_view, 14> STEMS{
    "fuck", "shit", "cunt", "bitch", "bastard", "asshole", "nigger", "nigga", "faggot", "whore", "slut", "wanker", "retard", "twat",
};

char Plain(char c) {
    switch (c) {
        case '0':
            return 'o';
        case '1':
            return 'i';
        case '3':
            return 'e';
        case '4':
            return 'a';
        case '5':
            return 's';
        case '7':
            return 't';
        case '@':
            return 'a';
        case '$':
            return 's';
        default:
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::span<const std::string_view> ProfanityFilter::WholeWords() {
    return WHOLE_WORDS;
}

std::span<const std::string_view> ProfanityFilter::Stems() {
    return STEMS;
}

bool ProfanityFilter::ContainsBadWord(std::string_view text) {
    std::string word;
    // Letters spelt out one by one ("f u c k") are read as one word as well.
    std::string spelt;
    const auto bad = [](std::string_view piece) {
        if (piece.empty()) return false;
        if (std::ranges::find(WHOLE_WORDS, piece) != WHOLE_WORDS.end()) return true;
        return std::ranges::any_of(STEMS, [&](std::string_view stem) { return piece.find(stem) != std::string_view::npos; });
    };
    const auto endWord = [&] {
        bool found = bad(word);
        // Only a longer word ends a spelt-out run; extra blanks give an empty word and leave the
        // run alone.
        if (word.size() == 1) {
            spelt += word;
        } else if (!word.empty()) {
            found = found || bad(spelt);
            spelt.clear();
        }
        word.clear();
        return found;
    };
    for (const char c : text) {
        if (!IsBlank(c)) {
            word += Plain(c);
        } else if (endWord()) {
            return true;
        }
    }
    // The last word has no blank after it, and endWord must run first because it may add the final
    // letter to spelt.
    return endWord() || bad(spelt);
}
