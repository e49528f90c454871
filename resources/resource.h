// Symbolic identifiers of PalimpApp's resources, shared by the resource script and the code.
#pragma once

#define IDM_ABOUTBOX 0x0010
#define IDS_ABOUTBOX 101
#define IDD_PALIMPAPP_DIALOG 102
#define IDR_MAINFRAME 128
#define IDC_PALIMP_SINGLELINE 1000
#define IDC_PALIMP_MULTILINE 1001
#define IDC_EDIT_SINGLELINE 1002
#define IDC_EDIT_MULTILINE 1003
#define IDC_SET_SINGLELINE_TEXT 1004
#define IDC_SET_MULTILINE_TEXT 1005

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
