#pragma once
// File systems here take UTF-8 names: wide paths (UTF-32 on this platform) are converted to that form.

#include <cstddef>
#include <string>

// false for a value that is no Unicode scalar value.
bool WideToUtf8(const wchar_t* text, size_t length, std::string& out);
