// The command history: two stacks of owned command pointers. A command is on at most one stack at a
// time; Undo and Redo move it between them only after its Unexecute or Execute has returned, and
// they reserve the slot on the other stack first, so that running out of memory can neither lose a
// command nor leave the history out of step with the text. A change about to be made is recorded
// as pending: the redo stack is set aside until the change is known to have happened.
#include "PalimpCommands.h"

#include <algorithm>

template <class TCommand>
CCommandHistoryT<TCommand>::CCommandHistoryT() noexcept {}

template <class TCommand>
CCommandHistoryT<TCommand>::~CCommandHistoryT() {
    ClearStack(m_undoStack);
    ClearStack(m_redoStack);
    ClearStack(m_redoAside);
}

// Moves the top command of one stack to the other after running one of its operations.
template <class TCommand>
bool CCommandHistoryT<TCommand>::MoveTopCommand(CStack& from, CStack& to, bool bUndo) {
    if (from.empty() || m_bRunning) return false;
    TCommand* pCommand = from.back();
    to.push_back(nullptr);  // the slot; if this throws, nothing has changed
    const size_t nOldBytes = pCommand->GetHeapBytes();
    m_bRunning = true;
    try {
        if (bUndo)
            pCommand->Unexecute();
        else
            pCommand->Execute();
    } catch (...) {
        to.pop_back();  // the command stays on top of its own stack
        EndRun();
        throw;
    }
    to.back() = pCommand;
    from.pop_back();
    m_nBytes += pCommand->GetHeapBytes();
    m_nBytes -= nOldBytes;
    if (m_undoStack.size() < m_nGroupBase && m_nGroupBase != static_cast<size_t>(-1))
        m_nGroupBase = m_undoStack.size();
    ++m_nGeneration;
    EndRun();
    return true;
}

template <class TCommand>
bool CCommandHistoryT<TCommand>::RefuseWhileRunning(TCommand* pCommand) noexcept {
    if (!m_bRunning) return false;
    delete pCommand;
    m_bRefusedWhileRunning = true;
    return true;
}

template <class TCommand>
void CCommandHistoryT<TCommand>::EndRun() noexcept {
    m_bRunning = false;
    if (m_bRefusedWhileRunning) {
        m_bRefusedWhileRunning = false;
        Clear();
    }
}

template <class TCommand>
bool CCommandHistoryT<TCommand>::Undo() {
    return MoveTopCommand(m_undoStack, m_redoStack, true);
}

template <class TCommand>
bool CCommandHistoryT<TCommand>::Redo() {
    return MoveTopCommand(m_redoStack, m_undoStack, false);
}

template <class TCommand>
void CCommandHistoryT<TCommand>::RecordCommand(TCommand* pCommand) {
    if (pCommand == nullptr || RefuseWhileRunning(pCommand)) return;
    try {
        m_undoStack.push_back(pCommand);
    } catch (...) {
        delete pCommand;
        throw;
    }
    ClearStack(m_redoStack);
    m_nBytes += pCommand->GetHeapBytes();
    ++m_nGeneration;
    EnforceLimits();
}

template <class TCommand>
void CCommandHistoryT<TCommand>::RecordAndExecute(TCommand* pCommand) {
    if (pCommand == nullptr || RefuseWhileRunning(pCommand)) return;
    try {
        m_undoStack.push_back(pCommand);
    } catch (...) {
        delete pCommand;
        throw;
    }
    m_bRunning = true;
    try {
        pCommand->Execute();
    } catch (...) {
        m_undoStack.pop_back();
        delete pCommand;
        EndRun();
        throw;
    }
    ClearStack(m_redoStack);
    m_nBytes += pCommand->GetHeapBytes();
    ++m_nGeneration;
    EndRun();
    EnforceLimits();
}

template <class TCommand>
TCommand* CCommandHistoryT<TCommand>::RecordPending(TCommand* pCommand) {
    if (pCommand == nullptr || RefuseWhileRunning(pCommand)) return nullptr;
    try {
        m_undoStack.push_back(pCommand);
    } catch (...) {
        delete pCommand;
        throw;
    }
    m_nBytes += pCommand->GetHeapBytes();
    if (m_nPending++ == 0) {
        m_redoAside.swap(m_redoStack);  // both are empty or the aside one is: no allocation
        m_nAsideGeneration = m_nGeneration;
        m_nAsideDropped = 0;
    } else {
        ClearStack(m_redoStack);
    }
    ++m_nGeneration;
    return pCommand;
}

template <class TCommand>
void CCommandHistoryT<TCommand>::EndPending(TCommand* pCommand, bool bKeep) noexcept {
    if (!bKeep && pCommand != nullptr) {
        // Usually the top; a change recorded on the way (by a message sent from inside default
        // processing) may lie above it.
        const auto it = std::find(m_undoStack.rbegin(), m_undoStack.rend(), pCommand);
        if (it != m_undoStack.rend()) {
            m_undoStack.erase(std::next(it).base());
            DeleteCommand(pCommand);
            ++m_nGeneration;
            if (m_nPending > 0) m_nAsideDropped += 2;
        }
    }
    if (m_nPending == 0 || --m_nPending > 0) return;
    // The redo stack comes back only when nothing but this change, and changes opened inside it
    // that were dropped too (a message passed on that changed nothing either), touched the
    // history.
    if (!bKeep && m_nGeneration == m_nAsideGeneration + m_nAsideDropped && m_redoStack.empty())
        m_redoStack.swap(m_redoAside);
    ClearStack(m_redoAside);
    if (bKeep) EnforceLimits();
}

template <class TCommand>
void CCommandHistoryT<TCommand>::ReplaceCommand(TCommand* pOld, TCommand* pNew) noexcept {
    for (CStack* pStack : {&m_undoStack, &m_redoStack}) {
        const auto it = std::find(pStack->begin(), pStack->end(), pOld);
        if (it != pStack->end()) {
            *it = pNew;
            if (m_pSavePoint == pOld) m_pSavePoint = pNew;
            m_nBytes += pNew->GetHeapBytes();
            m_nBytes -= pOld->GetHeapBytes();
            delete pOld;
            return;
        }
    }
    delete pNew;
}

template <class TCommand>
void CCommandHistoryT<TCommand>::Clear() noexcept {
    if (m_bRunning) {  // emptied once the running command is done
        m_bRefusedWhileRunning = true;
        return;
    }
    const bool bAtSavePoint = IsAtSavePoint();
    ClearStack(m_undoStack);
    ClearStack(m_redoStack);
    ClearStack(m_redoAside);
    if (m_nGroupBase != static_cast<size_t>(-1)) m_nGroupBase = 0;
    m_pSavePoint = nullptr;
    m_bSavePointValid = bAtSavePoint;
    ++m_nGeneration;
}

template <class TCommand>
void CCommandHistoryT<TCommand>::ReplaceTopCommands(size_t nBase, TCommand* pGroup) noexcept {
    if (nBase >= m_undoStack.size()) return;
    // A save point inside the group can no longer be reached; one at its end is the group's.
    for (size_t i = nBase; i < m_undoStack.size(); ++i) {
        if (m_undoStack[i] != m_pSavePoint) continue;
        if (i + 1 == m_undoStack.size())
            m_pSavePoint = pGroup;
        else
            m_bSavePointValid = false;
    }
    for (size_t i = nBase; i < m_undoStack.size(); ++i) m_nBytes -= m_undoStack[i]->GetHeapBytes();
    m_undoStack[nBase] = pGroup;
    m_undoStack.erase(m_undoStack.begin() + static_cast<std::ptrdiff_t>(nBase) + 1,
                      m_undoStack.end());
    m_nBytes += pGroup->GetHeapBytes();
    ++m_nGeneration;
    EnforceLimits();
}

template <class TCommand>
void CCommandHistoryT<TCommand>::DropTopCommand(TCommand* pCommand) noexcept {
    if (m_undoStack.empty() || m_undoStack.back() != pCommand) return;
    m_undoStack.pop_back();
    DeleteCommand(pCommand);
    ++m_nGeneration;
}

template <class TCommand>
void CCommandHistoryT<TCommand>::SetLimits(size_t nSteps, size_t nBytes) noexcept {
    m_nStepLimit = nSteps;
    m_nByteLimit = nBytes;
    EnforceLimits();
}

template <class TCommand>
void CCommandHistoryT<TCommand>::Reaccount(TCommand* pCommand, size_t nOldBytes) noexcept {
    m_nBytes += pCommand->GetHeapBytes();
    m_nBytes -= nOldBytes;
    EnforceLimits();
}

// Drops the oldest steps while a bound is passed, keeping the newest. The state after a dropped
// step becomes the start: a save point there moves to the start, one at the old start is lost.
template <class TCommand>
void CCommandHistoryT<TCommand>::EnforceLimits() noexcept {
    if (m_bHoldLimits) {
        m_bEnforceWanted = true;
        return;
    }
    if (m_bRunning || m_nPending > 0) return;
    while (m_undoStack.size() > 1 && ((m_nStepLimit != 0 && m_undoStack.size() > m_nStepLimit) ||
                                      (m_nByteLimit != 0 && m_nBytes > m_nByteLimit))) {
        TCommand* pOldest = m_undoStack.front();
        if (pOldest == m_pSavePoint)
            m_pSavePoint = nullptr;
        else if (m_pSavePoint == nullptr)
            m_bSavePointValid = false;
        m_undoStack.pop_front();
        m_nBytes -= pOldest->GetHeapBytes();
        delete pOldest;
        ++m_nDropped;
        if (m_nGroupBase != static_cast<size_t>(-1) && m_nGroupBase > 0) --m_nGroupBase;
    }
}

template <class TCommand>
void CCommandHistoryT<TCommand>::ClearStack(CStack& stack) noexcept {
    while (!stack.empty()) {
        DeleteCommand(stack.back());
        stack.pop_back();
    }
}

template <class TCommand>
void CCommandHistoryT<TCommand>::DeleteCommand(TCommand* pCommand) noexcept {
    if (pCommand == nullptr) return;
    if (pCommand == m_pSavePoint) m_bSavePointValid = false;
    m_nBytes -= pCommand->GetHeapBytes();
    delete pCommand;
}

template <class TCommand>
void CCommandHistoryT<TCommand>::SetSavePoint() noexcept {
    m_pSavePoint = m_undoStack.empty() ? nullptr : m_undoStack.back();
    m_bSavePointValid = true;
}

template class CCommandHistoryT<CPalimp::CPalimpCommand>;
