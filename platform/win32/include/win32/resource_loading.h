// Resources of the program's compiled resource script: finding, loading and locking them,
// strings and icons.
#pragma once

// Gives access to resources by type and name, and to the icons, cursors and strings built from
// them. The usual path is FindResourceW, then LoadResource, then LockResource for the bytes, with
// SizeofResource for their length. For an icon, the RT_GROUP_ICON bytes go to
// LookupIconIdFromDirectoryEx, which picks an image id; that RT_ICON is loaded in turn and handed
// to CreateIconFromResourceEx. The resource compiler can include the header too, but sees only the
// plain numeric definitions.
#define CREATEPROCESS_MANIFEST_RESOURCE_ID 1

#ifdef RC_INVOKED
// A bare number, because a resource script cannot digest the pointer cast that MAKEINTRESOURCEW
// makes for C++ code.
#define RT_MANIFEST 24
#else
#include "win32/types.h"

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_FONTDIR MAKEINTRESOURCEW(7)
#define RT_FONT MAKEINTRESOURCEW(8)
#define RT_ACCELERATOR MAKEINTRESOURCEW(9)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_MESSAGETABLE MAKEINTRESOURCEW(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCEW(12)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)
#define RT_MANIFEST MAKEINTRESOURCEW(24)

// Stock icons for LoadIconW(NULL, …)
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IDI_WINLOGO MAKEINTRESOURCEW(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// LookupIconIdFromDirectoryEx / CreateIconFromResourceEx flags
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_DEFAULTSIZE 0x00000040
#define LR_SHARED 0x00008000

// The sublanguage sits above the low ten bits: MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US) is (1
// << 10) | 9 = 0x0409.
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01

// An icon group (RT_GROUP_ICON) as stored: a header and one entry per image.
#pragma pack(push, 2)
typedef struct {
    BYTE bWidth;   // 0 means 256
    BYTE bHeight;  // 0 means 256
    BYTE bColorCount;
    BYTE bReserved;
    WORD wPlanes;
    WORD wBitCount;
    DWORD dwBytesInRes;
    // Ends the entry at 14 bytes. Without the two-byte packing the compiler would pad it to 16,
    // and every entry after the first would be read from the wrong place.
    WORD nID;  // the RT_ICON resource holding the image
} GRPICONDIRENTRY;
typedef struct {
    WORD idReserved;
    WORD idType;  // 1 for icons
    WORD idCount;
    // Declared with one element but followed in memory by idCount of them. The header is 6 bytes,
    // so entry i starts at 6 + 14 * i: the third is at 34.
    GRPICONDIRENTRY idEntries[1];
} GRPICONDIR;
#pragma pack(pop)

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
// Takes the type before the name, the reverse of FindResourceW. Both are LPCWSTR, so the compiler
// does not notice a swap.
HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage);
HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID WINAPI LockResource(HGLOBAL hResData);
DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
BOOL WINAPI FreeResource(HGLOBAL hResData);

// Returns the number of characters copied, without the terminator, and 0 if the string does not
// exist; text too long for the buffer is cut.
int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);
BOOL WINAPI DestroyIcon(HICON hIcon);
int WINAPI LookupIconIdFromDirectoryEx(PBYTE presbits, BOOL fIcon, int cxDesired, int cyDesired,
                                       UINT Flags);
HICON WINAPI CreateIconFromResourceEx(PBYTE presbits, DWORD dwResSize, BOOL fIcon, DWORD dwVer,
                                      int cxDesired, int cyDesired, UINT Flags);
HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName);
HCURSOR WINAPI SetCursor(HCURSOR hCursor);

#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#endif
