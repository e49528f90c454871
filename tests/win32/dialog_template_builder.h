// Builds dialog templates in memory for tests: the extended layout (as resource scripts
// compile DIALOGEX) and the classic DLGTEMPLATE layout, byte by byte as documented.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testing_dialogs {

// A menu, class or title field of a template.
struct Field {
    // None and an empty String come out as the same single zero word; Ordinal takes two words.
    enum Kind { None, Ordinal, String } kind = None;
    WORD ordinal = 0;
    // Held without a terminator, since Text() appends the zero word when the field is written.
    std::u16string text;
};
inline Field Ord(WORD ordinal) {
    return {Field::Ordinal, ordinal, {}};
}
inline Field Str(std::u16string text) {
    return {Field::String, 0, std::move(text)};
}

// Predefined window class ordinals for dialog items. They take effect only as ordinals, so wrap
// them in Ord() rather than spelling them as text.
inline constexpr WORD kButton = 0x0080;
inline constexpr WORD kEdit = 0x0081;
inline constexpr WORD kStatic = 0x0082;

// One description serves both layouts, but BuildClassic() has no slot for helpId and writes only
// the low 16 bits of id.
struct ItemSpec {
    Field windowClass;
    Field title;
    DWORD id = 0;
    DWORD style = WS_CHILD | WS_VISIBLE;
    short x = 0, y = 0, cx = 10, cy = 10;
    DWORD exStyle = 0;
    DWORD helpId = 0;
    std::vector<BYTE> creationData;
};

// An item with the common fields; the rest keep their defaults.
inline ItemSpec Control(Field windowClass, Field title, DWORD id,
                        DWORD style = WS_CHILD | WS_VISIBLE, short x = 0, short y = 0,
                        short cx = 10, short cy = 10) {
    ItemSpec item;
    item.windowClass = std::move(windowClass);
    item.title = std::move(title);
    item.id = id;
    item.style = style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

// Setters only store values and return the builder for chaining, so their order doesn't affect the
// output, except that items are written in the order they were added. Both build methods are const
// and start from an empty buffer, so one builder can produce both layouts, repeatedly.
class DialogTemplateBuilder {
public:
    DialogTemplateBuilder(DWORD style, short x, short y, short cx, short cy,
                          std::u16string title = u"")
        : style_(style), x_(x), y_(y), cx_(cx), cy_(cy), title_(Str(std::move(title))) {}

    DialogTemplateBuilder& ExStyle(DWORD exStyle) {
        exStyle_ = exStyle;
        return *this;
    }
    DialogTemplateBuilder& HelpId(DWORD helpId) {
        helpId_ = helpId;
        return *this;
    }
    DialogTemplateBuilder& Menu(Field menu) {
        menu_ = std::move(menu);
        return *this;
    }
    DialogTemplateBuilder& Class(Field windowClass) {
        class_ = std::move(windowClass);
        return *this;
    }
    // Adds DS_SETFONT and the font block.
    DialogTemplateBuilder& Font(WORD pointSize, std::u16string face, WORD weight = 0,
                                BYTE italic = 0, BYTE charset = DEFAULT_CHARSET) {
        // The build methods test this style bit, not whether Font() was called. Passing DS_SETFONT
        // to the constructor alone therefore still emits a font block, with size 0 and an empty
        // face.
        style_ |= DS_SETFONT;
        pointSize_ = pointSize;
        face_ = std::move(face);
        // Weight, italic and charset reach only the extended layout; the classic font block holds
        // just the size and face.
        weight_ = weight;
        italic_ = italic;
        charset_ = charset;
        return *this;
    }
    DialogTemplateBuilder& Item(ItemSpec item) {
        items_.push_back(std::move(item));
        return *this;
    }
    // Overrides the item count written into the header (to build malformed templates).
    DialogTemplateBuilder& Count(WORD count) {
        count_ = count;
        // A separate flag lets a count of 0 be forced even when items exist.
        countSet_ = true;
        return *this;
    }

    std::vector<BYTE> BuildEx() const {
        std::vector<BYTE> b;
        // Version 1 followed by 0xFFFF is how a reader tells the extended layout from a classic
        // template, which starts with the style.
        Word(b, 1);
        Word(b, 0xFFFF);
        Dword(b, helpId_);
        Dword(b, exStyle_);
        Dword(b, style_);
        Header(b);
        if (style_ & DS_SETFONT) {
            Word(b, pointSize_);
            Word(b, weight_);
            b.push_back(italic_);
            b.push_back(charset_);
            Text(b, face_);
        }
        for (const ItemSpec& item : items_) {
            // Padding goes before an item, so the last item's data has no padding after it.
            Align(b);
            Dword(b, item.helpId);
            Dword(b, item.exStyle);
            Dword(b, item.style);
            Geometry(b, item);
            Dword(b, item.id);
            Put(b, item.windowClass);
            Put(b, item.title);
            // Counts the data alone: 3 bytes give 3 here, but 5 in the classic layout.
            Word(b, static_cast<WORD>(item.creationData.size()));
            b.insert(b.end(), item.creationData.begin(), item.creationData.end());
        }
        return b;
    }

    std::vector<BYTE> BuildClassic() const {
        std::vector<BYTE> b;
        Dword(b, style_);
        Dword(b, exStyle_);
        Header(b);
        if (style_ & DS_SETFONT) {
            Word(b, pointSize_);
            Text(b, face_);
        }
        for (const ItemSpec& item : items_) {
            Align(b);
            Dword(b, item.style);
            Dword(b, item.exStyle);
            Geometry(b, item);
            // The classic id is one word, so 0x12345 is written as 0x2345.
            Word(b, static_cast<WORD>(item.id));
            Put(b, item.windowClass);
            Put(b, item.title);
            // The classic size word counts itself.
            Word(b,
                 item.creationData.empty() ? 0 : static_cast<WORD>(item.creationData.size() + 2));
            b.insert(b.end(), item.creationData.begin(), item.creationData.end());
        }
        return b;
    }

private:
    void Header(std::vector<BYTE>& b) const {
        // An override changes only this word; the build loops still write every stored item.
        Word(b, countSet_ ? count_ : static_cast<WORD>(items_.size()));
        Word(b, static_cast<WORD>(x_));
        Word(b, static_cast<WORD>(y_));
        Word(b, static_cast<WORD>(cx_));
        Word(b, static_cast<WORD>(cy_));
        // These three fields have variable length and no offsets, so a reader can find each one
        // only by walking them in this order.
        Put(b, menu_);
        Put(b, class_);
        Put(b, title_);
    }
    static void Geometry(std::vector<BYTE>& b, const ItemSpec& item) {
        Word(b, static_cast<WORD>(item.x));
        Word(b, static_cast<WORD>(item.y));
        Word(b, static_cast<WORD>(item.cx));
        Word(b, static_cast<WORD>(item.cy));
    }
    static void Word(std::vector<BYTE>& b, WORD w) {
        // Low byte first: 0x1234 becomes 34 12.
        b.push_back(static_cast<BYTE>(w & 0xFF));
        b.push_back(static_cast<BYTE>(w >> 8));
    }
    static void Dword(std::vector<BYTE>& b, DWORD d) {
        Word(b, static_cast<WORD>(d & 0xFFFF));
        Word(b, static_cast<WORD>(d >> 16));
    }
    static void Text(std::vector<BYTE>& b, const std::u16string& s) {
        // One word per UTF-16 code unit, so a surrogate pair takes two.
        for (char16_t c : s) Word(b, static_cast<WORD>(c));
        Word(b, 0);
    }
    static void Put(std::vector<BYTE>& b, const Field& f) {
        switch (f.kind) {
            case Field::None:
                Word(b, 0);
                break;
            case Field::Ordinal:
                // The 0xFFFF marker separates an ordinal from text: Ord(kButton) becomes FF FF 80
                // 00.
                Word(b, 0xFFFF);
                Word(b, f.ordinal);
                break;
            case Field::String:
                Text(b, f.text);
                break;
        }
    }
    // Pads with zeros to a multiple of 4 counted from the buffer start. An extended header with no
    // font, menu or class and the title "A" ends at 34 bytes, so two zeros move the first item to
    // 36.
    static void Align(std::vector<BYTE>& b) {
        while (b.size() % 4 != 0) b.push_back(0);
    }

    DWORD style_;
    short x_, y_, cx_, cy_;
    Field title_;
    DWORD exStyle_ = 0;
    DWORD helpId_ = 0;
    Field menu_;
    Field class_;
    WORD pointSize_ = 0;
    std::u16string face_;
    WORD weight_ = 0;
    BYTE italic_ = 0;
    BYTE charset_ = 0;
    std::vector<ItemSpec> items_;
    WORD count_ = 0;
    bool countSet_ = false;
};

}  // namespace testing_dialogs
