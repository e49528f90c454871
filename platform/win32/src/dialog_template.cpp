// Reading dialog templates: DLGTEMPLATE and the extended layout, from a block of known
// size. A Reader walks the block and fails (instead of reading on) as soon as a field
// would end past it; every later read then fails too.
#include "dialog_template.h"

#include <cstring>

namespace win32::internal {
namespace {

class Reader {
public:
    Reader(const BYTE* data, std::size_t size) noexcept : data_(data), size_(size) {}

    bool ok() const noexcept { return ok_; }
    std::size_t offset() const noexcept { return pos_; }
    const BYTE* here() const noexcept { return data_ + pos_; }

    WORD Word() noexcept { return static_cast<WORD>(Take(2)); }
    DWORD Dword() noexcept { return static_cast<DWORD>(Take(4)); }
    short Short() noexcept { return static_cast<short>(Word()); }
    BYTE Byte() noexcept { return static_cast<BYTE>(Take(1)); }

    // Moves to the next multiple of `n` from the start of the template.
    void Align(std::size_t n) noexcept {
        std::size_t next = (pos_ + n - 1) / n * n;
        Skip(next - pos_);
    }

    void Skip(std::size_t n) noexcept {
        if (!ok_ || n > size_ - pos_) {
            ok_ = false;
            return;
        }
        pos_ += n;
    }

    // A NUL-terminated UTF-16 string; fails when no terminator lies inside the block.
    std::u16string String() {
        std::u16string s;
        for (;;) {
            WORD c = Word();
            if (!ok_ || c == 0) break;
            s.push_back(static_cast<char16_t>(c));
        }
        return s;
    }

    // A menu, class or title field: 0x0000, 0xFFFF and an ordinal, or a string.
    NameOrOrdinal NameOrOrdinalField() {
        NameOrOrdinal field;
        std::size_t start = pos_;
        WORD first = Word();
        if (!ok_ || first == 0) return field;
        field.present = true;
        if (first == 0xFFFF) {
            field.isOrdinal = true;
            field.ordinal = Word();
            return field;
        }
        pos_ = start;
        field.name = String();
        return field;
    }

private:
    // Little-endian, byte by byte: templates in memory need not be aligned.
    uint32_t Take(std::size_t n) noexcept {
        if (!ok_ || n > size_ - pos_) {
            ok_ = false;
            return 0;
        }
        uint32_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= static_cast<uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += n;
        return v;
    }

    const BYTE* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// The creation data of an item. In the extended layout the size word counts the bytes
// that follow it; in DLGTEMPLATE it counts itself too.
bool ReadCreationData(Reader& r, bool extended, DialogItemTemplate& item) {
    const BYTE* block = r.here();
    WORD size = r.Word();
    if (!r.ok()) return false;
    if (size == 0) return true;
    WORD following = size;
    if (!extended) {
        if (size < 2) return false;
        following = static_cast<WORD>(size - 2);
    }
    r.Skip(following);
    if (!r.ok()) return false;
    item.creationData = block;
    item.creationDataSize = following;
    return true;
}

bool ReadItem(Reader& r, bool extended, DialogItemTemplate& item) {
    r.Align(4);
    if (extended) {
        item.helpId = r.Dword();
        item.exStyle = r.Dword();
        item.style = r.Dword();
    } else {
        item.style = r.Dword();
        item.exStyle = r.Dword();
    }
    item.x = r.Short();
    item.y = r.Short();
    item.cx = r.Short();
    item.cy = r.Short();
    item.id = extended ? r.Dword() : r.Word();
    item.windowClass = r.NameOrOrdinalField();
    item.title = r.NameOrOrdinalField();
    if (!r.ok() || !item.windowClass.present) return false;
    return ReadCreationData(r, extended, item);
}

}  // namespace

// Parses either layout; the extended one is recognised by its first two WORDs, 1 and
// 0xFFFF.
bool ParseDialogTemplate(const void* data, std::size_t size, DialogTemplate& out) {
    out = DialogTemplate{};
    if (data == nullptr) return false;
    Reader r(static_cast<const BYTE*>(data), size);
    WORD first = r.Word();
    WORD second = r.Word();
    if (!r.ok()) return false;
    out.extended = first == 1 && second == 0xFFFF;
    WORD count = 0;
    if (out.extended) {
        out.helpId = r.Dword();
        out.exStyle = r.Dword();
        out.style = r.Dword();
    } else {
        if (second == 0xFFFF) return false;  // an extended signature with an unknown version
        out.style = static_cast<DWORD>(first) | (static_cast<DWORD>(second) << 16);
        out.exStyle = r.Dword();
    }
    count = r.Word();
    out.x = r.Short();
    out.y = r.Short();
    out.cx = r.Short();
    out.cy = r.Short();
    out.menu = r.NameOrOrdinalField();
    out.windowClass = r.NameOrOrdinalField();
    // The title is always a string (an ordinal title is not defined for a dialog).
    NameOrOrdinal title = r.NameOrOrdinalField();
    if (!r.ok() || title.isOrdinal) return false;
    out.title = title.name;
    if (out.style & DS_SETFONT) {
        out.hasFont = true;
        out.pointSize = r.Word();
        if (out.extended) {
            out.weight = r.Word();
            out.italic = r.Byte();
            out.charset = r.Byte();
        }
        out.typeface = r.String();
        if (!r.ok()) return false;
    }
    // Each item needs at least its fixed part; refuse an impossible count before reserving.
    std::size_t fixedPart = out.extended ? 24 : 18;
    if (count > (size - r.offset()) / fixedPart + 1) return false;
    out.items.resize(count);
    for (DialogItemTemplate& item : out.items) {
        if (!ReadItem(r, out.extended, item)) return false;
    }
    return true;
}

// The predefined control classes that templates name by ordinal.
LPCWSTR PredefinedClassName(WORD ordinal) noexcept {
    switch (ordinal) {
        case 0x0080:
            return u"Button";
        case 0x0081:
            return u"Edit";
        case 0x0082:
            return u"Static";
        case 0x0083:
            return u"ListBox";
        case 0x0084:
            return u"ScrollBar";
        case 0x0085:
            return u"ComboBox";
        default:
            return nullptr;
    }
}

}  // namespace win32::internal
