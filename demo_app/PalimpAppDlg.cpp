// CPalimpAppDlg: the main dialog's start-up, painting of the minimised dialog,
// and the two buttons. The initial data exchange runs while the dialog is still
// hidden, so the CPalimp controls record nothing and their initial texts are
// what undoing all returns to.
#include "PalimpAppDlg.h"

BEGIN_MESSAGE_MAP(CPalimpAppDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_SET_SINGLELINE_TEXT, &CPalimpAppDlg::OnBnClickedSetSingleLineText)
ON_BN_CLICKED(IDC_SET_MULTILINE_TEXT, &CPalimpAppDlg::OnBnClickedSetMultiLineText)
END_MESSAGE_MAP()

CPalimpAppDlg::CPalimpAppDlg()
    : CDialog(IDD_PALIMPAPP_DIALOG, nullptr),
      m_hIcon(nullptr),
      m_strSingleLine(_T("Single-line")),
      m_strMultiLine(_T("Multi-line")) {
    m_hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

// The icon is shared and stays; the members go in the reverse order of their
// declaration.
CPalimpAppDlg::~CPalimpAppDlg() {}

void CPalimpAppDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, IDC_PALIMP_SINGLELINE, m_editSingleLine);
    DDX_Text(pDX, IDC_PALIMP_SINGLELINE, m_strSingleLine);
    DDX_Control(pDX, IDC_PALIMP_MULTILINE, m_editMultiLine);
    DDX_Text(pDX, IDC_PALIMP_MULTILINE, m_strMultiLine);
}

BOOL CPalimpAppDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    // The About item at the end of the system menu, after a separator.
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu != nullptr) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    return TRUE;  // the focus goes to the first control with a tab stop
}

// Every system command, the About item's included, gets the default processing;
// there is no About box.
void CPalimpAppDlg::OnSysCommand(UINT, LPARAM) {
    Default();
}

// Minimised, the dialog draws its icon centred in the client area.
void CPalimpAppDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

    int cxIcon = ::GetSystemMetrics(SM_CXICON);
    int cyIcon = ::GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    int x = (rect.Width() - cxIcon + 1) / 2;
    int y = (rect.Height() - cyIcon + 1) / 2;

    dc.DrawIcon(x, y, m_hIcon);
}

// The cursor shown while the minimised dialog is dragged.
HCURSOR CPalimpAppDlg::OnQueryDragIcon() {
    return static_cast<HCURSOR>(m_hIcon);
}

// "&Set text": both texts are read first, so the multi-line control keeps what
// the user typed; only a text that differs from the control's is written back.
void CPalimpAppDlg::OnBnClickedSetSingleLineText() {
    UpdateData(TRUE);
    m_strSingleLine = _T("Text");
    UpdateData(FALSE);
}

// "Set &text": the same for the multi-line control.
void CPalimpAppDlg::OnBnClickedSetMultiLineText() {
    UpdateData(TRUE);
    m_strMultiLine = _T("Text");
    UpdateData(FALSE);
}
