// The community's own pages of the sample site: the home page with its
// picture, forum threads, a lesson plan and a long article. Plain HTML with
// its own style sheet and nothing else to load.
#pragma once

#include <string>

namespace site {

std::string HomePage();
// A forum thread by its number; empty when there is no such thread.
std::string ThreadPage(const std::string& id);
std::string ThreadMissingPage();
std::string LessonPage();
std::string ArticlePage();
// A page of the community's look (header, section bar, footer) around
// `content`, titled "<name> - 青禾坊教育社区".
std::string CommunityPage(const std::string& name, const std::string& content);

inline constexpr char kLessonPath[] = "/lesson/chunxiao";
inline constexpr char kThreadPath[] = "/bbs/thread";

}  // namespace site
