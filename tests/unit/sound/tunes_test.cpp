// The tunes' data held to the limits they are written for, read by the kit's own reader in the
// order the game plays them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kit/music_string.h"
#include "sound/tunes.h"

namespace {

struct StringFacts {
    int hundredths;
    size_t notes;  // notes and pauses
};

// Reads every string of the tune from `state` on, as the player would.
std::vector<StringFacts> read_tune(const Tune& tune, MusicState* state) {
    std::vector<StringFacts> facts;
    for (const char* text : tune.strings) {
        MusicList list;
        EXPECT_EQ(read_music_string(text, state, &list), MusicRead::ok) << text;
        int total = 0;
        for (size_t i = 0; i < list.count; ++i)
            total += list.notes[i].sound + list.notes[i].gap;
        facts.push_back({total, list.count});
    }
    return facts;
}

int sum(const std::vector<StringFacts>& facts) {
    int total = 0;
    for (const StringFacts& f : facts)
        total += f.hundredths;
    return total;
}

TEST(TunesTest, TheGivenRowsStandAsWritten) {
    ASSERT_EQ(title_tune.strings.size(), 120u);
    ASSERT_EQ(victory_tune.strings.size(), 10u);
    EXPECT_STREQ(title_tune.strings[0], "O4T160");
    EXPECT_STREQ(title_tune.strings[1], "MLX<<E64G#64>D64>E32D#16D16C#16D16C#16C16<B16");
    EXPECT_STREQ(title_tune.strings[23], "T160MNA16<A16A16A16A16A16>A16ML<A16>");
    EXPECT_STREQ(title_tune.strings[119], "C32E32A32>C32E32A16P4.<<<A32>A32>A4P4");
    EXPECT_STREQ(victory_tune.strings[0], "O2T210MN<<D32E32F32G32AP4.D32E32F32G32AP4.");
    EXPECT_STREQ(victory_tune.strings[7], "E.D.C.<B.E8A8A8AG8A2.");
    EXPECT_STREQ(title_tune.name, "title");
    EXPECT_STREQ(victory_tune.name, "victory");
}

TEST(TunesTest, EveryStringKeepsToItsTunesLengthsAndLimits) {
    struct Limits {
        const Tune& tune;
        int shortest, longest;  // hundredths, of every string but a first one of settings
        int total_low, total_high;
    };
    const Limits limits[] = {{title_tune, 20, 170, 7000, 7400}, {victory_tune, 160, 470, 2400, 2600}};
    MusicState state;
    for (const Limits& l : limits) {
        SCOPED_TRACE(l.tune.name);
        const std::vector<StringFacts> facts = read_tune(l.tune, &state);
        for (size_t i = 0; i < facts.size(); ++i) {
            SCOPED_TRACE(l.tune.strings[i]);
            EXPECT_LE(std::strlen(l.tune.strings[i]), 72u);
            EXPECT_LE(facts[i].notes, 16u);
            if (i == 0 && facts[i].notes == 0) continue;
            EXPECT_GE(facts[i].hundredths, l.shortest);
            EXPECT_LE(facts[i].hundredths, l.longest);
        }
        EXPECT_GE(sum(facts), l.total_low);
        EXPECT_LE(sum(facts), l.total_high);
    }
}

// The victory tune sets octave, tempo and articulation afresh, so it sounds the same whichever
// string of the title tune was the last one heard.
TEST(TunesTest, VictoryTuneDoesNotDependOnWhereTheTitleTuneStopped) {
    MusicState reference;
    const std::vector<StringFacts> expected = read_tune(victory_tune, &reference);
    for (size_t heard = 1; heard <= title_tune.strings.size(); ++heard) {
        MusicState state;
        const Tune part{"title", title_tune.strings.first(heard)};
        read_tune(part, &state);
        const std::vector<StringFacts> facts = read_tune(victory_tune, &state);
        for (size_t i = 0; i < facts.size(); ++i)
            ASSERT_EQ(facts[i].hundredths, expected[i].hundredths) << "after " << heard << " title strings";
    }
}

// Only the part of the language the tunes are written in: no N, L, + or MF/MB, and no octave step
// that the player would have to stop at 0 or 9.
TEST(TunesTest, TunesUseTheirVocabularyAndStayWithinTheOctaves) {
    MusicState state;
    for (const Tune* tune : {&title_tune, &victory_tune}) {
        for (const char* text : tune->strings) {
            SCOPED_TRACE(text);
            const std::string s = text;
            for (size_t i = 0; i < s.size(); ++i) {
                const char c = s[i];
                const bool allowed = std::strchr("ABCDEFGPOTXM#-.<>0123456789", c) != nullptr;
                EXPECT_TRUE(allowed) << "'" << c << "' at " << i;
                if (c == 'M' || c == 'O') {
                    const char* after = c == 'M' ? "NLS" : "0123456789";
                    ASSERT_LT(i + 1, s.size());
                    EXPECT_NE(std::strchr(after, s[++i]), nullptr) << c << s[i];
                    continue;
                }
                if (c != '<' && c != '>') continue;
                MusicState before = state;
                MusicList list;
                ASSERT_EQ(read_music_string(s.substr(0, i).c_str(), &before, &list), MusicRead::ok);
                EXPECT_NE(before.octave, c == '<' ? 0 : 9) << c << " at " << i;
            }
            MusicList list;
            ASSERT_EQ(read_music_string(text, &state, &list), MusicRead::ok);
        }
    }
}

}  // namespace
