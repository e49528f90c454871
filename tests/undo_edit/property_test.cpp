// The invariant of the history, under random sequences of everything that changes the text, by
// every road a person or a program takes (keys through the framework's loop, a plain loop, a dialog
// loop or sent alone; characters with any repeat count; EM_REPLACESEL; the clipboard; text sets
// visible and hidden, also carrying the control's handle; the undo messages): after each step the
// history moved by at most one record, one undo or one redo, and the text is the one the history
// holds at its depth (so a change that was not recorded shows at once); after any sequence, undoing
// every step walks back through the recorded texts to the one the control started with (or that a
// program declared the start by emptying the undo buffer), and redoing every step gives the latest
// text. Each sequence is driven by a seeded
// generator; a failure prints the seed and the operations. Beside it, each single change on its
// own, in styles and input the sequences draw less often: one step whose undo and redo give the
// text before and after it exactly.
#include "palimp_fixture.h"

#include <random>
#include <sstream>
#include <tuple>

namespace {

struct Config {
    const char* name;
    DWORD style;
    int limit;  // 0: the default
};

// Names the case in test listings and failure messages.
void PrintTo(const Config& c, std::ostream* os) {
    *os << c.name;
}

const Config kConfigs[] = {
    {"single", PalimpTest::kSingleLine, 0},
    {"multi", PalimpTest::kMultiLine, 0},
    {"single read-only", PalimpTest::kSingleLine | ES_READONLY, 0},
    {"multi read-only", PalimpTest::kMultiLine | ES_READONLY, 0},
    {"single limited", PalimpTest::kSingleLine, 12},
    {"multi limited", PalimpTest::kMultiLine, 16},
    {"multi uppercase", PalimpTest::kMultiLine | ES_UPPERCASE, 0},
    {"single number", PalimpTest::kSingleLine | ES_NUMBER, 0},
    {"single password", PalimpTest::kSingleLine | ES_PASSWORD, 0},
    {"multi lowercase limited", PalimpTest::kMultiLine | ES_LOWERCASE, 10},
    // The lines and the width a control has limit its text.
    {"multi without vertical scrolling", PalimpTest::kMultiLine & ~ES_AUTOVSCROLL, 0},
    {"single without horizontal scrolling", PalimpTest::kSingleLine & ~ES_AUTOHSCROLL, 0},
};

// Units that random texts and typing draw from: letters, digits, spaces, punctuation, line-break
// pieces, a no-break space, an ideographic space, Latin-1 and a surrogate pair.
const WCHAR kTextUnits[] = _T("ab Z9.,_-\t\r\n\r\n\x00E9\x00A0\x3000\xD83D\xDE00");

// Characters for WM_CHAR: the above plus the control characters the EDIT control treats specially
// (select all, copy, paste, cut, undo, escape, others) and DEL, a C1 control.
const WCHAR kTypedUnits[] =
    _T("abZ9 .\t\r\n\x7F\x85\x00E9\xD83D\xDE00\x0001\x0002\x0003\x0016\x0018\x001A\x001B");

const std::vector<KeyChord> kChords = {
    {{}, VK_BACK},
    {{}, VK_DELETE},
    {{VK_SHIFT}, VK_BACK},
    {{VK_SHIFT}, VK_DELETE},
    {{VK_CONTROL}, VK_BACK},
    {{VK_CONTROL}, VK_DELETE},
    {{VK_CONTROL, VK_SHIFT}, VK_BACK},
    {{VK_CONTROL, VK_SHIFT}, VK_DELETE},
    {{VK_CONTROL}, 'Z'},
    {{VK_CONTROL}, 'Y'},
    {{VK_CONTROL, VK_SHIFT}, 'Z'},
    {{VK_CONTROL}, 'A'},
    {{VK_CONTROL}, 'X'},
    {{VK_CONTROL}, 'V'},
    {{VK_SHIFT}, VK_INSERT},
    {{VK_CONTROL}, VK_INSERT},
    {{VK_MENU}, VK_BACK},
    {{VK_MENU, VK_SHIFT}, VK_BACK},
    {{}, VK_RETURN},
    {{VK_CONTROL}, VK_RETURN},
    {{}, VK_TAB},
    {{}, 'K'},
    {{VK_SHIFT}, '7'},
    {{VK_SHIFT}, VK_LEFT},
    {{VK_CONTROL}, VK_RIGHT},
    {{}, VK_HOME},
    {{VK_SHIFT}, VK_END},
};

class PropertyTest : public PalimpTest,
                     public ::testing::WithParamInterface<std::tuple<Config, unsigned>> {
protected:
    std::basic_string<WCHAR> RandomText(std::mt19937& rng, int nMaxLength) {
        std::uniform_int_distribution<int> length(0, nMaxLength);
        std::uniform_int_distribution<size_t> unit(0, std::size(kTextUnits) - 2);
        std::basic_string<WCHAR> text;
        for (int i = length(rng); i > 0; --i) text.push_back(kTextUnits[unit(rng)]);
        return text;
    }

    // One random operation; returns its description for the failure report. m_initial follows the
    // text that undoing everything must give.
    std::string RandomStep(std::mt19937& rng) {
        std::ostringstream out;
        const int nLength = static_cast<int>(Text().size());
        m_bTypedLowHalf = false;
        switch (std::uniform_int_distribution<int>(0, 20)(rng)) {
            case 0:
            case 1: {
                const WCHAR ch = kTypedUnits[std::uniform_int_distribution<size_t>(
                    0, std::size(kTypedUnits) - 2)(rng)];
                const WORD nRepeat =
                    static_cast<WORD>(std::uniform_int_distribution<int>(0, 2)(rng));
                Char(ch, nRepeat);
                out << "WM_CHAR " << static_cast<unsigned>(ch) << " x" << nRepeat;
                m_bTypedLowHalf = ch == 0xDE00;
                if (ch == 0xD83D && std::uniform_int_distribution<int>(0, 1)(rng) != 0) {
                    // The low half right after, as a character outside the basic plane is typed:
                    // one step with the high half.
                    Char(0xDE00);
                    out << " then WM_CHAR " << 0xDE00;
                    m_bTypedLowHalf = true;
                }
                break;
            }
            case 2: {
                std::uniform_int_distribution<int> pos(-1, nLength + 1);
                const int nStart = pos(rng);
                const int nEnd = pos(rng);
                SetSel(nStart, nEnd);
                out << "EM_SETSEL " << nStart << " " << nEnd;
                break;
            }
            case 3: {
                const UINT messages[] = {WM_CUT, WM_CLEAR, WM_COPY};
                const UINT message = messages[std::uniform_int_distribution<int>(0, 2)(rng)];
                Send(message);
                out << "message " << message;
                break;
            }
            case 4: {
                const std::basic_string<WCHAR> clip = RandomText(rng, 6);
                const bool bTerminate = std::uniform_int_distribution<int>(0, 3)(rng) != 0;
                SetClipboard(clip, bTerminate);
                Send(WM_PASTE);
                out << "paste " << ::testing::PrintToString(clip)
                    << (bTerminate ? "" : " unterminated");
                break;
            }
            case 5: {
                const std::basic_string<WCHAR> text = RandomText(rng, 10);
                SetText(text);
                out << "WM_SETTEXT " << ::testing::PrintToString(text);
                break;
            }
            case 6:
                Send(WM_UNDO);
                out << "WM_UNDO";
                break;
            case 7:
                Send(ID_EDIT_REDO);
                out << "ID_EDIT_REDO";
                break;
            case 8:
                Char(8, 0);
                out << "WM_CHAR 8 x0";
                break;
            case 9: {
                // Rarely: the read-only style or the limit changes under the history.
                if (std::uniform_int_distribution<int>(0, 3)(rng) != 0) {
                    out << "nothing";
                    break;
                }
                const bool bReadOnly = (::GetWindowLongPtrW(m_hEdit, GWL_STYLE) & ES_READONLY) != 0;
                Send(EM_SETREADONLY, bReadOnly ? FALSE : TRUE);
                out << "EM_SETREADONLY " << !bReadOnly;
                break;
            }
            case 10: {
                const int nLimit = std::uniform_int_distribution<int>(0, 20)(rng);
                Send(EM_LIMITTEXT, static_cast<WPARAM>(nLimit));
                out << "EM_LIMITTEXT " << nLimit;
                break;
            }
            case 11: {
                const std::basic_string<WCHAR> text = RandomText(rng, 5);
                const WPARAM bCanUndo = std::uniform_int_distribution<int>(0, 1)(rng);
                Send(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(text.c_str()));
                out << "EM_REPLACESEL " << bCanUndo << " " << ::testing::PrintToString(text);
                break;
            }
            case 12: {
                const WORD nRepeat =
                    static_cast<WORD>(std::uniform_int_distribution<int>(1, 4)(rng));
                Char(8, nRepeat);
                out << "WM_CHAR 8 x" << nRepeat;
                break;
            }
            case 13:
            case 14: {
                const KeyChord& chord =
                    kChords[std::uniform_int_distribution<size_t>(0, kChords.size() - 1)(rng)];
                const KeyRoad roads[] = {KeyRoad::Plain, KeyRoad::Dialog, KeyRoad::Sent};
                const KeyRoad road = roads[std::uniform_int_distribution<int>(0, 2)(rng)];
                SetClipboard(RandomText(rng, 5));
                PostKey(chord, road);
                out << "key " << chord.vk << " by road " << static_cast<int>(road) << " with";
                for (WORD vk : chord.modifiers) out << " " << vk;
                break;
            }
            case 15: {
                // A text set while the dialog is hidden: the start when nothing is recorded yet.
                const std::basic_string<WCHAR> text = RandomText(rng, 8);
                const bool bEmpty = !m_palimp.m_history.CanUndo() && !m_palimp.m_history.CanRedo();
                ::ShowWindow(m_hParent, SW_HIDE);
                SetText(text);
                ::ShowWindow(m_hParent, SW_SHOW);
                if (bEmpty) m_initial = Text();
                out << "hidden WM_SETTEXT " << ::testing::PrintToString(text);
                break;
            }
            case 16: {
                const std::basic_string<WCHAR> text = RandomText(rng, 8);
                Send(WM_SETTEXT, reinterpret_cast<WPARAM>(m_hEdit),
                     reinterpret_cast<LPARAM>(text.c_str()));
                out << "WM_SETTEXT with the control's handle " << ::testing::PrintToString(text);
                break;
            }
            case 17:
                Send(EM_UNDO);
                out << "EM_UNDO";
                break;
            case 18:
                // Rarely: the program declares the text as it is the new start.
                if (std::uniform_int_distribution<int>(0, 5)(rng) != 0) {
                    Send(EM_CANUNDO);
                    out << "EM_CANUNDO";
                    break;
                }
                Send(EM_EMPTYUNDOBUFFER);
                m_initial = Text();
                out << "EM_EMPTYUNDOBUFFER";
                break;
            default: {
                const KeyChord& chord =
                    kChords[std::uniform_int_distribution<size_t>(0, kChords.size() - 1)(rng)];
                SetClipboard(RandomText(rng, 5));
                PressKey(chord);
                out << "key " << chord.vk << " with";
                for (WORD vk : chord.modifiers) out << " " << vk;
                break;
            }
        }
        return out.str();
    }

    std::basic_string<WCHAR> m_initial;
    // Whether the last step typed a low surrogate, which joins the step of a high one before it.
    bool m_bTypedLowHalf = false;
};

TEST_P(PropertyTest, UndoAllGivesTheStartAndRedoAllTheLatestText) {
    const Config& config = std::get<0>(GetParam());
    const unsigned seed = std::get<1>(GetParam());
    std::mt19937 rng(seed);
    Create(config.style, RandomText(rng, 12));
    if (config.limit != 0) Send(EM_LIMITTEXT, static_cast<WPARAM>(config.limit));
    m_initial = Text();
    const std::basic_string<WCHAR> start = m_initial;
    std::vector<std::string> steps;
    std::vector<std::basic_string<WCHAR>> texts = {m_initial};  // the text at each undo depth
    const auto reportOf = [&]() {
        std::ostringstream report;
        report << config.name << ", seed " << seed << ", start " << ::testing::PrintToString(start)
               << ":";
        for (const std::string& step : steps) report << "\n  " << step;
        return report.str();
    };
    for (int i = 0; i < 60; ++i) {
        const size_t nUndo = m_palimp.UndoDepth();
        const size_t nRedo = m_palimp.RedoDepth();
        steps.push_back(RandomStep(rng));
        // One record (the redo stack emptied), one undo, one redo, nothing, or everything emptied.
        const size_t nUndoAfter = m_palimp.UndoDepth();
        const size_t nRedoAfter = m_palimp.RedoDepth();
        const bool bMoved = (nUndoAfter == nUndo && nRedoAfter == nRedo) ||
                            (nUndoAfter == nUndo + 1 && nRedoAfter == 0) ||
                            (nUndoAfter + 1 == nUndo && nRedoAfter == nRedo + 1) ||
                            (nUndoAfter == nUndo + 1 && nRedoAfter + 1 == nRedo) ||
                            (nUndoAfter == 0 && nRedoAfter == 0 && Text() == m_initial);
        ASSERT_TRUE(bMoved) << "undo " << nUndo << " -> " << nUndoAfter << ", redo " << nRedo
                            << " -> " << nRedoAfter << "\n"
                            << reportOf();
        if (nUndoAfter == 0 && nRedoAfter == 0) {
            texts = {m_initial};  // emptied, or the start declared anew
        } else if (nUndoAfter == nUndo + 1 && nRedoAfter == 0) {
            texts.resize(nUndo + 1);
            texts.push_back(Text());
        } else if (m_bTypedLowHalf && nUndoAfter == nUndo && nRedoAfter == 0 && nRedo == 0) {
            texts.back() = Text();  // the low half joined the high half's step, or did nothing
        }
        ASSERT_EQ(texts.size(), nUndoAfter + nRedoAfter + 1) << reportOf();
        ASSERT_EQ(Printable(Text()), Printable(texts[nUndoAfter]))
            << "the text is not the one the history holds at undo depth " << nUndoAfter << "\n"
            << reportOf();
    }
    const std::string report = reportOf();
    const std::basic_string<WCHAR>& initial = m_initial;
    // Undo every applied step, then redo as many: the undone steps still pending at the end of the
    // sequence lie beyond the latest text.
    const std::basic_string<WCHAR> latest = Text();
    const size_t nApplied = m_palimp.UndoDepth();
    Send(EM_SETREADONLY, FALSE);  // so that a read-only control can be undone
    for (size_t i = nApplied; i > 0; --i) {
        Send(WM_UNDO);
        ASSERT_EQ(Printable(Text()), Printable(texts[i - 1])) << "undo to " << i - 1 << "\n"
                                                              << report;
    }
    UndoAll();
    ASSERT_EQ(Text(), initial) << report;
    for (size_t i = 1; i <= nApplied; ++i) {
        Send(ID_EDIT_REDO);
        ASSERT_EQ(Printable(Text()), Printable(texts[i])) << "redo to " << i << "\n" << report;
    }
    ASSERT_EQ(Text(), latest) << report;
}

INSTANTIATE_TEST_SUITE_P(Controls, PropertyTest,
                         ::testing::Combine(::testing::ValuesIn(kConfigs),
                                            ::testing::Range(1u, 31u)),
                         [](const ::testing::TestParamInfo<std::tuple<Config, unsigned>>& info) {
                             std::string name =
                                 test_support::CaseName(std::get<0>(info.param).name);
                             return name + "_seed" + std::to_string(std::get<1>(info.param));
                         });

// The same invariant with the library features switched on: groups opened and closed at random,
// bounds by steps and by bytes, typing runs. A model of the history follows each step (a new
// record, a merge into the top step, an undo, a redo, dropped oldest steps, a group closing into
// one step); after every step the text is the model's current one and the byte count is exact,
// and at the end undo-all and redo-all walk every text the model holds.
class FeaturePropertyTest : public PropertyTest {
protected:
    size_t CountedBytes() const {
        size_t nBytes = 0;
        for (const auto* p : m_palimp.m_history.GetUndoStack()) nBytes += p->GetHeapBytes();
        for (const auto* p : m_palimp.m_history.GetRedoStack()) nBytes += p->GetHeapBytes();
        return nBytes;
    }
};

TEST_P(FeaturePropertyTest, TheHistoryWalksTheTextsItRecorded) {
    const Config& config = std::get<0>(GetParam());
    const unsigned seed = std::get<1>(GetParam());
    std::mt19937 rng(seed + 1000);
    Create(config.style, RandomText(rng, 12));
    if (config.limit != 0) Send(EM_LIMITTEXT, static_cast<WPARAM>(config.limit));
    m_palimp.SetMergeTyping(TRUE);
    m_palimp.SetUndoLimit(std::uniform_int_distribution<int>(0, 1)(rng) != 0 ? 8 : 0);
    if (std::uniform_int_distribution<int>(0, 1)(rng) != 0) m_palimp.SetUndoMemoryLimit(400);
    m_initial = Text();
    std::vector<std::basic_string<WCHAR>> model = {m_initial};  // the text at each undo depth
    std::vector<std::string> steps;
    const auto report = [&]() {
        std::ostringstream out;
        out << config.name << ", seed " << seed << ":";
        for (const std::string& step : steps) out << "\n  " << step;
        return out.str();
    };
    int nGroupDepth = 0;
    size_t nGroupBase = 0;
    for (int i = 0; i < 60; ++i) {
        const size_t nUndo = m_palimp.UndoDepth();
        const size_t nRedo = m_palimp.RedoDepth();
        const size_t nDropped = m_palimp.GetDroppedCount();
        const int nChoice = std::uniform_int_distribution<int>(0, 9)(rng);
        bool bGroupClosed = false;
        if (nChoice == 0 && nGroupDepth < 2) {
            if (nGroupDepth++ == 0) nGroupBase = nUndo;
            m_palimp.BeginUndoGroup();
            steps.push_back("BeginUndoGroup");
        } else if (nChoice == 1 && nGroupDepth > 0) {
            m_palimp.EndUndoGroup();
            bGroupClosed = --nGroupDepth == 0;
            steps.push_back("EndUndoGroup");
        } else {
            const std::string step = RandomStep(rng);
            if (step == "EM_EMPTYUNDOBUFFER" || step.rfind("hidden WM_SETTEXT", 0) == 0) {
                // Both may make the text the new start; the model follows the history there.
                steps.push_back(step);
                if (m_palimp.UndoDepth() == 0 && m_palimp.RedoDepth() == 0) {
                    model = {Text()};
                    nGroupBase = 0;
                    continue;
                }
            } else {
                steps.push_back(step);
            }
        }
        const size_t nUndoAfter = m_palimp.UndoDepth();
        const size_t nRedoAfter = m_palimp.RedoDepth();
        const size_t k = m_palimp.GetDroppedCount() - nDropped;
        if (bGroupClosed) {
            // The steps above the base became one.
            ASSERT_TRUE(nUndo <= nGroupBase || nUndoAfter + k == nGroupBase + 1) << report();
            if (nUndo > nGroupBase) {
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(nGroupBase) + 1,
                            model.begin() + static_cast<std::ptrdiff_t>(nUndo));
            }
        } else if (nUndoAfter + k == nUndo + 1 && nRedoAfter == 0) {
            model.resize(nUndo + 1);
            model.push_back(Text());
        } else if (nUndoAfter + k == nUndo && nRedoAfter == 0 && nRedo == 0) {
            model.back() = Text();  // merged into the top step, or nothing at all
        } else if (k == 0 && ((nUndoAfter + 1 == nUndo && nRedoAfter == nRedo + 1) ||
                              (nUndoAfter == nUndo + 1 && nRedoAfter + 1 == nRedo) ||
                              (nUndoAfter == nUndo && nRedoAfter == nRedo))) {
            // An undo, a redo or nothing: the model already holds every text.
        } else {
            FAIL() << "undo " << nUndo << " -> " << nUndoAfter << ", redo " << nRedo << " -> "
                   << nRedoAfter << ", dropped " << k << "\n"
                   << report();
        }
        model.erase(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(k));
        if (nGroupDepth > 0) {
            nGroupBase = nGroupBase > k ? nGroupBase - k : 0;
            if (nUndoAfter < nGroupBase) nGroupBase = nUndoAfter;
        }
        ASSERT_EQ(model.size(), nUndoAfter + nRedoAfter + 1) << report();
        ASSERT_EQ(model[nUndoAfter], Text()) << report();
        ASSERT_EQ(m_palimp.GetUndoMemoryUsed(), CountedBytes()) << report();
    }
    if (nGroupDepth > 0) {
        const size_t nUndo = m_palimp.UndoDepth();
        const size_t nDropped = m_palimp.GetDroppedCount();
        while (nGroupDepth-- > 0) m_palimp.EndUndoGroup();
        if (nUndo > nGroupBase) {
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(nGroupBase) + 1,
                        model.begin() + static_cast<std::ptrdiff_t>(nUndo));
        }
        model.erase(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(
                                                       m_palimp.GetDroppedCount() - nDropped));
    }
    const size_t nAt = m_palimp.UndoDepth();
    ASSERT_EQ(model.size(), nAt + m_palimp.RedoDepth() + 1) << report();
    Send(EM_SETREADONLY, FALSE);
    for (size_t i = nAt; i > 0; --i) {
        Send(WM_UNDO);
        ASSERT_EQ(Text(), model[i - 1]) << "undo to " << i - 1 << "\n" << report();
    }
    for (size_t i = 1; i < model.size(); ++i) {
        Send(ID_EDIT_REDO);
        ASSERT_EQ(Text(), model[i]) << "redo to " << i << "\n" << report();
    }
    ASSERT_EQ(m_palimp.GetUndoMemoryUsed(), CountedBytes()) << report();
}

INSTANTIATE_TEST_SUITE_P(Controls, FeaturePropertyTest,
                         ::testing::Combine(::testing::ValuesIn(kConfigs),
                                            ::testing::Range(1u, 16u)),
                         [](const ::testing::TestParamInfo<std::tuple<Config, unsigned>>& info) {
                             std::string name =
                                 test_support::CaseName(std::get<0>(info.param).name);
                             return name + "_seed" + std::to_string(std::get<1>(info.param));
                         });

// Every single step agrees with the history, in styles and input the whole-sequence check
// draws less often: after any one change made by typing, a key, a paste, cut or clear,
// either nothing was recorded and the text did not change, or exactly one step was
// recorded whose undo gives the text before and whose redo gives the text after.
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
const WCHAR* const kClips[] = {
    _T("a\r\nb"), _T("\nab"),     _T("ab\r"),          _T("\r\n"),
    _T("x\n\ny"), _T("12\r\n34"), _T("\x00DF\x0131I"), _T("\xD83D\xDE00z"),
};

const WCHAR kUnits[] = _T("a9Z \t\r\n\x7F\x00DF\x0130\xD83D\xDE00\x0001\x0003\x0016\x0018");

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
    Create(config.style, _T(""));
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
        const WCHAR* clip =
            kClips[std::uniform_int_distribution<size_t>(0, std::size(kClips) - 1)(rng)];
        SetClipboard(clip);
        log << "text " << Printable(Text()) << " sel " << nSelStart << "," << nSelEnd << " clip "
            << Printable(clip) << ":";
        const std::basic_string<WCHAR> before = Text();
        const size_t nUndo = m_palimp.UndoDepth();
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
            case 0: {
                const WCHAR ch =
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
        const std::basic_string<WCHAR> after = Text();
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
