// UTF-8 ⇄ UTF-16 through ICU, with U+FFFD for what is malformed.
#include "utf.h"

#include <unicode/ustring.h>

namespace win32::internal {

// Both conversions call ICU twice, first without a buffer to learn the length and then into a
// string of that size, and give an empty string for empty input or an ICU failure.
std::string Utf8(std::u16string_view text) {
    if (text.empty()) return std::string();
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8WithSub(nullptr, 0, &length, text.data(), int32_t(text.size()), 0xFFFD, nullptr,
                       &status);
    std::string out(size_t(length), '\0');
    // Measuring ends in a buffer-overflow status, and ICU does nothing when handed a failed
    // status, so it must be cleared first.
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), length, nullptr, text.data(), int32_t(text.size()), 0xFFFD,
                       nullptr, &status);
    return U_FAILURE(status) ? std::string() : out;
}

std::u16string Utf16(std::string_view text) {
    if (text.empty()) return std::u16string();
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8WithSub(nullptr, 0, &length, text.data(), int32_t(text.size()), 0xFFFD, nullptr,
                         &status);
    std::u16string out(size_t(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), length, nullptr, text.data(), int32_t(text.size()), 0xFFFD,
                         nullptr, &status);
    // An exact fit leaves no room for a NUL, which ICU reports as a warning, not a failure.
    return U_FAILURE(status) ? std::u16string() : out;
}

}  // namespace win32::internal
