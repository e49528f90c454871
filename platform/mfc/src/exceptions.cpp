// The framework's exceptions. They are thrown as pointers; Delete() frees an
// exception made with new and leaves the static memory exception alone.
// ReportError tells the user by writing the exception's message to the standard
// error stream: nothing is shown. Also installs the framework's new-handler, so that
// every failed allocation of the program raises CMemoryException (this file is linked
// into every program that can throw one).
#include <afx.h>

#include <cstdio>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)

namespace {

// UTF-16 to UTF-8 for the error stream.
std::string Utf8(const WCHAR* text) {
    const int needed = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 1) return std::string();
    std::string out(size_t(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), needed, nullptr, nullptr);
    out.resize(size_t(needed) - 1);  // without the terminator
    return out;
}

// Copies text into a buffer of nMaxError units, cut and terminated.
BOOL CopyMessage(LPCWSTR text, LPWSTR lpszError, UINT nMaxError) noexcept {
    if (lpszError == nullptr || nMaxError == 0) return FALSE;
    UINT i = 0;
    for (; i + 1 < nMaxError && text[i] != 0; ++i) lpszError[i] = text[i];
    lpszError[i] = 0;
    return TRUE;
}

}  // namespace

void CException::Delete() noexcept {
    if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError > 0) *lpszError = 0;
    return FALSE;
}

int CException::ReportError(UINT, UINT nMessageID) {
    WCHAR message[512];
    CString text;
    if (GetErrorMessage(message, 512, nullptr))
        text = message;
    else if (nMessageID == 0 || !text.LoadString(nMessageID))
        text = _T("An unsupported operation was attempted.");
    try {
        std::fprintf(stderr, "%s\n", Utf8(text).c_str());
    } catch (...) {
        // No memory even for the message: there is nothing more to tell.
    }
    return IDOK;
}

BOOL CSimpleException::GetErrorMessage(LPWSTR lpszError, UINT nMaxError,
                                       PUINT pnHelpContext) const {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    return CopyMessage(Message(), lpszError, nMaxError);
}

LPCWSTR CMemoryException::Message() const noexcept {
    return _T("Out of memory.");
}
LPCWSTR CInvalidArgException::Message() const noexcept {
    return _T("Encountered an improper argument.");
}
LPCWSTR CNotSupportedException::Message() const noexcept {
    return _T("An unsupported operation was attempted.");
}
LPCWSTR CUserException::Message() const noexcept {
    return _T("The operation was stopped.");
}
LPCWSTR CResourceException::Message() const noexcept {
    return _T("A required resource was unavailable.");
}

// AfxThrowMemoryException: one static exception, so that throwing needs no
// memory.
void AFXAPI AfxThrowMemoryException() {
    static CMemoryException memoryException(FALSE);
    throw &memoryException;
}

namespace {

// Failed allocations (new, and the standard containers and strings) raise the
// framework's memory exception.
void AfxNewHandler() {
    AfxThrowMemoryException();
}

[[maybe_unused]] const bool newHandlerInstalled = (std::set_new_handler(&AfxNewHandler), true);

template <typename E>
[[noreturn]] void ThrowNew() {
    E* e = nullptr;
    try {
        e = new E;
    } catch (...) {
        AfxThrowMemoryException();
    }
    throw e;
}

}  // namespace

void AFXAPI AfxThrowInvalidArgException() {
    ThrowNew<CInvalidArgException>();
}
void AFXAPI AfxThrowNotSupportedException() {
    ThrowNew<CNotSupportedException>();
}
void AFXAPI AfxThrowUserException() {
    ThrowNew<CUserException>();
}
void AFXAPI AfxThrowResourceException() {
    ThrowNew<CResourceException>();
}
