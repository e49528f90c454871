// The command history: two stacks of owned command pointers. A command is on at most one stack at a
// time; Undo and Redo move it between them only after its Unexecute or Execute has returned, and
// they reserve the slot on the other stack first, so that running out of memory can neither lose a
// command nor leave the history out of step with the text.
#include "PalimpCommands.h"

template <class TCommand>
CCommandHistoryT<TCommand>::CCommandHistoryT() noexcept {}

template <class TCommand>
CCommandHistoryT<TCommand>::~CCommandHistoryT() {
    ClearStack(m_undoStack);
    ClearStack(m_redoStack);
}

// Moves the top command of one stack to the other after running one of its operations.
template <class TCommand>
static bool MoveTopCommand(std::deque<TCommand*>& from, std::deque<TCommand*>& to,
                           void (TCommand::*pOperation)()) {
    if (from.empty()) return false;
    TCommand* pCommand = from.back();
    to.push_back(nullptr);  // the slot; if this throws, nothing has changed
    try {
        (pCommand->*pOperation)();
    } catch (...) {
        to.pop_back();  // the command stays on top of its own stack
        throw;
    }
    to.back() = pCommand;
    from.pop_back();
    return true;
}

template <class TCommand>
bool CCommandHistoryT<TCommand>::Undo() {
    return MoveTopCommand(m_undoStack, m_redoStack, &TCommand::Unexecute);
}

template <class TCommand>
bool CCommandHistoryT<TCommand>::Redo() {
    return MoveTopCommand(m_redoStack, m_undoStack, &TCommand::Execute);
}

template <class TCommand>
void CCommandHistoryT<TCommand>::RecordCommand(TCommand* pCommand) {
    if (pCommand == nullptr) return;
    try {
        m_undoStack.push_back(pCommand);
    } catch (...) {
        delete pCommand;
        throw;
    }
    ClearStack(m_redoStack);
}

template <class TCommand>
void CCommandHistoryT<TCommand>::RecordAndExecute(TCommand* pCommand) {
    if (pCommand == nullptr) return;
    try {
        m_undoStack.push_back(pCommand);
    } catch (...) {
        delete pCommand;
        throw;
    }
    try {
        pCommand->Execute();
    } catch (...) {
        m_undoStack.pop_back();
        delete pCommand;
        throw;
    }
    ClearStack(m_redoStack);
}

template <class TCommand>
void CCommandHistoryT<TCommand>::ClearStack(CStack& stack) noexcept {
    while (!stack.empty()) {
        delete stack.back();
        stack.pop_back();
    }
}

template class CCommandHistoryT<CPalimp::CPalimpCommand>;
