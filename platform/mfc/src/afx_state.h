// The framework's per-thread state, shared by the files of the MFC layer (not
// part of its interface). The program has one thread, so there is one state.
//
// Handle maps: a permanent map from each attached handle to its object, and
// temporary maps of wrappers made by FromHandle for handles that have no
// object. Temporary wrappers are deleted when the framework is idle and no
// window procedure is running.
#pragma once

#include <afxwin.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace afx_internal {

// Wrappers of one handle type (CWnd for HWND, CMenu for HMENU, CDC for HDC)
// that FromHandle made for handles without a permanent object.
template <typename Handle, typename Object>
class TemporaryMap {
public:
    TemporaryMap() = default;
    TemporaryMap(const TemporaryMap&) = delete;
    TemporaryMap& operator=(const TemporaryMap&) = delete;
    ~TemporaryMap() { DeleteAll(); }

    // The wrapper of the handle, made on first request.
    Object* Lookup(Handle handle, Handle Object::*member) {
        auto found = m_objects.find(handle);
        if (found != m_objects.end()) return found->second;
        auto object = std::make_unique<Object>();
        object.get()->*member = handle;
        m_objects.emplace(handle, object.get());
        return object.release();
    }

    // Forgets the wrapper of a handle that has become permanent; it stays alive
    // until the next clean-up, since a caller may still hold it.
    void Retire(Handle handle) {
        auto found = m_objects.find(handle);
        if (found == m_objects.end()) return;
        m_retired.push_back(found->second);
        m_objects.erase(found);
    }

    // Deletes every wrapper. Each lets go of its handle first, so nothing is
    // destroyed.
    void DeleteAll() noexcept {
        for (auto& [handle, object] : m_objects) Release(object);
        for (Object* object : m_retired) Release(object);
        m_objects.clear();
        m_retired.clear();
    }

    bool Contains(const Object* object) const noexcept {
        for (const auto& [handle, candidate] : m_objects)
            if (candidate == object) return true;
        return false;
    }

private:
    static void Release(Object* object) noexcept {
        object->Detach();
        delete object;
    }

    std::unordered_map<Handle, Object*> m_objects;
    std::vector<Object*> m_retired;
};

// The windows attached to objects, by handle. Most messages go to the window that the last one
// went to, so the last lookup is kept beside the map; every change of the map forgets it.
class PermanentWindows {
public:
    CWnd* Find(HWND hWnd) const noexcept {
        if (hWnd == m_lastHandle) return m_lastObject;
        const auto found = m_objects.find(hWnd);
        CWnd* object = found == m_objects.end() ? nullptr : found->second;
        m_lastHandle = hWnd;
        m_lastObject = object;
        return object;
    }
    bool Add(HWND hWnd, CWnd* object) {
        Forget();
        return m_objects.emplace(hWnd, object).second;
    }
    // Removes the handle when it belongs to that object.
    void Remove(HWND hWnd, const CWnd* object) noexcept {
        Forget();
        if (auto found = m_objects.find(hWnd); found != m_objects.end() && found->second == object)
            m_objects.erase(found);
    }

private:
    void Forget() const noexcept {
        m_lastHandle = nullptr;
        m_lastObject = nullptr;
    }

    std::unordered_map<HWND, CWnd*> m_objects;
    mutable HWND m_lastHandle = nullptr;  // never a window's handle while nothing is kept
    mutable CWnd* m_lastObject = nullptr;
};

struct ThreadState {
    PermanentWindows permanentWindows;
    std::unordered_map<HMENU, CMenu*> permanentMenus;
    TemporaryMap<HWND, CWnd> temporaryWindows;
    TemporaryMap<HMENU, CMenu> temporaryMenus;
    TemporaryMap<HDC, CDC> temporaryDCs;

    MSG lastSentMsg{};                      // the message the current window procedure handles
    int callDepth = 0;                      // window procedures of the framework now running
    CDialog* dialogBeingCreated = nullptr;  // CDialog::CreateDialogWindow in progress
    CWnd* windowBeingCreated = nullptr;     // CWnd::CreateEx in progress

    CWinApp* app = nullptr;
    CWinThread* thread = nullptr;
    HINSTANCE instanceHandle = nullptr;
    HINSTANCE resourceHandle = nullptr;
    bool controlContainerEnabled = false;

    // Deletes the temporary wrappers unless a window procedure is still running
    // (one of them might hold a wrapper).
    void DeleteTemporaryObjects() noexcept {
        if (callDepth != 0) return;
        temporaryWindows.DeleteAll();
        temporaryMenus.DeleteAll();
        temporaryDCs.DeleteAll();
    }
};

ThreadState& State() noexcept;

}  // namespace afx_internal
