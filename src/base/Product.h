// SPDX-License-Identifier: MIT
#pragma once

// Facts about the product, kept in one place.
namespace orv::product {

inline constexpr const char* kTitle = "Orvandel";
inline constexpr const char* kVersionText = "Version 2.0";
inline constexpr const char* kHelpFile = "Orvandel.pdf";
// The same manual for a browser, its figures in "figures/" beside it.
inline constexpr const char* kHelpHtmlFile = "Orvandel.html";
inline constexpr const char* kHomePage = "https://orvandel.org/";
// "Technical Support" and "Customer Service" open the same page.
inline constexpr const char* kSupportPage = "https://orvandel.org/support/";

} // namespace orv::product
