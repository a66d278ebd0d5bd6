// The sample site's teachers' handbook (信息技术课教师手册): ten chapters,
// each one long page as a real manual's page is, about 30,000 pixels tall
// at 1920 × 1080: headings, paragraphs, lists, tables, program listings with
// coloured syntax, notes and pictures that the site draws itself. The
// community's pages do not link to it; the measuring scripts open it by its
// address.
#pragma once

#include <string>

namespace site {

// A chapter is kManualPath + its number (1 .. kManualChapters).
inline constexpr char kManualPath[] = "/manual/";
inline constexpr int kManualChapters = 10;

// The page of the chapter named by the rest of the path after kManualPath
// ("3"); empty when there is no such chapter.
std::string ManualPage(const std::string& chapter);

// The pictures of the handbook, at kManualPath + "figure/<chapter>-<lesson>.png":
// the PNG bytes of the picture named by the rest of the path after
// kManualPath + "figure/" ("3-2.png"); empty when there is no such picture.
std::string ManualFigure(const std::string& name);

}  // namespace site
