// Every single step agrees with the history, in styles and input the whole-sequence check
// draws less often: after any one change made by typing, a key, a paste, cut or clear,
// either nothing was recorded and the text did not change, or exactly one step was
// recorded whose undo gives the text before and whose redo gives the text after.
#include "palimp_fixture.h"

#include <random>
#include <sstream>

namespace {

struct StepConfig {
    const char* name;
    DWORD style;
    int limit;  // 0: the default
};

void PrintTo(const StepConfig& c, std::ostream* os) {
    *os << c.name;
}

const StepConfig kStepConfigs[] = {
    {"multi number", PalimpTest::kMultiLine | ES_NUMBER, 0},
    {"multi number limited", PalimpTest::kMultiLine | ES_NUMBER, 6},
    {"single uppercase limited", PalimpTest::kSingleLine | ES_UPPERCASE, 5},
    {"multi password", PalimpTest::kMultiLine | ES_PASSWORD, 0},
    {"multi limited to 1", PalimpTest::kMultiLine, 1},
    {"single limited to 1", PalimpTest::kSingleLine, 1},
    {"multi without want-return", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 8},
};

// Pasted texts: line breaks of every kind, at the ends too, case pairs, digits, a surrogate
// pair cut by the limit.
const char16_t* const kClips[] = {
    u"a\r\nb", u"\nab",     u"ab\r",          u"\r\n",
    u"x\n\ny", u"12\r\n34", u"\x00DF\x0131I", u"\xD83D\xDE00z",
};

const char16_t kUnits[] = u"a9Z \t\r\n\x7F\x00DF\x0130\xD83D\xDE00\x0001\x0003\x0016\x0018";

const KeyChord kStepChords[] = {
    {{}, VK_BACK},
    {{}, VK_DELETE},
    {{VK_SHIFT}, VK_DELETE},
    {{VK_CONTROL}, VK_BACK},
    {{VK_CONTROL}, VK_DELETE},
    {{VK_CONTROL, VK_SHIFT}, VK_BACK},
    {{VK_CONTROL, VK_SHIFT}, VK_DELETE},
    {{}, VK_RETURN},
    {{VK_CONTROL}, VK_RETURN},
    {{}, VK_TAB},
    {{VK_CONTROL}, 'X'},
    {{VK_SHIFT}, VK_INSERT},
    {{VK_SHIFT}, '3'},
    {{}, 'Q'},
};

class StepTest : public PalimpTest,
                 public ::testing::WithParamInterface<std::tuple<StepConfig, unsigned>> {};

TEST_P(StepTest, EachChangeIsOneStepThatUndoesAndRedoesExactly) {
    const StepConfig& config = std::get<0>(GetParam());
    std::mt19937 rng(std::get<1>(GetParam()));
    Create(config.style, u"");
    if (config.limit != 0) Send(EM_LIMITTEXT, static_cast<WPARAM>(config.limit));
    std::string history;  // the steps before this one, for the failure report
    for (int i = 0; i < 40; ++i) {
        std::ostringstream log;
        // A random selection first, then one change.
        const int nLength = static_cast<int>(Text().size());
        std::uniform_int_distribution<int> pos(0, nLength);
        const int nSelStart = pos(rng);
        const int nSelEnd = pos(rng);
        SetSel(nSelStart, nSelEnd);
        const char16_t* clip =
            kClips[std::uniform_int_distribution<size_t>(0, std::size(kClips) - 1)(rng)];
        SetClipboard(clip);
        log << "text " << Printable(Text()) << " sel " << nSelStart << "," << nSelEnd << " clip "
            << Printable(clip) << ":";
        const std::u16string before = Text();
        const size_t nUndo = m_palimp.UndoDepth();
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
            case 0: {
                const char16_t ch =
                    kUnits[std::uniform_int_distribution<size_t>(0, std::size(kUnits) - 2)(rng)];
                Char(ch);
                log << " char " << static_cast<unsigned>(ch);
                break;
            }
            case 1:
                Send(WM_PASTE);
                log << " paste";
                break;
            case 2:
                Send(std::uniform_int_distribution<int>(0, 1)(rng) ? WM_CUT : WM_CLEAR);
                log << " cut/clear";
                break;
            default: {
                const KeyChord& chord = kStepChords[std::uniform_int_distribution<size_t>(
                    0, std::size(kStepChords) - 1)(rng)];
                PressKey(chord);
                log << " key " << chord.vk;
                break;
            }
        }
        const std::u16string after = Text();
        const std::string where = std::string(config.name) + ", step " + log.str() +
                                  " after:" + history + " -> " + Printable(after);
        history += "\n  " + log.str();
        // Unchanged text: nothing recorded, or a replacement by the same text (a step that
        // undoes and redoes to the same text).
        if (m_palimp.UndoDepth() == nUndo) {
            ASSERT_EQ(Printable(after), Printable(before))
                << "a change that was not recorded; " << where;
            continue;
        }
        ASSERT_EQ(m_palimp.UndoDepth(), nUndo + 1) << where;
        Send(WM_UNDO);
        ASSERT_EQ(Printable(Text()), Printable(before)) << where;
        Send(ID_EDIT_REDO);
        ASSERT_EQ(Printable(Text()), Printable(after)) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, StepTest,
    ::testing::Combine(::testing::ValuesIn(kStepConfigs), ::testing::Range(1u, 16u)),
    [](const ::testing::TestParamInfo<std::tuple<StepConfig, unsigned>>& info) {
        std::string name = test_support::CaseName(std::get<0>(info.param).name);
        return name + "_seed" + std::to_string(std::get<1>(info.param));
    });

}  // namespace
