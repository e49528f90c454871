// The framework's core: CObject with run-time class information (CRuntimeClass
// and the DECLARE_DYNAMIC family), the framework's exceptions, and the string
// class.
//
// Exceptions are thrown as pointers, as the framework does (throw new
// CInvalidArgException); the catcher calls Delete(), which frees heap
// exceptions and leaves static ones alone.
#pragma once

#include <windows.h>

#include <tchar.h>

#include "afxstr.h"

#ifndef AFXAPI
#define AFXAPI
#endif
#ifndef PASCAL
#define PASCAL
#endif
#ifndef AFX_CDECL
#define AFX_CDECL
#endif
#define afx_msg

#ifndef ASSERT
#define ASSERT(f) ((void)0)
#endif
#ifndef VERIFY
#define VERIFY(f) ((void)(f))
#endif
#ifndef ASSERT_VALID
#define ASSERT_VALID(p) ((void)0)
#endif
#ifndef TRACE
#define TRACE(...) ((void)0)
#endif
#ifndef ENSURE
#define ENSURE(cond)                                \
    do {                                            \
        if (!(cond)) AfxThrowInvalidArgException(); \
    } while (0)
#endif

// Message box types, as ReportError takes them.
#ifndef MB_OK
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_SYSTEMMODAL 0x00001000L
#endif

class CObject;

// ---- run-time class information -------------------------------------------------------

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                         // 0xFFFF: not serialisable
    CObject*(PASCAL* m_pfnCreateObject)();  // null: no dynamic creation
    CRuntimeClass* m_pBaseClass;

    // Whether this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const noexcept;
    // A new object of the class, or null when the class cannot be created by
    // name.
    CObject* CreateObject() const;
    // The class registered under that name (by IMPLEMENT_DYNAMIC), or null.
    static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName) noexcept;
};

// Links every class with run-time information into a list that FromName
// searches.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass) noexcept;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* PASCAL CreateObject();

// class_name names a type here, which cannot be put in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)      \
    const CRuntimeClass class_name::class##class_name = {                         \
        #class_name, static_cast<int>(sizeof(class class_name)), wSchema, pfnNew, \
        RUNTIME_CLASS(base_class_name)};                                          \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));     \
    CRuntimeClass* class_name::GetRuntimeClass() const {                          \
        return RUNTIME_CLASS(class_name);                                         \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* PASCAL class_name::CreateObject() {         \
        return new class_name;                           \
    }                                                    \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// The object itself when it is of that class (or derives from it), else null.
#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), object)))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
// NOLINTEND(bugprone-macro-parentheses)

class CObject {
public:
    static const CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    // Whether the object is of the class or of a class derived from it.
    BOOL IsKindOf(const CRuntimeClass* pClass) const noexcept;
    BOOL IsSerializable() const noexcept;

protected:
    CObject() noexcept = default;

public:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) noexcept;

// ---- exceptions -----------------------------------------------------------------------

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    // bAutoDelete: whether Delete() frees the object (TRUE for exceptions made
    // with new).
    explicit CException(BOOL bAutoDelete = TRUE) noexcept : m_bAutoDelete(bAutoDelete) {}
    // Frees a heap exception; a static one (m_bAutoDelete FALSE) stays.
    void Delete() noexcept;
    // Copies the exception's message into the buffer; FALSE when it has none.
    virtual BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError,
                                 PUINT pnHelpContext = nullptr) const;
    // Tells the user: writes the exception's message (or nMessageID's string) to
    // the standard error stream. Returns IDOK.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

    BOOL m_bAutoDelete;
};

// An exception with a fixed message.
class CSimpleException : public CException {
    DECLARE_DYNAMIC(CSimpleException)
public:
    explicit CSimpleException(BOOL bAutoDelete = TRUE) noexcept : CException(bAutoDelete) {}
    BOOL GetErrorMessage(LPWSTR lpszError, UINT nMaxError,
                         PUINT pnHelpContext = nullptr) const override;

protected:
    virtual LPCWSTR Message() const noexcept = 0;
};

// Memory ran out. Thrown as a pointer to one static object.
class CMemoryException : public CSimpleException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    explicit CMemoryException(BOOL bAutoDelete = TRUE) noexcept : CSimpleException(bAutoDelete) {}

protected:
    LPCWSTR Message() const noexcept override;
};

// An argument outside its allowed range (E_INVALIDARG).
class CInvalidArgException : public CSimpleException {
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    explicit CInvalidArgException(BOOL bAutoDelete = TRUE) noexcept
        : CSimpleException(bAutoDelete) {}
    HRESULT GetHResult() const noexcept { return E_INVALIDARG; }

protected:
    LPCWSTR Message() const noexcept override;
};

// An operation the object does not support.
class CNotSupportedException : public CSimpleException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    explicit CNotSupportedException(BOOL bAutoDelete = TRUE) noexcept
        : CSimpleException(bAutoDelete) {}

protected:
    LPCWSTR Message() const noexcept override;
};

// A failure the user has already been told about (dialog data validation).
class CUserException : public CSimpleException {
    DECLARE_DYNAMIC(CUserException)
public:
    explicit CUserException(BOOL bAutoDelete = TRUE) noexcept : CSimpleException(bAutoDelete) {}

protected:
    LPCWSTR Message() const noexcept override;
};

// A Win32 resource (window, menu, device context) could not be created or
// found.
class CResourceException : public CSimpleException {
    DECLARE_DYNAMIC(CResourceException)
public:
    explicit CResourceException(BOOL bAutoDelete = TRUE) noexcept : CSimpleException(bAutoDelete) {}

protected:
    LPCWSTR Message() const noexcept override;
};

[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowInvalidArgException();
[[noreturn]] void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] void AFXAPI AfxThrowUserException();
[[noreturn]] void AFXAPI AfxThrowResourceException();

// ---- small value types ----------------------------------------------------------------

#include "afxgeometry.h"
