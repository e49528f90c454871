// A dialog template read into plain values (not part of the API).
//
// Both layouts, DLGTEMPLATE and its extended form, are parsed into one DialogTemplate.
// The parser reads only inside the bytes it is given and rejects a template that is
// truncated or malformed, so the dialog manager never reads past the end of a block.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace win32::internal {

// A menu, class or title field: nothing, an ordinal, or a string.
struct NameOrOrdinal {
    bool present = false;
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::u16string name;

    // The value as a Win32 name argument: MAKEINTRESOURCE(ordinal), the string, or null.
    LPCWSTR AsResourceName() const noexcept {
        if (!present) return nullptr;
        return isOrdinal ? MAKEINTRESOURCEW(ordinal) : name.c_str();
    }
};

struct DialogItemTemplate {
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    NameOrOrdinal windowClass;
    NameOrOrdinal title;
    // The creation data as the control's WM_CREATE sees it: a pointer to the block that
    // begins with its size WORD, or null when the item has none.
    const BYTE* creationData = nullptr;
    WORD creationDataSize = 0;  // bytes of data after the size word
};

struct DialogTemplate {
    bool extended = false;
    DWORD helpId = 0;
    DWORD exStyle = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal windowClass;
    std::u16string title;
    bool hasFont = false;  // DS_SETFONT (or DS_SHELLFONT) and the font block
    WORD pointSize = 0;
    WORD weight = 0;
    BYTE italic = 0;
    BYTE charset = 0;
    std::u16string typeface;
    std::vector<DialogItemTemplate> items;
};

// Reads a template of at most `size` bytes at `data`. False, with `out` unspecified, when
// the template is truncated or malformed (an unterminated string, an item count larger
// than the items present, a bad signature).
bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate& out);

// The name of a predefined class that a template gives by its ordinal (0x0080 Button,
// 0x0081 Edit, 0x0082 Static, 0x0083 ListBox, 0x0084 ScrollBar, 0x0085 ComboBox), or
// null for any other ordinal.
LPCWSTR PredefinedClassName(WORD ordinal) noexcept;

}  // namespace win32::internal
