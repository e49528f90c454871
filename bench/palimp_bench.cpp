// Speed and memory of the undoable edit control, against the plain EDIT control and against copying
// the text once:
//   - typing one character into the middle of a 10 KB text, at the end of one 100 KB line and at
//     the end of a 10 KB single-line control, CPalimp and plain EDIT;
//   - typing at the end and at the start of a 100 KB paragraph that the control wraps;
//   - Backspace inside a row in the middle of 1 MB and 10 MB, and one character typed over a
//     selected word there in 1 MB, CPalimp and plain EDIT;
//   - pasting 1 MB and undoing the paste;
//   - one undo and one redo step on texts of 1 KB, 100 KB, 1 MB and 10 MB, and one memcpy of the
//     same text (the cost of a step should grow linearly with the text);
//   - the heap bytes that one recorded one-character command keeps.
// Text sizes are in bytes of UTF-16 text (two bytes a unit), lines of 62 letters and CR LF.
#include <benchmark/benchmark.h>

#include <afxwin.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Palimp.h"
#include "bench_window.h"
#include "heap_count.h"

// Heap accounting: every allocation of the process goes through here, and the bytes that are live
// (as the allocator hands them out) are counted, with the most that were live at once.
namespace bench_heap {
long long g_nLiveBytes = 0;
long long g_nPeakBytes = 0;
}  // namespace bench_heap

using bench_heap::g_nLiveBytes;

namespace {

void* CountedAllocate(std::size_t nBytes) {
    for (;;) {
        if (void* p = std::malloc(nBytes == 0 ? 1 : nBytes)) {
            g_nLiveBytes += static_cast<long long>(malloc_usable_size(p));
            if (g_nLiveBytes > bench_heap::g_nPeakBytes) bench_heap::g_nPeakBytes = g_nLiveBytes;
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

void CountedFree(void* p) noexcept {
    if (p != nullptr) g_nLiveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t nBytes) {
    return CountedAllocate(nBytes);
}
void* operator new[](std::size_t nBytes) {
    return CountedAllocate(nBytes);
}
void operator delete(void* p) noexcept {
    CountedFree(p);
}
void operator delete[](void* p) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    CountedFree(p);
}

namespace {

std::u16string MakeText(size_t nBytes) {
    std::u16string text;
    const size_t nUnits = nBytes / sizeof(char16_t);
    text.reserve(nUnits);
    while (text.size() < nUnits) {
        const size_t nColumn = text.size() % 64;
        text.push_back(nColumn == 62   ? u'\r'
                       : nColumn == 63 ? u'\n'
                                       : static_cast<char16_t>(u'a' + nColumn % 26));
    }
    return text;
}

// A visible parent with one EDIT child holding a text, optionally subclassed by a CPalimp (its
// history starts empty: the text is set before subclassing). The caret starts at nCaret (-1: the
// middle of the text).
class Control {
public:
    Control(const std::u16string& text, bool bPalimp,
            DWORD dwEditStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, int nCaret = -1) {
        m_hParent = bench_window::CreateParent();
        m_hEdit = bench_window::CreateEdit(m_hParent, text.c_str(), dwEditStyle);
        ::SendMessageW(m_hEdit, EM_LIMITTEXT, 0, 0);
        if (bPalimp) {
            m_pPalimp = std::make_unique<CPalimp>();
            m_pPalimp->SubclassWindow(m_hEdit);
        }
        const int nAt = nCaret < 0 ? static_cast<int>(text.size() / 2) : nCaret;
        ::SendMessageW(m_hEdit, EM_SETSEL, static_cast<WPARAM>(nAt), nAt);
    }

    // The parent's class stays registered from one control to the next, so that making
    // thousands of controls uses no class atoms up.
    ~Control() {
        ::DestroyWindow(m_hParent);
        m_pPalimp.reset();
    }

    HWND Edit() const { return m_hEdit; }

private:
    HWND m_hParent = NULL;
    HWND m_hEdit = NULL;
    std::unique_ptr<CPalimp> m_pPalimp;
};

// A text of nBytes on one line: letters and spaces, no line break.
std::u16string MakeLine(size_t nBytes) {
    std::u16string text;
    const size_t nUnits = nBytes / sizeof(char16_t);
    text.reserve(nUnits);
    while (text.size() < nUnits)
        text.push_back(text.size() % 7 == 6 ? u' '
                                            : static_cast<char16_t>(u'a' + text.size() % 26));
    return text;
}

enum class Where { Start, Middle, End };

// Typing one character into a text, in the middle or at the end; the text is set back every 512
// characters so that it stays near its size.
void TypeOneCharacter(benchmark::State& state, const std::u16string& text, bool bPalimp,
                      DWORD dwEditStyle, Where where) {
    std::unique_ptr<Control> control;
    int nTyped = 512;
    for (auto _ : state) {
        if (nTyped == 512) {
            state.PauseTiming();
            // Every character typed must have gone in, or the figure measures nothing.
            if (control && ::SendMessageW(control->Edit(), WM_GETTEXTLENGTH, 0, 0) !=
                               static_cast<LRESULT>(text.size()) + nTyped) {
                state.SkipWithError("the typed characters did not reach the text");
                break;
            }
            control.reset();
            control = std::make_unique<Control>(text, bPalimp, dwEditStyle,
                                                where == Where::End ? static_cast<int>(text.size())
                                                : where == Where::Start ? 0
                                                                        : -1);
            nTyped = 0;
            state.ResumeTiming();
        }
        ::SendMessageW(control->Edit(), WM_CHAR, u'x', 1);
        ++nTyped;
    }
}

constexpr DWORD kMultiLine = ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL;
constexpr DWORD kSingleLine = ES_AUTOHSCROLL;

// In the middle of a 10 KB multi-line text.
void BM_TypeCharacter_Palimp(benchmark::State& state) {
    TypeOneCharacter(state, MakeText(10 * 1024), true, kMultiLine, Where::Middle);
}
void BM_TypeCharacter_PlainEdit(benchmark::State& state) {
    TypeOneCharacter(state, MakeText(10 * 1024), false, kMultiLine, Where::Middle);
}

// At the end of one 100 KB line in a multi-line control.
void BM_TypeAtLongLineEnd_Palimp(benchmark::State& state) {
    TypeOneCharacter(state, MakeLine(100 * 1024), true, kMultiLine, Where::End);
}
void BM_TypeAtLongLineEnd_PlainEdit(benchmark::State& state) {
    TypeOneCharacter(state, MakeLine(100 * 1024), false, kMultiLine, Where::End);
}

// One 100 KB paragraph wrapped into rows by a multi-line control without ES_AUTOHSCROLL: at its
// end, and at its start (where the rows after the change are cut again until they settle).
constexpr DWORD kWrapped = ES_MULTILINE | ES_AUTOVSCROLL;
void BM_TypeAtWrappedParagraphEnd_Palimp(benchmark::State& state) {
    TypeOneCharacter(state, MakeLine(100 * 1024), true, kWrapped, Where::End);
}
void BM_TypeAtWrappedParagraphStart_Palimp(benchmark::State& state) {
    TypeOneCharacter(state, MakeLine(100 * 1024), true, kWrapped, Where::Start);
}

// At the end of 10 KB in a single-line control.
void BM_TypeAtSingleLineEnd_Palimp(benchmark::State& state) {
    TypeOneCharacter(state, MakeLine(10 * 1024), true, kSingleLine, Where::End);
}
void BM_TypeAtSingleLineEnd_PlainEdit(benchmark::State& state) {
    TypeOneCharacter(state, MakeLine(10 * 1024), false, kSingleLine, Where::End);
}

// One iteration is one undo and one redo of a typed character: two steps, so the time of one step
// is half the reported time (items_per_second counts steps).
void BM_UndoRedoStep(benchmark::State& state) {
    const size_t nBytes = static_cast<size_t>(state.range(0));
    Control control(MakeText(nBytes), true);
    ::SendMessageW(control.Edit(), WM_CHAR, u'x', 1);
    for (auto _ : state) {
        ::SendMessageW(control.Edit(), WM_UNDO, 0, 0);
        ::SendMessageW(control.Edit(), ID_EDIT_REDO, 0, 0);
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.SetComplexityN(state.range(0));
}

// Deleting keys and typing over a selection in the middle of a multi-line text of nBytes, where the
// change lies inside one row: each key works in a row near the middle (the rows taken in turn on
// either side of it, so that the text moved behind the change is half the text on average), a few
// keys a row, and the control is made again when the rows near the middle are used up.
enum class RowEdit {
    Backspace,    // Backspace from the middle of the row
    TypeOverWord  // a five-unit word selected, then one character typed over it
};

void EditInsideRows(benchmark::State& state, bool bPalimp, RowEdit edit) {
    const std::u16string text = MakeText(static_cast<size_t>(state.range(0)));
    const int nRows = static_cast<int>(text.size() / 64);
    const int nKeysPerRow = 8;  // at most 40 of a row's 62 letters go
    std::unique_ptr<Control> control;
    int nUsedRows = nRows;  // no control yet
    int nKeys = nKeysPerRow;
    int nPos = 0;
    for (auto _ : state) {
        if (nKeys == nKeysPerRow) {
            state.PauseTiming();
            if (nUsedRows >= nRows / 2) {
                control.reset();
                control = std::make_unique<Control>(text, bPalimp);
                nUsedRows = 0;
            }
            const int nRow = nRows / 2 + (nUsedRows % 2 == 0 ? nUsedRows / 2 : -1 - nUsedRows / 2);
            ++nUsedRows;
            const int nRowStart = static_cast<int>(
                ::SendMessageW(control->Edit(), EM_LINEINDEX, static_cast<WPARAM>(nRow), 0));
            nPos = nRowStart + (edit == RowEdit::Backspace ? 40 : 2);
            ::SendMessageW(control->Edit(), EM_SETSEL, static_cast<WPARAM>(nPos), nPos);
            nKeys = 0;
            state.ResumeTiming();
        }
        if (edit == RowEdit::Backspace) {
            ::SendMessageW(control->Edit(), WM_CHAR, VK_BACK, 1);
        } else {
            ::SendMessageW(control->Edit(), EM_SETSEL, static_cast<WPARAM>(nPos), nPos + 5);
            ::SendMessageW(control->Edit(), WM_CHAR, u'x', 1);
            ++nPos;
        }
        ++nKeys;
    }
}

// Backspace in the middle of 1 MB and 10 MB.
void BM_BackspaceInRow_Palimp(benchmark::State& state) {
    EditInsideRows(state, true, RowEdit::Backspace);
}
void BM_BackspaceInRow_PlainEdit(benchmark::State& state) {
    EditInsideRows(state, false, RowEdit::Backspace);
}

// One character typed over a selected word in the middle of 1 MB (the selection included).
void BM_TypeOverWord_Palimp(benchmark::State& state) {
    EditInsideRows(state, true, RowEdit::TypeOverWord);
}
void BM_TypeOverWord_PlainEdit(benchmark::State& state) {
    EditInsideRows(state, false, RowEdit::TypeOverWord);
}

// Puts a text on the clipboard as CF_UNICODETEXT.
void PutOnClipboard(HWND hOwner, const std::u16string& text) {
    ::OpenClipboard(hOwner);
    ::EmptyClipboard();
    HGLOBAL hMem = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    auto* pUnits = static_cast<WCHAR*>(::GlobalLock(hMem));
    std::memcpy(pUnits, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    ::GlobalUnlock(hMem);
    ::SetClipboardData(CF_UNICODETEXT, hMem);
    ::CloseClipboard();
}

// Pasting a multi-line text of N bytes into a CPalimp holding a short line, and undoing the paste.
void BM_PasteAndUndo(benchmark::State& state) {
    const size_t nBytes = static_cast<size_t>(state.range(0));
    Control control(MakeText(1024), true);
    PutOnClipboard(control.Edit(), MakeText(nBytes));
    for (auto _ : state) {
        ::SendMessageW(control.Edit(), WM_PASTE, 0, 0);
        ::SendMessageW(control.Edit(), WM_UNDO, 0, 0);
    }
}

void BM_MemcpyText(benchmark::State& state) {
    const size_t nBytes = static_cast<size_t>(state.range(0));
    std::vector<char> source(nBytes, 'a');
    std::vector<char> target(nBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), nBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(state.range(0));
}

// The heap that recording keeps for each one-character command: the live bytes after typing into a
// CPalimp control, less those after the same typing into a plain EDIT control, per character.
void BM_HeapBytesPerCommand(benchmark::State& state) {
    const int nCharacters = 4096;
    const std::u16string text = MakeText(10 * 1024);
    double dPerCommand = 0;
    for (auto _ : state) {
        long long nGrowth[2] = {};
        for (int nKind = 0; nKind < 2; ++nKind) {
            Control control(text, nKind == 1);
            const long long nBefore = g_nLiveBytes;
            for (int i = 0; i < nCharacters; ++i) ::SendMessageW(control.Edit(), WM_CHAR, u'x', 1);
            nGrowth[nKind] = g_nLiveBytes - nBefore;
        }
        dPerCommand = static_cast<double>(nGrowth[1] - nGrowth[0]) / nCharacters;
    }
    state.counters["bytes_per_command"] = dPerCommand;
}

}  // namespace

BENCHMARK(BM_TypeCharacter_Palimp);
BENCHMARK(BM_TypeCharacter_PlainEdit);
BENCHMARK(BM_TypeAtLongLineEnd_Palimp);
BENCHMARK(BM_TypeAtLongLineEnd_PlainEdit);
BENCHMARK(BM_TypeAtWrappedParagraphEnd_Palimp);
BENCHMARK(BM_TypeAtWrappedParagraphStart_Palimp);
BENCHMARK(BM_TypeAtSingleLineEnd_Palimp);
BENCHMARK(BM_TypeAtSingleLineEnd_PlainEdit);
BENCHMARK(BM_UndoRedoStep)
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_BackspaceInRow_Palimp)->Arg(1 << 20)->Arg(10 << 20);
BENCHMARK(BM_BackspaceInRow_PlainEdit)->Arg(1 << 20)->Arg(10 << 20);
BENCHMARK(BM_TypeOverWord_Palimp)->Arg(1 << 20);
BENCHMARK(BM_TypeOverWord_PlainEdit)->Arg(1 << 20);
BENCHMARK(BM_PasteAndUndo)->Arg(1 << 20);
BENCHMARK(BM_MemcpyText)
    ->Arg(1 << 10)
    ->Arg(10 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_HeapBytesPerCommand)->Iterations(1);

BENCHMARK_MAIN();
