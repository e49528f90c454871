// Resources of the program's module: the compiled resource script (a .res file, as the
// resource compiler writes it) embedded in the executable, read in place.
//
// A .res file is a sequence of entries, each a header (data size, header size, type and
// name as an ordinal or a string, version, flags, language) followed by the data, both
// padded to four bytes. The module's table is parsed once, on first use, with every
// offset checked against the block, so a damaged block yields no resources, not a crash.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "icon.h"
#include "failure.h"

using win32::internal::Fail;

// The embedded block, provided by the program's resource object when it is linked in.
extern "C" {
extern const unsigned char palimp_module_resources[] __attribute__((weak));
extern const unsigned long palimp_module_resources_size __attribute__((weak));
}

namespace {

// A type or name: an ordinal (IS_INTRESOURCE) or a string compared case-insensitively.
struct ResourceId {
    WORD ordinal = 0;
    std::u16string name;  // empty for an ordinal

    bool Matches(LPCWSTR id) const {
        if (id == nullptr) return false;
        if (IS_INTRESOURCE(id)) return name.empty() && ordinal == LOWORD(id);
        std::u16string wanted(id);
        if (!wanted.empty() && wanted[0] == u'#') {  // "#123" names the ordinal 123
            WORD value = 0;
            for (size_t i = 1; i < wanted.size(); ++i) {
                if (wanted[i] < u'0' || wanted[i] > u'9') return false;
                value = static_cast<WORD>(value * 10 + (wanted[i] - u'0'));
            }
            return name.empty() && ordinal == value;
        }
        if (name.size() != wanted.size() || name.empty()) return false;
        for (size_t i = 0; i < name.size(); ++i) {
            WCHAR a = name[i], b = wanted[i];
            if (a >= u'a' && a <= u'z') a = static_cast<WCHAR>(a - 32);
            if (b >= u'a' && b <= u'z') b = static_cast<WCHAR>(b - 32);
            if (a != b) return false;
        }
        return true;
    }
};

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    WORD language = 0;
    const BYTE* data = nullptr;
    DWORD size = 0;
};

class ResourceReader {
public:
    ResourceReader(const BYTE* base, size_t size) : base_(base), size_(size) {}

    bool ReadDword(size_t offset, DWORD& value) const {
        if (offset > size_ || size_ - offset < 4) return false;
        std::memcpy(&value, base_ + offset, 4);
        return true;
    }
    bool ReadWord(size_t offset, WORD& value) const {
        if (offset > size_ || size_ - offset < 2) return false;
        std::memcpy(&value, base_ + offset, 2);
        return true;
    }
    // Reads an ordinal (0xFFFF, id) or a NUL-terminated string within [offset, end).
    bool ReadId(size_t& offset, size_t end, ResourceId& id) const {
        WORD first = 0;
        if (offset + 2 > end || !ReadWord(offset, first)) return false;
        if (first == 0xFFFF) {
            if (offset + 4 > end || !ReadWord(offset + 2, id.ordinal)) return false;
            offset += 4;
            return true;
        }
        for (;;) {
            WORD unit = 0;
            if (offset + 2 > end || !ReadWord(offset, unit)) return false;
            offset += 2;
            if (unit == 0) return true;
            id.name.push_back(static_cast<WCHAR>(unit));
        }
    }
    const BYTE* At(size_t offset) const { return base_ + offset; }
    size_t Size() const { return size_; }

private:
    const BYTE* base_;
    size_t size_;
};

size_t AlignToDword(size_t value) {
    return (value + 3) & ~static_cast<size_t>(3);
}

std::vector<ResourceEntry> ParseResources(const BYTE* base, size_t size) {
    std::vector<ResourceEntry> entries;
    ResourceReader reader(base, size);
    size_t offset = 0;
    while (offset + 8 <= size) {
        DWORD dataSize = 0, headerSize = 0;
        if (!reader.ReadDword(offset, dataSize) || !reader.ReadDword(offset + 4, headerSize)) break;
        if (headerSize < 16 || headerSize > size - offset) break;
        const size_t headerEnd = offset + headerSize;
        if (dataSize > size - headerEnd) break;

        ResourceEntry entry;
        size_t cursor = offset + 8;
        if (!reader.ReadId(cursor, headerEnd, entry.type) ||
            !reader.ReadId(cursor, headerEnd, entry.name))
            break;
        cursor = AlignToDword(cursor);
        // DataVersion (DWORD), MemoryFlags (WORD), LanguageId (WORD), Version, Characteristics
        if (cursor + 8 > headerEnd || !reader.ReadWord(cursor + 6, entry.language)) break;
        entry.data = reader.At(headerEnd);
        entry.size = dataSize;
        // The first entry of every .res file is an empty marker (type 0, name 0).
        const bool marker = dataSize == 0 && entry.type.name.empty() && entry.type.ordinal == 0;
        if (!marker) entries.push_back(std::move(entry));
        offset = AlignToDword(headerEnd + dataSize);
    }
    return entries;
}

const std::vector<ResourceEntry>& ModuleResources() {
    static const std::vector<ResourceEntry> entries = [] {
        if (&palimp_module_resources == nullptr || &palimp_module_resources_size == nullptr)
            return std::vector<ResourceEntry>{};
        return ParseResources(palimp_module_resources, palimp_module_resources_size);
    }();
    return entries;
}

// Resources belong to the program's own module: NULL or its handle.
bool IsProgramModule(HMODULE module) {
    return module == nullptr || module == GetModuleHandleW(nullptr);
}

const ResourceEntry* FindEntry(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language,
                               bool anyLanguage) {
    if (!IsProgramModule(module)) {
        return Fail(ERROR_INVALID_HANDLE, nullptr);
    }
    const ResourceEntry* fallback = nullptr;
    bool typeSeen = false;
    for (const ResourceEntry& entry : ModuleResources()) {
        if (!entry.type.Matches(type)) continue;
        typeSeen = true;
        if (!entry.name.Matches(name)) continue;
        if (anyLanguage || entry.language == language) return &entry;
        if (fallback == nullptr) fallback = &entry;
    }
    // A language that the module does not have falls back to the first of that name,
    // as the loader does for neutral and default languages.
    if (fallback != nullptr && (language == 0 || (language & 0x3FF) == LANG_NEUTRAL))
        return fallback;
    SetLastError(typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

bool IsKnownEntry(HRSRC resource) {
    for (const ResourceEntry& entry : ModuleResources()) {
        if (reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(&entry)) == resource) return true;
    }
    return false;
}

const ResourceEntry* EntryOf(HRSRC resource) {
    if (resource == nullptr || !IsKnownEntry(resource)) {
        return Fail(ERROR_INVALID_HANDLE, nullptr);
    }
    return reinterpret_cast<const ResourceEntry*>(resource);
}

}  // namespace

// FindResourceW: a resource of the module by name and type, in any language.
HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
    const ResourceEntry* entry = FindEntry(hModule, lpType, lpName, 0, true);
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

// FindResourceExW: the same for one language (a neutral language takes the first).
HRSRC WINAPI FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
    const ResourceEntry* entry = FindEntry(hModule, lpType, lpName, wLanguage, false);
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

// LoadResource: the resource's data stays where the module holds it; the handle is its address.
HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo) {
    if (!IsProgramModule(hModule)) {
        return Fail(ERROR_INVALID_HANDLE, nullptr);
    }
    const ResourceEntry* entry = EntryOf(hResInfo);
    if (entry == nullptr) return nullptr;
    return const_cast<BYTE*>(entry->data);
}

// LockResource: the address of the loaded data (NULL for NULL).
LPVOID WINAPI LockResource(HGLOBAL hResData) {
    return hResData;
}

// SizeofResource: the data's size in bytes; 0 for a bad handle.
DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo) {
    if (!IsProgramModule(hModule)) {
        return Fail(ERROR_INVALID_HANDLE, 0);
    }
    const ResourceEntry* entry = EntryOf(hResInfo);
    return entry == nullptr ? 0 : entry->size;
}

// FreeResource: module resources need no freeing; always FALSE, as on 32-bit Windows.
BOOL WINAPI FreeResource(HGLOBAL) {
    return FALSE;
}

// LoadStringW: string uID lives in RT_STRING block uID / 16 + 1, as the (uID % 16)th of its
// sixteen counted strings. cchBufferMax 0 gives a read-only pointer to the string itself.
int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
    if (lpBuffer == nullptr || cchBufferMax < 0) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    auto fail = [&] {
        if (cchBufferMax > 0) lpBuffer[0] = 0;
        return 0;
    };
    HRSRC block = FindResourceW(hInstance, MAKEINTRESOURCEW((uID >> 4) + 1), RT_STRING);
    if (block == nullptr) return fail();
    const ResourceEntry* entry = reinterpret_cast<const ResourceEntry*>(block);
    const BYTE* data = entry->data;
    size_t offset = 0;
    for (UINT index = 0; index <= (uID & 15); ++index) {
        if (offset + 2 > entry->size) return fail();
        WORD length = 0;
        std::memcpy(&length, data + offset, 2);
        offset += 2;
        if (offset + size_t{length} * 2 > entry->size) return fail();
        if (index == (uID & 15)) {
            if (length == 0) return fail();
            if (cchBufferMax == 0) {
                // The caller receives a pointer into the resource: not NUL-terminated.
                *reinterpret_cast<const WCHAR**>(lpBuffer) =
                    reinterpret_cast<const WCHAR*>(data + offset);
                return length;
            }
            const int copied = std::min<int>(length, cchBufferMax - 1);
            std::memcpy(lpBuffer, data + offset, size_t(copied) * 2);
            lpBuffer[copied] = 0;
            return copied;
        }
        offset += size_t{length} * 2;
    }
    return fail();
}

namespace {

int ImageWidth(const GRPICONDIRENTRY& e) {
    return e.bWidth == 0 ? 256 : e.bWidth;
}
int ImageHeight(const GRPICONDIRENTRY& e) {
    return e.bHeight == 0 ? 256 : e.bHeight;
}

// Picks the image that fits the size best: the exact size if there is one, else the
// nearest larger, else the nearest smaller; among those, the most colours.
int BestIconEntry(const GRPICONDIRENTRY* entries, int count, int cx, int cy) {
    int best = -1;
    long bestScore = 0;
    for (int i = 0; i < count; ++i) {
        const int w = ImageWidth(entries[i]);
        const int h = ImageHeight(entries[i]);
        long distance = std::labs(long(w) - cx) + std::labs(long(h) - cy);
        if (w < cx || h < cy) distance += 100000;  // prefer shrinking to stretching
        const long score = distance * 64 - entries[i].wBitCount;
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

HICON StockIcon(LPCWSTR name) {
    static HICON application = nullptr;
    if (!IS_INTRESOURCE(name) || LOWORD(name) < 32512 || LOWORD(name) > 32517) return nullptr;
    if (application == nullptr || win32::internal::FindIcon(application) == nullptr) {
        // A plain framed window picture, 32 × 32, for the stock icons.
        win32::internal::Icon icon;
        icon.width = icon.height = 32;
        icon.shared = true;
        icon.pixels.assign(size_t{32} * 32, 0);
        for (int y = 4; y < 28; ++y) {
            for (int x = 2; x < 30; ++x) {
                const bool frame = y == 4 || y == 27 || x == 2 || x == 29;
                const bool caption = y > 4 && y < 9;
                icon.pixels[static_cast<size_t>(y) * 32 + x] = frame     ? 0xFF000000u
                                                               : caption ? 0xFF000080u
                                                                         : 0xFFFFFFFFu;
            }
        }
        application = win32::internal::CreateIconObject(std::move(icon));
    }
    return application;
}

}  // namespace

// LookupIconIdFromDirectoryEx: the RT_ICON id of the image of a group that fits the size.
int WINAPI LookupIconIdFromDirectoryEx(PBYTE presbits, BOOL fIcon, int cxDesired, int cyDesired,
                                       UINT Flags) {
    (void)Flags;
    if (presbits == nullptr || !fIcon) {
        return Fail(ERROR_INVALID_PARAMETER, 0);
    }
    GRPICONDIR header;
    std::memcpy(&header, presbits, 6);
    if (header.idReserved != 0 || header.idType != 1 || header.idCount == 0) return 0;
    const auto* entries = reinterpret_cast<const GRPICONDIRENTRY*>(presbits + 6);
    if (cxDesired == 0) cxDesired = GetSystemMetrics(SM_CXICON);
    if (cyDesired == 0) cyDesired = GetSystemMetrics(SM_CYICON);
    const int best = BestIconEntry(entries, header.idCount, cxDesired, cyDesired);
    return best < 0 ? 0 : entries[best].nID;
}

// CreateIconFromResourceEx: an icon from one image's bits (a DIB with its mask, or a PNG).
HICON WINAPI CreateIconFromResourceEx(PBYTE presbits, DWORD dwResSize, BOOL fIcon, DWORD dwVer,
                                      int cxDesired, int cyDesired, UINT Flags) {
    (void)dwVer;
    (void)cxDesired;
    (void)cyDesired;
    win32::internal::Icon icon;
    if (presbits == nullptr || !fIcon ||
        !win32::internal::DecodeIconImage(presbits, dwResSize, icon)) {
        return Fail(ERROR_INVALID_PARAMETER, nullptr);
    }
    icon.shared = (Flags & LR_SHARED) != 0;
    return win32::internal::CreateIconObject(std::move(icon));
}

// LoadIconW: a shared icon from an RT_GROUP_ICON of the module, the image fitting
// SM_CXICON × SM_CYICON; with hInstance NULL, a stock icon (IDI_*). The same icon is
// returned for the same group each time.
HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
    if (lpIconName == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER, nullptr);
    }
    if (hInstance == nullptr) {
        HICON stock = StockIcon(lpIconName);
        if (stock != nullptr) return stock;
    }
    HRSRC group = FindResourceW(hInstance, lpIconName, RT_GROUP_ICON);
    if (group == nullptr) return nullptr;
    const ResourceEntry* entry = reinterpret_cast<const ResourceEntry*>(group);

    static std::vector<std::pair<const ResourceEntry*, HICON>> loaded;
    // Shared icons are made once per group (again after the desktop was reset).
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        if (it->first != entry) continue;
        if (win32::internal::FindIcon(it->second) != nullptr) return it->second;
        loaded.erase(it);
        break;
    }

    if (entry->size < 6) return nullptr;
    GRPICONDIR header;
    std::memcpy(&header, entry->data, 6);
    if (header.idType != 1 || header.idCount == 0 ||
        6 + size_t{header.idCount} * sizeof(GRPICONDIRENTRY) > entry->size)
        return nullptr;
    std::vector<GRPICONDIRENTRY> entries(header.idCount);
    std::memcpy(entries.data(), entry->data + 6, entries.size() * sizeof(GRPICONDIRENTRY));
    const int best = BestIconEntry(entries.data(), header.idCount, GetSystemMetrics(SM_CXICON),
                                   GetSystemMetrics(SM_CYICON));
    HRSRC image = FindResourceW(hInstance, MAKEINTRESOURCEW(entries[best].nID), RT_ICON);
    if (image == nullptr) return nullptr;
    const ResourceEntry* imageEntry = reinterpret_cast<const ResourceEntry*>(image);
    win32::internal::Icon icon;
    if (!win32::internal::DecodeIconImage(imageEntry->data, imageEntry->size, icon)) {
        return Fail(ERROR_RESOURCE_DATA_NOT_FOUND, nullptr);
    }
    icon.shared = true;
    HICON handle = win32::internal::CreateIconObject(std::move(icon));
    loaded.emplace_back(entry, handle);
    return handle;
}

// DestroyIcon: frees an icon made by CreateIconFromResourceEx; a shared icon stays.
BOOL WINAPI DestroyIcon(HICON hIcon) {
    const win32::internal::Icon* icon = win32::internal::FindIcon(hIcon);
    if (icon == nullptr) {
        return Fail(ERROR_INVALID_ICON_HANDLE);
    }
    if (icon->shared) return TRUE;
    return win32::internal::DestroyIconObject(hIcon) ? TRUE : FALSE;
}

// LoadCursorW: cursors are the display's own; every system cursor gets a distinct handle.
HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
    if (hInstance != nullptr || !IS_INTRESOURCE(lpCursorName)) return nullptr;
    return reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x70000 + LOWORD(lpCursorName)));
}

// SetCursor: the cursor is not drawn by this layer; returns the previous handle.
HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
    static HCURSOR current = nullptr;
    HCURSOR previous = current;
    current = hCursor;
    return previous;
}
