#pragma once

// Private to the formatting code: the number and date halves of a format item.

#include <string>
#include <string_view>

#include "platform/base/DateTime.h"
#include "platform/base/Format.h"

namespace platform::format_parts {

/// Text of an integer or floating value under a standard or custom number format;
/// false when the format cannot apply to the value.
bool FormatNumber(const FormatArg::Value& value, std::string_view format, std::string& out);

/// Text of a moment under a date pattern or a one-letter standard form; false when the
/// one-letter form is unknown.
bool FormatDate(const DateTime& value, std::string_view format, std::string& out);

}  // namespace platform::format_parts
