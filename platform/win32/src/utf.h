// UTF-8 ⇄ UTF-16 for the places where the layer meets the host (font names, the desktop's
// text and clipboard, state files). Malformed input becomes U+FFFD; nothing throws but
// the allocation of the result.
#pragma once

#include <string>
#include <string_view>

namespace win32::internal {

std::string Utf8(std::u16string_view text);
std::u16string Utf16(std::string_view text);

}  // namespace win32::internal
