// CDialogEx: a dialog of the extended user interface, which behaves as CDialog
// here.
#pragma once

#include "afxwin.h"

class CDialogEx : public CDialog {
public:
    CDialogEx() noexcept = default;
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr) noexcept
        : CDialog(nIDTemplate, pParentWnd) {}
    explicit CDialogEx(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr) noexcept
        : CDialog(lpszTemplateName, pParentWnd) {}
};
