// CPalimpAppDlg: the main dialog. Two CPalimp controls (single-line and
// multi-line) sit above two plain edit controls; two buttons replace the whole
// text of one CPalimp control each, which that control records as one undoable
// step.
#pragma once

#include <afxwin.h>

#include "Palimp.h"
#include "resource.h"

class CPalimpAppDlg : public CDialog {
public:
    CPalimpAppDlg();
    ~CPalimpAppDlg() override;

    enum { IDD = IDD_PALIMPAPP_DIALOG };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnBnClickedSetSingleLineText();
    afx_msg void OnBnClickedSetMultiLineText();
    DECLARE_MESSAGE_MAP()

    HICON m_hIcon;
    CPalimp m_editSingleLine;
    CPalimp m_editMultiLine;
    CString m_strSingleLine;
    CString m_strMultiLine;
};
