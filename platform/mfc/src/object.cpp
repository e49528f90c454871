// CObject and CRuntimeClass: each class with run-time information has one
// CRuntimeClass that names it and points to its base's; IsKindOf walks that
// chain. Every class made with IMPLEMENT_DYNAMIC is also linked into one list,
// so that it can be found by name.
#include <afx.h>

#include <cstring>
#include <vector>

namespace {

std::vector<CRuntimeClass*>& RegisteredClasses() {
    static std::vector<CRuntimeClass*> classes;
    return classes;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                             nullptr, nullptr};

static const AFX_CLASSINIT initCObject(RUNTIME_CLASS(CObject));

CRuntimeClass* CObject::GetRuntimeClass() const {
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const noexcept {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const noexcept {
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const noexcept {
    if (pBaseClass == nullptr) return FALSE;
    for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass)
        if (c == pBaseClass) return TRUE;
    return FALSE;
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject == nullptr ? nullptr : m_pfnCreateObject();
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName) noexcept {
    if (lpszClassName == nullptr) return nullptr;
    for (CRuntimeClass* c : RegisteredClasses())
        if (std::strcmp(c->m_lpszClassName, lpszClassName) == 0) return c;
    return nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) noexcept {
    try {
        RegisteredClasses().push_back(pNewClass);
    } catch (...) {
        // Without memory at start-up the class just cannot be found by name.
    }
}

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) noexcept {
    return pObject != nullptr && pObject->IsKindOf(pClass) ? pObject : nullptr;
}
